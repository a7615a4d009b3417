// What the desktop program shows after each of the browser tests' scenarios, and the
// scenarios themselves in window pixels: the browser tests replay the same input on the
// page and compare what it shows with these pictures.
//
// Usage: web_reference OUT_DIR   (writes OUT_DIR/scenarios.json and OUT_DIR/NAME.png)

#include "../CanvasFrame.h"
#include "Canvas.h"
#include "Form1.h"
#include "FormDescription.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <functional>

namespace
{

// One step of a scenario, as the browser tests replay it: in window pixels.
struct Step {
    QString type; // click, press, move, release, key
    QPoint at;
    QString key; // a key's DOM name
};

struct Scenario {
    QString name;
    QString what; // the part of the window compared: "window" or "canvas"
    bool touch;   // the pointer steps by a finger in the browser; by the mouse here
    std::vector<Step> steps;
};

// A point of the circle of the initial figure, in canvas pixels.
QPoint onCircle(double degrees)
{
    const double radians = degrees * M_PI / 180;
    return {int(std::lround(425 + 250 * std::cos(radians))),
            int(std::lround(325 - 250 * std::sin(radians)))};
}

class Replay
{
public:
    explicit Replay(Form1& window)
        : window_(window), canvas_(*window.findChild<Canvas*>(QStringLiteral("gamen")))
    {
    }

    QPoint canvasOrigin() const { return canvas_.mapTo(&window_, QPoint(0, 0)); }

    QPoint centreOf(const QString& control) const
    {
        auto* widget = window_.findChild<QWidget*>(control);
        Q_ASSERT(widget);
        return widget->mapTo(&window_, widget->rect().center());
    }

    void run(const Step& step)
    {
        const QPoint local = step.at - canvasOrigin();
        if (step.type == QLatin1String("click")) {
            QWidget* target = window_.childAt(step.at);
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window_, step.at));
        } else if (step.type == QLatin1String("press")) {
            QTest::mousePress(&canvas_, Qt::LeftButton, {}, local);
        } else if (step.type == QLatin1String("move")) {
            QTest::mouseMove(&canvas_, local);
        } else if (step.type == QLatin1String("release")) {
            QTest::mouseRelease(&canvas_, Qt::LeftButton, {}, local);
        } else if (step.type == QLatin1String("key")) {
            QWidget* focused = QApplication::focusWidget();
            const Qt::Key key = step.key == QLatin1String("ArrowRight") ? Qt::Key_Right
                                : step.key == QLatin1String("ArrowLeft")
                                    ? Qt::Key_Left
                                    : Qt::Key(step.key[0].toUpper().unicode());
            QTest::keyClick(focused ? focused : &window_, key);
        }
        waitForCanvasRepaint(canvas_);
    }

private:
    Form1& window_;
    Canvas& canvas_;
};

QJsonObject toJson(const Step& step)
{
    QJsonObject o{{QStringLiteral("type"), step.type}};
    if (step.type == QLatin1String("key"))
        o[QStringLiteral("key")] = step.key;
    else
        o[QStringLiteral("at")] = QJsonArray{step.at.x(), step.at.y()};
    return o;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: web_reference OUT_DIR\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutions();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));

    std::vector<Scenario> scenarios;
    QRect canvasRect;
    QJsonObject controls;
    {
        // Places, from a window that nobody has touched.
        Form1 window;
        Replay replay(window);
        const QPoint o = replay.canvasOrigin();
        canvasRect = QRect(o, window.findChild<Canvas*>(QStringLiteral("gamen"))->size());
        const auto on = [o](double degrees) { return o + onCircle(degrees); };
        const QPoint central = replay.centreOf(QStringLiteral("Check2(0)"));
        const QPoint inscribed = replay.centreOf(QStringLiteral("Check2(1)"));
        const QPoint memo = replay.centreOf(QStringLiteral("Command3"));
        for (const char* name : {"Command6", "Command2", "Command3", "Check2(0)", "Check2(1)"}) {
            const QPoint at = replay.centreOf(QString::fromLatin1(name));
            controls[QString::fromLatin1(name)] = QJsonArray{at.x(), at.y()};
        }
        // An empty place of the canvas, far from every point, to give it the focus.
        const QPoint empty = o + QPoint(800, 560);

        // P dragged from its arc onto the arc between A and B: the read-outs turn to the
        // other arc's angles.
        std::vector<Step> dragP = {{QStringLiteral("click"), central, {}},
                                   {QStringLiteral("click"), inscribed, {}},
                                   {QStringLiteral("press"), on(110), {}}};
        for (int degrees = 120; degrees <= 270; degrees += 10)
            dragP.push_back({QStringLiteral("move"), on(degrees), {}});
        dragP.push_back({QStringLiteral("release"), on(270), {}});

        // P once round the circle and back, where its label's old places could stay.
        std::vector<Step> roundTrip = {{QStringLiteral("press"), on(110), {}}};
        for (int degrees = 115; degrees <= 470; degrees += 5)
            roundTrip.push_back({QStringLiteral("move"), on(degrees), {}});
        for (int degrees = 465; degrees >= 110; degrees -= 5)
            roundTrip.push_back({QStringLiteral("move"), on(degrees), {}});
        roundTrip.push_back({QStringLiteral("release"), on(110), {}});

        // A chosen by its key and turned ten degrees: central 90, inscribed 45.
        std::vector<Step> keys = {{QStringLiteral("click"), central, {}},
                                  {QStringLiteral("click"), inscribed, {}},
                                  {QStringLiteral("click"), empty, {}},
                                  {QStringLiteral("key"), {}, QStringLiteral("a")}};
        for (int i = 0; i < 10; ++i)
            keys.push_back({QStringLiteral("key"), {}, QStringLiteral("ArrowRight")});

        // A turned back 103 degrees: central 203, inscribed 101.5, the widest read-out.
        std::vector<Step> widest(keys.begin(), keys.begin() + 4);
        for (int i = 0; i < 103; ++i)
            widest.push_back({QStringLiteral("key"), {}, QStringLiteral("ArrowLeft")});

        // One stroke of the memo pen: a press, one move and the release, so that the
        // stroke is one segment however a browser groups its moves.
        const std::vector<Step> memoStroke = {
            {QStringLiteral("click"), memo, {}},
            {QStringLiteral("press"), o + QPoint(560, 120), {}},
            {QStringLiteral("move"), o + QPoint(700, 190), {}},
            {QStringLiteral("release"), o + QPoint(700, 190), {}},
        };

        scenarios = {
            {QStringLiteral("initial"), QStringLiteral("window"), false, {}},
            {QStringLiteral("mouse-drag-p"), QStringLiteral("window"), false, dragP},
            {QStringLiteral("touch-drag-p"), QStringLiteral("window"), true, dragP},
            {QStringLiteral("keys-a-right"), QStringLiteral("window"), false, keys},
            {QStringLiteral("keys-a-left-103"), QStringLiteral("window"), false, widest},
            {QStringLiteral("touch-memo"), QStringLiteral("canvas"), true, memoStroke},
            {QStringLiteral("round-trip-p"), QStringLiteral("canvas"), false, roundTrip},
        };
    }

    QJsonArray list;
    for (const Scenario& scenario : scenarios) {
        Form1 window;
        window.show();
        Replay replay(window);
        waitForCanvasRepaint(*window.findChild<Canvas*>(QStringLiteral("gamen")));
        QJsonArray steps;
        for (const Step& step : scenario.steps) {
            replay.run(step);
            steps.append(toJson(step));
        }
        const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture =
            scenario.what == QLatin1String("canvas") ? shown.copy(canvasRect) : shown;
        if (!picture.save(out.filePath(scenario.name + QStringLiteral(".png")))) {
            std::fprintf(stderr, "web_reference: cannot write %s.png\n", qPrintable(scenario.name));
            return 1;
        }
        list.append(QJsonObject{{QStringLiteral("name"), scenario.name},
                                {QStringLiteral("compare"), scenario.what},
                                {QStringLiteral("touch"), scenario.touch},
                                {QStringLiteral("steps"), steps}});
    }
    const QJsonObject all{
        {QStringLiteral("window"), QJsonArray{1014, 700}},
        {QStringLiteral("canvas"),
         QJsonArray{canvasRect.x(), canvasRect.y(), canvasRect.width(), canvasRect.height()}},
        {QStringLiteral("controls"), controls},
        {QStringLiteral("scenarios"), list}};
    QFile file(out.filePath(QStringLiteral("scenarios.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(all).toJson()) < 0)
        return 1;
    return 0;
}
