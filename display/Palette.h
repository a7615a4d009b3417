#pragma once

#include <QRgb>

// Colour numbers chosen at run time index the standard 16-colour palette.
enum PaletteColor : int {
    Black = 0,
    Grey = 8,
    Blue = 9,
    Green = 10,
    Red = 12,
    White = 15,
};

// The opaque RGB value of palette colour n (only the low four bits count).
QRgb paletteRgb(int n);
