#pragma once

#include "FloodFill.h"
#include "TileMask.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

// The canvas's persistent image and the painting operations the figure logic uses:
// lines and circle outlines in palette colours with one draw width, flood fill, clear
// back to the background picture. Nothing is antialiased; colours are exact.
//
// The raster keeps, in 16-pixel tiles, where the image may differ from the background, so
// a clear copies back only those tiles. A clear is carried out when the image is next
// read or painted, so that a painting that only repeats what the last clean start painted
// (paintFromClean) can put back just the tiles painted over it since.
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

    // The persistent image as painted so far.
    const QImage& image();
    const QImage& background() const { return background_; }

    void clear();
    void line(float x1, float y1, float x2, float y2, int color);
    void circle(float x, float y, float r, int color);
    void floodFill(int x, int y, int borderColor);
    void imageToBackground();

    // Runs paint, which must paint with this raster alone and depend on nothing but the
    // raster's settings and key. On a clean image (just cleared) such a painting leaves
    // the same pixels and settings every time; once the same painting has started clean
    // twice in a row, the raster keeps what it left and later puts that back instead of
    // calling paint.
    void paintFromClean(const std::vector<double>& key, const std::function<void()>& paint);

    void setDrawWidth(int width) { drawWidth_ = width; }
    int drawWidth() const { return drawWidth_; }
    void setFillStyle(FillStyle style) { fillStyle_ = style; }
    FillStyle fillStyle() const { return fillStyle_; }
    void setFillColor(int color) { fillColor_ = color; }
    int fillColor() const { return fillColor_; }
    // Set at start-up and used by nothing, as on the original surface.
    void setForeColor(int color) { foreColor_ = color; }
    void setFontSize(double points) { fontSize_ = points; }

    // Called whenever the image changes, so the widget can ask where (takeChanged) once
    // it repaints.
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }
    // Adds the tiles changed since the last call to into, and forgets them.
    void takeChanged(TileMask& into);

private:
    // What a painting from clean left: its pixels in its tiles, and the settings.
    struct Layer {
        bool saved = false;
        int backgroundGeneration = 0;
        std::vector<double> key; // the settings it started with, then the caller's key
        TileMask tiles{width, height};
        QImage pixels; // meaningful in tiles only
        int drawWidth = 1;
        FillStyle fillStyle = FillStyle::Transparent;
        int fillColor = 0;
    };

    QPainter& painter();
    void endPainting();
    bool isClean() const;
    void settle(); // carries out a pending clear
    void copyTiles(const TileMask& tiles, const QImage& from);
    void painted(const TileMask& tiles);
    void changed();
    std::vector<double> keyWithSettings(const std::vector<double>& key) const;

    QImage image_;
    QImage background_; // all white until a print makes the image the background
    int backgroundGeneration_ = 0;
    std::unique_ptr<QPainter> painter_;
    FloodFiller filler_;
    TileMask marks_{width, height}; // scratch for one primitive's tiles
    // The image equals its base, the background or the background with layer_ over it,
    // outside these tiles.
    TileMask sinceBase_{width, height};
    bool onLayer_ = false;
    bool clearPending_ = false;
    Layer layer_;
    std::vector<double> lastCleanKey_; // of the last painting from clean
    TileMask changedSinceTaken_{width, height};
    int drawWidth_ = 1;
    FillStyle fillStyle_ = FillStyle::Transparent;
    int fillColor_ = 0;
    int foreColor_ = 0;
    double fontSize_ = 0;
    std::function<void()> listener_;
};
