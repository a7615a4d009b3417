#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <unordered_map>
#include <vector>

class FigureObject;
class QPainter;

// Paints figure objects again from the pixels they painted before, while neither the
// object nor the painter has changed since. Stroking a wide line or circle and laying out
// a caption cost far more than setting the same pixels again, and most objects stand
// still while the learner drags one point.
//
// What an object paints is taken when it is painted unchanged a second time: it is
// painted once more onto two scratch copies of the device, one black and one white, with
// the same device transform, so the painter computes exactly what it computes on the
// device. Pixels that come out the same on both are the object's, and no others change;
// an object with pixels that blend with what lies under them is always painted afresh.
// An object of one colour is kept as rectangles of its rows, and the rectangles of
// objects painted one after the other in the same colour, such as the grid, go to the
// painter together.
class ObjectSprites
{
public:
    // One round of painting objects with painter, whose settings stay as they are from
    // begin to finish. paint paints object exactly as object.paint(painter) would; what it
    // leaves to do is done by the next call or by finish.
    void begin(QPainter& painter);
    void paint(QPainter& painter, const FigureObject& object);
    void finish(QPainter& painter);

private:
    // Everything about the painter that decides the pixels an object paints.
    struct Setting {
        QSize deviceSize;
        int deviceFormat = 0;
        int dx = 0, dy = 0; // the device transform, a whole-pixel translation
        int renderHints = 0;
        int dpiX = 0, dpiY = 0;
        int layoutDirection = 0;
        bool operator==(const Setting&) const = default;
    };
    enum class Kind { Unknown, Painted, Rects, Picture };
    struct Sprite {
        quint64 revision = 0;
        Setting setting;
        int paints = 0; // painted afresh so far with this revision and setting
        Kind kind = Kind::Unknown;
        QRgb color = 0;
        std::vector<QRect> rects; // canvas pixels in color
        QPoint origin;            // canvas pixel of the picture's top-left
        QImage picture;           // premultiplied; opaque where the object paints
    };

    static bool settingOf(QPainter& painter, Setting& setting);
    // Returns the pixels it had to look at.
    static qint64 take(QPainter& painter, const FigureObject& object, Sprite& sprite);
    bool fillOnDevice(QPainter& painter) const;

    std::unordered_map<const FigureObject*, Sprite> sprites_;
    bool usable_ = false; // the painter of this round can paint sprites
    Setting setting_;     // and this is its setting
    qint64 looked_ = 0;   // pixels looked at for sprites taken in this round
    // Rectangles of one colour not yet handed to the painter.
    std::vector<QRect> batch_;
    QRgb batchColor_ = 0;
};
