#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <span>

// The window as designed: every control and every canvas object with its design place
// in twips (15 twips to the pixel), caption, font and colours. Form1 builds itself from
// these tables.

constexpr int twipsPerPixel = 15;
constexpr int toPixels(int twips)
{
    return twips / twipsPerPixel;
}

enum class FontKey { Default, G12, G12b, G8, G20b, G27, G24b, M21b, M9b };

// The design font; the faces fall back to Debian's IPA faces where they are missing.
QFont designFont(FontKey key);
void installFontSubstitutions();

constexpr QRgb paleGreen = qRgb(192, 255, 192);

struct ControlSpec {
    enum class Kind { Label, PushButton, CheckBox, OptionButton, Canvas };
    const char* name;
    int index; // element of a control array, or -1
    Kind kind;
    const char* caption;
    int left, top, width, height; // twips
    FontKey font;
    QRgb textColor = qRgb(0, 0, 0);
    QRgb backColor = paleGreen;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool autoSize = false;
    bool selected = false; // option button selected in the design
    bool ownBackground = false;
};

struct CanvasObjectSpec {
    enum class Kind { Line, Label, CircleShape, RectangleShape };
    const char* name;
    int index;
    Kind kind;
    const char* caption;
    // Lines: X1, Y1, X2, Y2; labels and shapes: left, top, width, height. Twips.
    int a, b, c, d;
    QRgb color;    // line and outline colour, label text colour
    int lineWidth; // pixels
    FontKey font;  // labels
    bool filled = false;
};

std::span<const ControlSpec> windowControls();

// What assistive technology reads for a control whose caption alone does not say it: the
// row and the role of an option button, the line of a slot box, what a read-out measures
// (%1 stands for its caption). The captions on the screen stay as designed.
struct SpokenNameSpec {
    const char* name;
    int index;
    const char* spoken;
};
std::span<const SpokenNameSpec> spokenNames();

// The push buttons whose bold caption shows that their mode is on.
bool isModeButton(const char* name);
// Canvas objects from back to front: the order in which they are stacked.
std::span<const CanvasObjectSpec> canvasObjects();

// The window's fixed client area.
constexpr int formWidth = 15210 / twipsPerPixel;
constexpr int formHeight = 10500 / twipsPerPixel;
