#include "Form1.h"

#include "AngleMarks.h"
#include "AngleReadouts.h"
#include "Canvas.h"
#include "DisplayToggles.h"
#include "FigureDrag.h"
#include "FigureKeys.h"
#include "FigureLayout.h"
#include "FigureWindow.h"
#include "Form1Style.h"
#include "FormDescription.h"
#include "Grid.h"
#include "InitialScreenReset.h"
#include "MemoPen.h"
#include "Palette.h"
#include "PointerRouting.h"
#include "PrintAndExit.h"
#include "StraightLines.h"
#include "TextInput.h"
#include "Traces.h"
#include "WindowOps.h"
#include "WindowPrinter.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextLayout>

#include <cmath>
#include <map>

namespace
{

QRect pixelRect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

QString designName(const char* name, int index)
{
    const QString base = QString::fromUtf8(name);
    return index < 0 ? base : QStringLiteral("%1(%2)").arg(base).arg(index);
}

// A check box caption that wraps within the box, broken where the text runs out of room.
QString wrappedCaption(const QString& caption, const QFont& font, int width)
{
    QTextLayout layout(caption, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << caption.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

void setColors(QWidget* w, QRgb text, QRgb back)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(text));
    p.setColor(QPalette::Window, QColor::fromRgb(back));
    w->setPalette(p);
}

// A screen reader would hear the window and the canvas as plain fillers: the window is a
// frame, and the canvas a diagram.
QAccessibleInterface* windowRoles(const QString& className, QObject* object)
{
    if (className == QLatin1String("Form1"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (className == QLatin1String("Canvas"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Canvas);
    return nullptr;
}

// Degrees as the description reads them: whole numbers.
QString wholeDegrees(double degrees)
{
    return QString::number(std::lround(degrees) % 360);
}

} // namespace

// The boxes are read when a step asks, so the figure always sees what they show now.
class Form1::FigureControls final : public FigureWindow
{
public:
    explicit FigureControls(const Controls& controls) : c_(controls) {}
    bool nonClearTicked() const override { return c_.Check3->isChecked(); }
    bool arcBandTicked() const override { return c_.Check5->isChecked(); }
    void setLabel5(int index, const QString& caption) override
    {
        setCaption(c_.Label5.at(size_t(index)), caption);
    }

private:
    const Controls& c_;
};

Form1::Form1(QWidget* parent) : Form1(PrintDevices{}, parent) {}

Form1::Form1(PrintDevices devices, QWidget* parent) : QWidget(parent), devices_(std::move(devices))
{
    installFontSubstitutions();
    QAccessible::installFactory(windowRoles); // once: Qt keeps each factory one time
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(formWidth, formHeight);
    setAutoFillBackground(true);
    setColors(this, qRgb(0, 0, 0), paleGreen);
    setFont(designFont(FontKey::Default));

    buildControls();
    buildCanvasObjects();
    buildKeyMark();
    setTabOrder();

    Raster& raster = c_.gamen->raster();
    figureControls_ = std::make_unique<FigureControls>(c_);
    FigureWindow& window = *figureControls_;
    readouts_ = std::make_unique<AngleReadouts>(AngleReadouts::Context{state_, window});
    marks_ = std::make_unique<AngleMarks>(AngleMarks::Context{state_, raster, *readouts_, window});
    layout_ = std::make_unique<FigureLayout>(
        FigureLayout::Context{state_, raster, o_, *readouts_, *marks_});
    grid_ = std::make_unique<Grid>(state_, *c_.gamen, o_, c_.Command4);
    memo_ = std::make_unique<MemoPen>(
        MemoPen::Context{state_, c_.gamen->raster(), *o_.Shape1, modeControls()});
    lines_ = std::make_unique<StraightLines>(
        StraightLines::Context{state_, o_, modeControls(), c_.Check1});
    reset_ = std::make_unique<InitialScreenReset>(
        InitialScreenReset::Context{state_, c_, o_, *grid_, *layout_});
    drag_ = std::make_unique<FigureDrag>(
        FigureDrag::Context{state_, window, o_, raster, *readouts_, *marks_, *layout_});
    keys_ = std::make_unique<FigureKeys>(FigureKeys::Context{state_, *drag_, keyMark_});
    routing_ = std::make_unique<PointerRouting>(
        PointerRouting::Context{state_, raster, o_.Shape1, *marks_, *drag_, *memo_, *lines_});
    traces_ = std::make_unique<Traces>(Traces::Context{state_, o_});
    toggles_ = std::make_unique<DisplayToggles>(
        DisplayToggles::Context{raster, o_, *marks_, c_.Check2, c_.Label5, c_.Label6, c_.Check4});
    if (!devices_.input || !devices_.printer) {
        PrintDevices platform = platformPrintDevices(this);
        if (!devices_.input)
            devices_.input = std::move(platform.input);
        if (!devices_.printer)
            devices_.printer = std::move(platform.printer);
    }
    printAndExit_ = std::make_unique<PrintAndExit>(PrintAndExit::Context{
        *this, *c_.gamen, *o_.Label7, *c_.Command6, *devices_.input, *devices_.printer});
    connectHandlers();
    formLoad();
    describeFigure();
    // The canvas comes first in the Tab order and holds the focus from the start.
    c_.gamen->setFocus(Qt::OtherFocusReason);
}

Form1::~Form1()
{
    // Closing the window takes the focus from the canvas after the handlers are gone.
    disconnect(c_.gamen, nullptr, this, nullptr);
}

void Form1::buildControls()
{
    c_.options = new QButtonGroup(this);
    auto* style = new Form1Style;
    style->setParent(this);
    c_.options->setExclusive(true);
    std::map<QString, QWidget*> built;
    for (const ControlSpec& row : windowControls()) {
        const QString caption = QString::fromUtf8(row.caption);
        const QRect geometry = pixelRect(row.left, row.top, row.width, row.height);
        QWidget* widget = nullptr;
        switch (row.kind) {
        case ControlSpec::Kind::Label: {
            auto* label = new QLabel(this);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(row.alignment | Qt::AlignTop);
            label->setText(caption);
            widget = label;
            break;
        }
        case ControlSpec::Kind::PushButton:
            if (isModeButton(row.name)) {
                auto* button = new ModeButton(caption, this);
                button->setCheckable(true);
                widget = button;
            } else {
                widget = new QPushButton(caption, this);
            }
            break;
        case ControlSpec::Kind::CheckBox: {
            auto* box = new QCheckBox(this);
            box->setFont(designFont(row.font));
            // The caption wraps within the box; the indicator takes its share of the width.
            const int textWidth = geometry.width() - 17;
            box->setText(QFontMetrics(box->font()).horizontalAdvance(caption) > textWidth &&
                                 geometry.height() > 2 * QFontMetrics(box->font()).height()
                             ? wrappedCaption(caption, box->font(), textWidth)
                             : caption);
            box->setAccessibleName(caption);
            widget = box;
            break;
        }
        case ControlSpec::Kind::OptionButton: {
            auto* option = new OptionButton(caption, this);
            option->setChecked(row.selected);
            widget = option;
            break;
        }
        case ControlSpec::Kind::Canvas:
            widget = new Canvas(this);
            break;
        }
        widget->setObjectName(designName(row.name, row.index));
        if (row.kind != ControlSpec::Kind::Canvas) {
            widget->setStyle(style);
            widget->setFont(designFont(row.font));
        }
        if (row.kind != ControlSpec::Kind::PushButton && row.kind != ControlSpec::Kind::Canvas)
            setColors(widget, row.textColor, row.backColor);
        widget->setAutoFillBackground(row.ownBackground);
        widget->setGeometry(geometry);
        if (row.autoSize)
            setAutoSize(static_cast<QLabel*>(widget));
        built[widget->objectName()] = widget;
    }

    const auto get = [&](const char* name, int index = -1) {
        return built.at(designName(name, index));
    };
    c_.Label1 = static_cast<QLabel*>(get("Label1"));
    c_.Command1 = static_cast<QPushButton*>(get("Command1"));
    c_.Command2 = static_cast<QPushButton*>(get("Command2"));
    c_.Command3 = static_cast<QPushButton*>(get("Command3"));
    c_.Command4 = static_cast<QPushButton*>(get("Command4"));
    c_.Command5 = static_cast<QPushButton*>(get("Command5"));
    c_.Command6 = static_cast<QPushButton*>(get("Command6"));
    for (int i = 0; i < 2; ++i) {
        c_.Command7[i] = static_cast<QPushButton*>(get("Command7", i));
        c_.Check2[i] = static_cast<QCheckBox*>(get("Check2", i));
        c_.Label4[i] = static_cast<QLabel*>(get("Label4", i));
        c_.Label5[i] = static_cast<QLabel*>(get("Label5", i));
        c_.Label6[i] = static_cast<QLabel*>(get("Label6", i));
    }
    for (int i = 0; i < 8; ++i) {
        c_.Option1[i] = static_cast<QRadioButton*>(get("Option1", i));
        c_.options->addButton(c_.Option1[i], i);
    }
    for (int i = 0; i < 4; ++i) {
        c_.Option2[i] = static_cast<QRadioButton*>(get("Option2", i));
        c_.options->addButton(c_.Option2[i], 8 + i);
    }
    for (int i = 0; i < 5; ++i)
        c_.Check1[i] = static_cast<QCheckBox*>(get("Check1", i));
    c_.Check3 = static_cast<QCheckBox*>(get("Check3"));
    c_.Check4 = static_cast<QCheckBox*>(get("Check4"));
    c_.Check5 = static_cast<QCheckBox*>(get("Check5"));
    c_.Label8 = static_cast<QLabel*>(get("Label8"));
    c_.Label9 = static_cast<QLabel*>(get("Label9"));
    c_.Label10 = static_cast<QLabel*>(get("Label10"));
    c_.gamen = static_cast<Canvas*>(get("gamen"));
    // A read-out grows leftwards with its caption, towards the canvas: under it, the first
    // figures of a five-figure value would be hidden.
    for (QLabel* readout : c_.Label5)
        limitGrowthLeftwards(readout, c_.gamen->geometry().right() + 1);

    // The controls lie above the window's labels.
    for (auto& [name, widget] : built) {
        if (!qobject_cast<QLabel*>(widget))
            widget->raise();
    }
    nameForAssistiveTechnology(built);
}

void Form1::nameForAssistiveTechnology(const std::map<QString, QWidget*>& built)
{
    for (const SpokenNameSpec& row : spokenNames()) {
        QWidget* widget = built.at(designName(row.name, row.index));
        const QString spoken = QString::fromUtf8(row.spoken);
        auto* label = qobject_cast<QLabel*>(widget);
        if (label && spoken.contains(QLatin1String("%1")))
            setSpokenCaption(label, spoken);
        else
            widget->setAccessibleName(spoken);
    }
    c_.gamen->setAccessibleName(QStringLiteral("図"));
}

void Form1::describeFigure()
{
    // The figure as a screen reader tells it: the read-outs, where the points stand, and
    // the keys that move them.
    const FigureState& s = state_;
    const QString description =
        QStringLiteral("中心角 %1 度、円周角 %2 度。点 P %3 度、点 A %4 度、点 B %5 度、半径 %6。"
                       "P、A、B のキーで点を、R で半径を選び、矢印キーで動かします。")
            .arg(c_.Label5[0]->text(), c_.Label5[1]->text(), wholeDegrees(s.angleP),
                 wholeDegrees(s.angleA), wholeDegrees(s.angleB),
                 QString::number(std::lround(s.radius)));
    if (c_.gamen->accessibleDescription() != description)
        c_.gamen->setAccessibleDescription(description);
}

void Form1::buildCanvasObjects()
{
    Canvas& canvas = *c_.gamen;
    std::map<QString, FigureObject*> built;
    for (const CanvasObjectSpec& row : canvasObjects()) {
        const float a = toPixels(row.a), b = toPixels(row.b);
        const float cc = toPixels(row.c), d = toPixels(row.d);
        const QColor color = QColor::fromRgb(row.color);
        FigureObject* object = nullptr;
        switch (row.kind) {
        case CanvasObjectSpec::Kind::Line:
            object = canvas.addObject(LineObject(a, b, cc, d, color, row.lineWidth));
            break;
        case CanvasObjectSpec::Kind::Label:
            // Canvas labels are opaque white and size themselves to their caption.
            object = canvas.addObject(LabelObject(a, b, QString::fromUtf8(row.caption),
                                                  designFont(row.font), color, Qt::white));
            break;
        case CanvasObjectSpec::Kind::CircleShape:
        case CanvasObjectSpec::Kind::RectangleShape: {
            const auto kind = row.kind == CanvasObjectSpec::Kind::CircleShape
                                  ? ShapeObject::Kind::Circle
                                  : ShapeObject::Kind::Rectangle;
            object = canvas.addObject(
                ShapeObject(kind, a, b, cc, d, color, row.lineWidth, row.filled, color));
            break;
        }
        }
        built[designName(row.name, row.index)] = object;
    }

    // Each name the figure logic uses must be in the table: a missing one stops start-up.
    const auto get = [&](const char* name, int index = -1) {
        return built.at(designName(name, index));
    };
    const auto line = [&](const char* name, int index) {
        return static_cast<LineObject*>(get(name, index));
    };
    const auto label = [&](const char* name, int index = -1) {
        return static_cast<LabelObject*>(get(name, index));
    };
    const auto shape = [&](const char* name) { return static_cast<ShapeObject*>(get(name)); };
    o_.Shape1 = shape("Shape1");
    o_.Shape2 = shape("Shape2");
    o_.Shape3 = shape("Shape3");
    // The circle's outline runs on the circle itself, outside the arc band that is painted
    // just inside it, so the band shows in full.
    o_.Shape2->setOutline(ShapeObject::Outline::CentredOnEdge);
    for (int i = 0; i < 5; ++i) {
        o_.Line1[i] = line("Line1", i);
        o_.Label2[i] = label("Label2", i);
        o_.Line4[i] = line("Line4", i);
    }
    // The grid's element 0; the grid grows the arrays at start-up.
    o_.Line2 = {line("Line2", 0)};
    o_.Line3 = {line("Line3", 0)};
    for (int i = 0; i < 10; ++i) {
        o_.Line5[i] = line("Line5", i);
        o_.Label3[i] = label("Label3", i);
    }
    o_.Label7 = label("Label7");
}

void Form1::buildKeyMark()
{
    // In front of everything but the handle, hidden until a key chooses a point.
    keyMark_ = c_.gamen->addObjectAbove(
        o_.Label3[9], ShapeObject(ShapeObject::Kind::Circle, 0, 0, FigureKeys::markSize,
                                  FigureKeys::markSize, QColor(255, 0, 255), 2, false));
    keyMark_->setVisible(false);
}

void Form1::setTabOrder()
{
    std::vector<QWidget*> order = {c_.gamen, c_.Command1, c_.Command2, c_.Command3};
    order.insert(order.end(), c_.Option1.begin(), c_.Option1.end());
    order.insert(order.end(), {c_.Command4, c_.Command5});
    order.insert(order.end(), c_.Check1.begin(), c_.Check1.end());
    order.insert(order.end(), c_.Option2.begin(), c_.Option2.end());
    order.insert(order.end(), {c_.Check2[0], c_.Check3, c_.Command6, c_.Check4, c_.Command7[0],
                               c_.Command7[1], c_.Check2[1], c_.Check5});
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

ModeControls Form1::modeControls() const
{
    return ModeControls{c_.Command3, c_.Command5, c_.Option1, c_.Option2};
}

void Form1::connectHandlers()
{
    // The canvas is the one place where pointer events enter.
    connect(c_.gamen, &Canvas::pointerDown, this, [this](int button, float x, float y) {
        keys_->dropChoice();
        routing_->pointerDown(button, x, y);
    });
    describeDuringDrag_.setSingleShot(true);
    describeDuringDrag_.setInterval(100);
    connect(&describeDuringDrag_, &QTimer::timeout, this, [this] { describeFigure(); });
    connect(c_.gamen, &Canvas::pointerMove, this, [this](int, float x, float y) {
        routing_->pointerMove(x, y);
        if (state_.dragTarget != DragNothing && !describeDuringDrag_.isActive())
            describeDuringDrag_.start();
    });
    connect(c_.gamen, &Canvas::pointerUp, this, [this](int, float x, float y) {
        const bool dragged = describeDuringDrag_.isActive();
        routing_->pointerUp(x, y);
        if (dragged) {
            describeDuringDrag_.stop();
            describeFigure();
        }
    });
    // The keyboard moves the figure only through the canvas, while it has the focus.
    connect(c_.gamen, &Canvas::keyDown, this, [this](int key, bool shift) {
        if (keys_->keyDown(key, shift))
            describeFigure();
    });
    connect(c_.gamen, &Canvas::focusLost, this, [this] { keys_->dropChoice(); });

    // Option buttons raise their handler only when they become selected, from code or by
    // the user; unselecting raises nothing.
    for (int i = 0; i < 8; ++i) {
        connect(c_.Option1[i], &QRadioButton::toggled, this, [this, i](bool selected) {
            if (selected)
                memo_->selectPen(i);
        });
    }
    for (int i = 0; i < 4; ++i) {
        connect(c_.Option2[i], &QRadioButton::toggled, this, [this, i](bool selected) {
            if (selected)
                lines_->selectLineColor(i);
        });
    }
    // A box raises its handler on every change, from code too: the commit of a line and
    // the reset rely on it.
    for (int i = 0; i < 5; ++i) {
        connect(c_.Check1[i], &QCheckBox::toggled, this, [this, i] { lines_->lineSlotToggled(i); });
    }
    connect(c_.Command3, &QPushButton::clicked, this, [this] { memo_->toggleMemoMode(); });
    connect(c_.Command5, &QPushButton::clicked, this, [this] { lines_->toggleLineMode(); });
    connect(c_.Command1, &QPushButton::clicked, this, [this] {
        reset_->resetFigure();
        describeFigure();
    });
    connect(c_.Command4, &QPushButton::clicked, this, [this] { grid_->toggleGrid(); });
    for (int i = 0; i < 2; ++i) {
        connect(c_.Command7[i], &QPushButton::clicked, this,
                [this, i] { traces_->traceButtonClicked(i); });
        connect(c_.Check2[i], &QCheckBox::toggled, this,
                [this, i] { toggles_->readoutToggled(i); });
    }
    connect(c_.Check4, &QCheckBox::toggled, this, [this] { toggles_->auxiliaryLineToggled(); });
    connect(c_.Check5, &QCheckBox::toggled, this, [this] { toggles_->arcBandToggled(); });
    connect(c_.Command6, &QPushButton::clicked, this, [this] { printAndExit_->printWithName(); });
    connect(c_.Command2, &QPushButton::clicked, this, [this] { printAndExit_->exitProgram(); });
}

void Form1::formLoad()
{
    // The caption: the title, two ideographic spaces, then an ordinary space before "by".
    setWindowTitle(QStringLiteral("円周角の定理　　 by Kestrin"));
    // The window works in pixels already, and nothing draws text on the canvas: of the
    // canvas's settings only the draw width matters.
    c_.gamen->raster().setDrawWidth(3);
    grid_->createGrid(); // hidden
    // Read-outs and degree signs hidden.
    c_.Label5[0]->setVisible(false);
    c_.Label6[0]->setVisible(false);
    c_.Label5[1]->setVisible(false);
    c_.Label6[1]->setVisible(false);
    // Auxiliary line and its end label hidden.
    o_.Line1[2]->setVisible(false);
    o_.Label2[4]->setVisible(false);
    // The pen's colour before any pen is chosen.
    state_.memoColor = Red;
    // Already selected in the design: raises nothing.
    c_.Option1[0]->setChecked(true);
    // Deselects Option1(0) and raises selectLineColor(0).
    c_.Option2[0]->setChecked(true);
    // The initial figure, laid out and painted.
    reset_->resetFigure();
}
