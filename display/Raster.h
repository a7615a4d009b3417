#pragma once

#include "FloodFill.h"
#include "PaintedArea.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <functional>
#include <memory>
#include <vector>

// The canvas's persistent image and the painting operations the figure logic uses:
// lines and circle outlines in palette colours with one draw width, flood fill, clear
// back to the background picture. Nothing is antialiased; colours are exact.
//
// The operations are recorded and painted when the image is next read: a pointer reports
// several moves per frame of the screen, and a drag clears and paints its marks again at
// each, so a clear drops what was recorded since the image was last read. Every painting
// notes the area it touched, so that a clear copies back only what was painted since, and
// the widget repaints only what changed.
class Raster
{
public:
    static constexpr int width = 878;
    static constexpr int height = 630;

    enum class FillStyle { Solid, Transparent };

    Raster();
    ~Raster();
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    // The persistent image with every operation so far painted.
    const QImage& image();
    const QImage& background() const { return background_; }

    void clear();
    void line(float x1, float y1, float x2, float y2, int color);
    void circle(float x, float y, float r, int color);
    void floodFill(int x, int y, int borderColor);
    void imageToBackground();

    // Runs paint, which must paint with this raster alone and depend on nothing but the
    // raster's settings and key, and records what it paints as one painting. Painted on a
    // just-cleared image twice in a row with the same settings and key, its pixels are
    // kept, and later such paintings on a clean image put them back instead of painting.
    void paintCached(const std::vector<double>& key, const std::function<void()>& paint);

    void setDrawWidth(int width) { drawWidth_ = width; }
    int drawWidth() const { return drawWidth_; }
    void setFillStyle(FillStyle style) { fillStyle_ = style; }
    FillStyle fillStyle() const { return fillStyle_; }
    void setFillColor(int color) { fillColor_ = color; }
    int fillColor() const { return fillColor_; }

    // Called at every operation, so the widget can ask what changed (takeChanged) once the
    // handler has returned.
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }
    // Where the image differs from what it was at the last call.
    QRegion takeChanged();
    // Whether the image may differ from what takeChanged last saw.
    bool changedSinceTaken() const { return !recorded_.empty() || !touched_.isEmpty(); }

private:
    // An operation as recorded, with the settings it was given.
    struct Operation {
        enum class Kind : unsigned char { Clear, Line, Circle, FloodFill, BeginCached, EndCached };
        Kind kind = Kind::Clear;
        // A line's ends; a circle's centre and radius in x1, y1, x2; a fill's seed.
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int color = 0; // of the line or the circle; a fill's border colour
        int drawWidth = 1;
        int fillColor = 0;
        size_t cached = 0; // BeginCached: its key in cachedKeys_ and the index of its end
        size_t end = 0;
    };

    // What a painting from a clean image left: where it differs from the background, and
    // the background with that painting on it.
    struct Kept {
        std::vector<double> key; // the settings it started with, then the caller's key
        PaintedArea area{width, height};
        QImage pixels; // the background outside area
    };

    Operation& record(Operation::Kind kind);
    // Paints what was recorded, in order.
    void paintRecorded();
    void paint(const std::vector<Operation>& operations, size_t begin, size_t end);
    void paintCachedNow(const std::vector<Operation>& operations, size_t begin);
    bool isKept(const Operation& beginCached) const;
    void clearNow();
    void clearToKeptNow();
    void lineNow(const Operation& line);
    void circleNow(const Operation& circle);
    void floodFillNow(const Operation& fill);

    QPainter& painter();
    void endPainting();
    void touched(const PaintedArea& area);
    std::vector<double> keyWithSettings(const std::vector<double>& key) const;

    QImage image_;
    QImage background_; // all white until a print makes the image the background
    QImage taken_;      // the image as takeChanged last saw it
    std::vector<Operation> recorded_;
    std::vector<std::vector<double>> cachedKeys_;
    int recordingCached_ = 0; // inside paintCached's paint
    std::unique_ptr<QPainter> painter_;
    FloodFiller filler_;
    PaintedArea dirty_{width, height};   // outside it the image equals the background
    PaintedArea touched_{width, height}; // outside it the image equals taken_
    PaintedArea marks_{width, height};   // scratch for one primitive's area
    Kept kept_;
    PaintedArea overKept_{width, height}; // outside it the image equals kept_.pixels
    std::vector<double> lastCleanKey_;    // of the last painting from a clean image
    int drawWidth_ = 1;
    FillStyle fillStyle_ = FillStyle::Transparent;
    int fillColor_ = 0;
    std::function<void()> listener_;
};
