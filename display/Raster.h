#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include <functional>
#include <memory>

// The canvas's persistent image and the painting operations the figure logic uses:
// lines and circle outlines in palette colours with one draw width, flood fill, clear
// back to the background picture. Nothing is antialiased; colours are exact.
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

    void setDrawWidth(int width) { drawWidth_ = width; }
    int drawWidth() const { return drawWidth_; }
    void setFillStyle(FillStyle style) { fillStyle_ = style; }
    FillStyle fillStyle() const { return fillStyle_; }
    void setFillColor(int color) { fillColor_ = color; }
    int fillColor() const { return fillColor_; }
    // Set at start-up and used by nothing, as on the original surface.
    void setForeColor(int color) { foreColor_ = color; }
    void setFontSize(double points) { fontSize_ = points; }

    // Called with every rectangle of the image that changed, so the widget can repaint
    // just that part.
    void setChangeListener(std::function<void(const QRect&)> listener)
    {
        changed_ = std::move(listener);
    }

private:
    QPainter& painter();
    void endPainting();
    void touched(const QRect& rect);

    QImage image_;
    QImage background_; // all white until a print makes the image the background
    std::unique_ptr<QPainter> painter_;
    QRect paintedSinceClear_;
    int drawWidth_ = 1;
    FillStyle fillStyle_ = FillStyle::Transparent;
    int fillColor_ = 0;
    int foreColor_ = 0;
    double fontSize_ = 0;
    std::function<void(const QRect&)> changed_;
};
