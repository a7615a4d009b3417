#pragma once

#include "FigureObjects.h"

#include <array>
#include <vector>

// The figure objects of the canvas by their design names; control arrays are indexed
// from 0. The canvas owns the objects; this only names them.
struct CanvasObjects {
    ShapeObject* Shape1 = nullptr;         // eraser cursor
    ShapeObject* Shape2 = nullptr;         // the circle
    ShapeObject* Shape3 = nullptr;         // radius handle
    std::array<LineObject*, 5> Line1{};    // OA, OB, auxiliary PC, PA, PB
    std::array<LabelObject*, 5> Label2{};  // P, A, B, O, C
    std::vector<LineObject*> Line2;        // horizontal grid lines; grows at start-up
    std::vector<LineObject*> Line3;        // vertical grid lines; grows at start-up
    std::array<LineObject*, 5> Line4{};    // straight lines
    std::array<LineObject*, 10> Line5{};   // trace lines, two per trace
    std::array<LabelObject*, 10> Label3{}; // trace marks and their numbers
    LabelObject* Label7 = nullptr;         // name line for printing
};
