#include "AngleMarks.h"
#include "AngleReadouts.h"
#include "Canvas.h"
#include "CanvasFrame.h"
#include "FigureDrag.h"
#include "FigureLayout.h"
#include "Form1.h"
#include "Geometry.h"
#include "Palette.h"
#include "PointerRouting.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPointingDevice>
#include <QScreen>
#include <QTest>

namespace
{

constexpr int left = Canvas::LeftButton;
constexpr int right = Canvas::RightButton;
constexpr int middle = Canvas::MiddleButton;

QRgb pixel(Form1& form, int x, int y)
{
    return form.controls().gamen->raster().image().pixel(x, y);
}

// A pointer position that reads as the angle theta about O (0 < theta < 360, not 90 or
// 270): the inverse of the pointer-angle conversion, half-plane by half-plane.
QPointF pointerAt(double theta, double distance = 200)
{
    const bool leftOfO = theta > 90 && theta < 270;
    const double a = (theta - (leftOfO ? 180 : theta > 270 ? 360 : 0)) * 3.14 / 180;
    if (leftOfO)
        return {425 - distance * std::cos(a), 325 + distance * std::sin(a)};
    return {425 + distance * std::cos(a), 325 - distance * std::sin(a)};
}

// The pixel 15 pixels from P along the bisector of the angle APB.
QPoint insideAngleAtP(const FigureState& s)
{
    const double toAx = s.ax - s.px, toAy = s.ay - s.py, toBx = s.bx - s.px, toBy = s.by - s.py;
    const double na = std::hypot(toAx, toAy), nb = std::hypot(toBx, toBy);
    const double bx = toAx / na + toBx / nb, by = toAy / na + toBy / nb;
    const double n = std::hypot(bx, by);
    return {int(std::lround(s.px + 15 * bx / n)), int(std::lround(s.py + 15 * by / n))};
}

void setFigure(Form1& form, double angleA, double angleB, double angleP)
{
    FigureState& s = form.state();
    s.angleA = angleA;
    s.angleB = angleB;
    s.angleP = angleP;
    form.layout().layoutFigure();
}

// One drag gesture through the real routing: press on the point, moves, release.
void drag(Form1& form, QPointF from, std::initializer_list<QPointF> moves)
{
    PointerRouting& r = form.pointerRouting();
    r.pointerDown(left, float(from.x()), float(from.y()));
    for (const QPointF& p : moves)
        r.pointerMove(float(p.x()), float(p.y()));
    const QPointF last = moves.size() ? *(moves.end() - 1) : from;
    r.pointerUp(float(last.x()), float(last.y()));
}

// The figure's marks painted from nothing onto reference, with its own read-outs: what
// each step must leave when the canvas is cleared in full before it.
void paintMarks(Raster& reference, const FigureState& state, bool band)
{
    // Read-outs that go nowhere, with the arc band's box as given.
    struct Window final : FigureWindow {
        bool band;
        explicit Window(bool ticked) : band(ticked) {}
        bool nonClearTicked() const override { return false; }
        bool arcBandTicked() const override { return band; }
        void setLabel5(int, const QString&) override {}
    } window(band);
    AngleReadouts readouts({state, window});
    AngleMarks marks({state, reference, readouts, window});
    marks.drawAngleMarks();
}

// Where a step of the drag puts the pointer: an angle about O, or for the handle an x.
QPointF stepTarget(int target, double value)
{
    if (target == DragHandle)
        return {value, 0};
    return pointerAt(value);
}

QPointF pointA(Form1& form)
{
    return {form.state().ax, form.state().ay};
}
QPointF pointB(Form1& form)
{
    return {form.state().bx, form.state().by};
}

QPointingDevice* touchScreen()
{
    static QPointingDevice* const device =
        QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return device;
}

// A second finger put down at place before move down of a gesture, and lifted before move
// up, or after the first finger when up is -1.
struct SecondFinger {
    int down = -1;
    int up = -1;
    QPoint place;
};

// One gesture of real events on the shown canvas, pressed at the first point, moved
// through the others and released at the last: by the mouse's left button, or by a finger,
// with a second one as given.
void gesture(Canvas* canvas, bool finger, const QList<QPoint>& path, SecondFinger second = {})
{
    if (!finger) {
        QTest::mousePress(canvas, Qt::LeftButton, {}, path.front());
        for (qsizetype i = 1; i < path.size(); ++i)
            QTest::mouseMove(canvas, path[i]);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, path.back());
        return;
    }
    auto touch = QTest::touchEvent(canvas, touchScreen(), false);
    touch.press(0, path.front(), canvas).commit();
    bool secondDown = false;
    for (qsizetype i = 1; i < path.size(); ++i) {
        if (i == second.down) {
            touch.stationary(0).press(1, second.place, canvas).commit();
            secondDown = true;
        }
        if (i == second.up && secondDown) {
            touch.stationary(0).release(1, second.place, canvas).commit();
            secondDown = false;
        }
        touch.move(0, path[i], canvas);
        if (secondDown)
            touch.stationary(1);
        touch.commit();
    }
    touch.release(0, path.back(), canvas);
    if (secondDown)
        touch.stationary(1);
    touch.commit();
    if (secondDown)
        touch.release(1, second.place, canvas).commit();
}

// What a drag leaves: the figure, the painted marks, the read-outs and what a screen
// reader is told.
struct Outcome {
    double angleP, px, py;
    int dragTarget;
    QImage image;
    QString central, inscribed, description;
};
Outcome outcome(Form1& form)
{
    const FigureState& s = form.state();
    const Controls& c = form.controls();
    return {s.angleP,
            s.px,
            s.py,
            int(s.dragTarget),
            c.gamen->raster().image().copy(),
            c.Label5[0]->text(),
            c.Label5[1]->text(),
            c.gamen->accessibleDescription()};
}

} // namespace

Q_DECLARE_METATYPE(SecondFinger)

class tst_drag : public QObject
{
    Q_OBJECT
private slots:
    // The hit test itself is a table of the model's tests; here a press through the
    // routing must reach it, from nothing, and any release must drop the target.
    void pressThroughTheRoutingPicksTheTarget_data()
    {
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<int>("target");
        QTest::newRow("on P") << QPointF(340, 90) << 1;
        QTest::newRow("on A") << QPointF(233, 485) << 2;
        QTest::newRow("on B") << QPointF(616, 486) << 3;
        QTest::newRow("on the handle") << QPointF(680, 70) << 4;
        QTest::newRow("on nothing") << QPointF(100, 300) << 0;
    }
    void pressThroughTheRoutingPicksTheTarget()
    {
        QFETCH(QPointF, press);
        QFETCH(int, target);
        Form1 form;
        FigureState& s = form.state();
        s.dragTarget = DragB;
        form.pointerRouting().pointerDown(left, float(press.x()), float(press.y()));
        QCOMPARE(int(s.dragTarget), target);
        form.pointerRouting().pointerUp(0, 0);
        QCOMPARE(int(s.dragTarget), 0);
    }

    void pointFollowsThePointerDirection()
    {
        Form1 form;
        const FigureState& s = form.state();
        // The press need not be on P itself; the distance from O plays no part.
        drag(form, {s.px + 30, s.py + 30}, {pointerAt(200, 37)});
        QVERIFY(std::fabs(s.angleP - 200) < 1e-3);
        QCOMPARE(form.objects().Line1[3]->x1(), float(s.px));
        QCOMPARE(form.objects().Line1[2]->y1(), float(s.py));
        const Point c = pointOnCircle(s, s.angleP + 180);
        QCOMPARE(form.objects().Line1[2]->x2(), float(c.x));
        QCOMPARE(form.objects().Label2[0]->left(),
                 float(labelPlace(s, s.angleP, double(s.radius) + 40).x));
        QCOMPARE(form.objects().Label2[4]->top(),
                 float(labelPlace(s, s.angleP + 180, double(s.radius) + 30).y));
        // A, B and their objects stay.
        QCOMPARE(s.angleA, 220.0);
        QCOMPARE(form.objects().Line1[0]->x2(), float(s.ax));
    }

    // Each row: A and B as set, then single moves of A (or B) to the listed angles.
    void turnCounters_data()
    {
        QTest::addColumn<bool>("moveA");
        QTest::addColumn<double>("angleA");
        QTest::addColumn<double>("angleB");
        QTest::addColumn<QList<double>>("moves");
        QTest::addColumn<QList<int>>("turns");
        QTest::newRow("A across 0 clockwise and back, B at 100")
            << true << 10.0 << 100.0 << QList<double>{350, 10} << QList<int>{-1, 0};
        QTest::newRow("A across 0 and back, B at 5")
            << true << 10.0 << 5.0 << QList<double>{350, 10} << QList<int>{-1, 0};
        QTest::newRow("A ending below B clears the turn")
            << true << 10.0 << 100.0 << QList<double>{350, 40} << QList<int>{-1, 0};
        QTest::newRow("B across 0, A above 10")
            << false << 10.5 << 350.0 << QList<double>{10} << QList<int>{1};
        QTest::newRow("B across 0, A below 10")
            << false << 9.0 << 350.0 << QList<double>{10} << QList<int>{0};
        QTest::newRow("B across 0 and back")
            << false << 220.0 << 350.0 << QList<double>{10, 350} << QList<int>{1, 0};
    }
    void turnCounters()
    {
        QFETCH(bool, moveA);
        QFETCH(double, angleA);
        QFETCH(double, angleB);
        QFETCH(QList<double>, moves);
        QFETCH(QList<int>, turns);
        Form1 form;
        setFigure(form, angleA, angleB, 180);
        const FigureState& s = form.state();
        PointerRouting& r = form.pointerRouting();
        // Press on the point, away from the other one if their boxes overlap.
        const QPointF own = moveA ? pointA(form) : pointB(form);
        const QPointF other = moveA ? pointB(form) : pointA(form);
        const QPointF away = own - other;
        const double n = std::hypot(away.x(), away.y());
        const QPointF start = n < 100 ? own + away * (45 / n) : own;
        r.pointerDown(left, float(start.x()), float(start.y()));
        QCOMPARE(int(s.dragTarget), moveA ? 2 : 3);
        for (qsizetype i = 0; i < moves.size(); ++i) {
            const QPointF p = pointerAt(moves[i]);
            r.pointerMove(float(p.x()), float(p.y()));
            QCOMPARE(int(moveA ? s.turnsA : s.turnsB), turns[i]);
        }
    }

    void handleBand_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<float>("radius");
        QTest::newRow("75 from O changes nothing") << 500.0 << 250.0f;
        QTest::newRow("275 from O changes nothing") << 700.0 << 250.0f;
        QTest::newRow("76 from O") << 501.0 << 76.0f;
        QTest::newRow("274 from O") << 699.0 << 274.0f;
        QTest::newRow("left of O") << 100.0 << 250.0f;
    }
    void handleBand()
    {
        QFETCH(double, x);
        QFETCH(float, radius);
        Form1 form;
        const FigureState& s = form.state();
        drag(form, {675, 75}, {QPointF(x, 999)});
        QCOMPARE(s.radius, radius);
        QCOMPARE(s.handleX, double(s.centerX + radius));
        QCOMPARE(s.handleY, float(s.centerY - radius));
        QCOMPARE(form.objects().Shape3->left(), float(s.handleX));
        QCOMPARE(form.objects().Shape3->top(), s.handleY);
        for (const Point& p : {Point{s.px, s.py}, Point{s.ax, s.ay}, Point{s.bx, s.by}})
            QVERIFY(std::fabs(std::hypot(p.x - 425, p.y - 325) - radius) < 1e-3);
    }

    void handleDragClearsEvenWithNonClearAndParksLinesAndTraces()
    {
        Form1 form;
        form.controls().Check3->setChecked(true);
        Raster& raster = form.controls().gamen->raster();
        raster.setDrawWidth(5);
        raster.line(20, 620, 300, 620, Green);
        LineObject* line = form.objects().Line4[0];
        line->setX1(100);
        line->setX2(200);
        form.state().traceCount = 3;
        drag(form, {675, 75}, {QPointF(600, 0)});
        QCOMPARE(form.state().radius, 175.0f);
        QCOMPARE(pixel(form, 100, 620), paletteRgb(White));
        QCOMPARE(line->x1(), 1000.0f);
        QCOMPARE(form.state().traceCount, Integer{3});
    }

    void marksFollowTheDrag_data()
    {
        QTest::addColumn<bool>("nonClear");
        QTest::newRow("cleared at every step") << false;
        QTest::newRow("nonClear keeps earlier marks") << true;
    }
    void marksFollowTheDrag()
    {
        QFETCH(bool, nonClear);
        Form1 form;
        form.controls().Check3->setChecked(nonClear);
        const FigureState& s = form.state();
        QCOMPARE(pixel(form, 343, 110), paletteRgb(Red)); // the mark at P at 110 degrees
        drag(form, {s.px, s.py}, {pointerAt(60)});
        QVERIFY(std::fabs(s.angleP - 60) < 1e-3);
        const QPoint inside = insideAngleAtP(s);
        QCOMPARE(pixel(form, inside.x(), inside.y()), paletteRgb(Red));
        QCOMPARE(pixel(form, 343, 110), paletteRgb(nonClear ? Red : White));
    }

    // Each step clears what the last one painted, puts back what it kept of the marks
    // that did not move and paints the rest: the raster must be what a full clear and a
    // fresh painting of the marks give, step after step. With nonClear ticked the marks
    // pile up, and the first clear afterwards must take them all away.
    void dragStepsMatchPaintingFromNothing_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("band");
        QTest::addColumn<int>("nonClearSteps");
        QTest::addColumn<int>("bandToggleStep"); // the arc band box changes before it
        QTest::addColumn<QList<double>>("steps");
        QList<double> turn, acrossZero, handle;
        for (double a = 3; a < 360; a += 11)
            turn << a;
        for (int i = 0; i < 12; ++i)
            acrossZero << (i % 2 ? 8.0 + i : 352.0 - i);
        acrossZero << 100 << 200 << 300;
        for (double x = 505; x < 700; x += 13)
            handle << x;
        QTest::newRow("P, band off") << int(DragP) << false << 0 << -1 << turn;
        QTest::newRow("P, band on") << int(DragP) << true << 0 << -1 << turn;
        QTest::newRow("P, band switched off and on") << int(DragP) << true << 0 << 6 << turn;
        QTest::newRow("A across 0, band on") << int(DragA) << true << 0 << -1 << acrossZero;
        QTest::newRow("B, band on") << int(DragB) << true << 0 << -1 << turn;
        QTest::newRow("handle, band on") << int(DragHandle) << true << 0 << -1 << handle;
        QTest::newRow("P, band on, nonClear for a while") << int(DragP) << true << 8 << -1 << turn;
    }
    void dragStepsMatchPaintingFromNothing()
    {
        QFETCH(int, target);
        QFETCH(bool, band);
        QFETCH(int, nonClearSteps);
        QFETCH(int, bandToggleStep);
        QFETCH(QList<double>, steps);
        Form1 form;
        form.controls().Check5->setChecked(band);
        form.controls().Check3->setChecked(nonClearSteps > 0);
        const FigureState& s = form.state();
        PointerRouting& r = form.pointerRouting();
        const QPointF start = target == DragP   ? QPointF(s.px, s.py)
                              : target == DragA ? pointA(form)
                              : target == DragB ? pointB(form)
                                                : QPointF(s.handleX, s.handleY);
        r.pointerDown(left, float(start.x()), float(start.y()));
        QCOMPARE(int(s.dragTarget), target);
        auto reference = std::make_unique<Raster>();
        paintMarks(*reference, s, band); // the picture the drag starts from
        Raster& raster = form.controls().gamen->raster();
        for (qsizetype i = 0; i < steps.size(); ++i) {
            if (i == nonClearSteps)
                form.controls().Check3->setChecked(false);
            if (i == bandToggleStep || i == bandToggleStep + 1) {
                band = !band;
                form.controls().Check5->setChecked(band); // clears and paints the marks
                reference = std::make_unique<Raster>();
                paintMarks(*reference, s, band);
                QCOMPARE(raster.image(), reference->image());
            }
            const QPointF p = stepTarget(target, steps[i]);
            r.pointerMove(float(p.x()), float(p.y()));
            if (i >= nonClearSteps || target == DragHandle)
                reference = std::make_unique<Raster>();
            paintMarks(*reference, s, band);
            QVERIFY2(raster.image() == reference->image(),
                     qPrintable(QStringLiteral("step %1").arg(i)));
        }
    }

    // The window repaints only what each step changed, and unchanged objects from the
    // pixels they painted before; what it shows must be the image with every object
    // painted afresh over it.
    void repaintedScreenMatchesAFullRepaint()
    {
        Form1 form;
        form.controls().Check5->setChecked(true);
        form.controls().Check4->setChecked(true);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Canvas* canvas = form.controls().gamen;
        const FigureState& s = form.state();
        PointerRouting& r = form.pointerRouting();
        const auto onScreen = [&] {
            waitForCanvasRepaint(*canvas);
            return form.screen()
                ->grabWindow(form.winId())
                .toImage()
                .copy(QRect(canvas->pos(), canvas->size()))
                .convertToFormat(QImage::Format_RGB32);
        };
        const auto fullRepaint = [&] {
            QImage image(canvas->size(), QImage::Format_RGB32);
            QPainter painter(&image);
            painter.drawImage(0, 0, canvas->raster().image());
            for (const auto& object : canvas->objects())
                if (object->visible())
                    object->paint(painter);
            return image;
        };
        r.pointerDown(left, float(s.px), float(s.py));
        for (double a = 100; a < 460; a += 23) {
            const QPointF p = pointerAt(std::fmod(a, 360) + 0.5);
            r.pointerMove(float(p.x()), float(p.y()));
            QCOMPARE(onScreen(), fullRepaint());
        }
        r.pointerUp(0, 0);
        r.pointerDown(left, float(s.handleX), float(s.handleY));
        for (const float x : {600.0f, 520.0f, 699.0f}) {
            r.pointerMove(x, 0);
            QCOMPARE(onScreen(), fullRepaint());
        }
    }

    // Moves that come faster than the screen's frames are painted once a frame, the first
    // at once and the others at the frame's end, and the screen then shows the last.
    void movesWithinAFrameArePaintedOnce()
    {
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Canvas* canvas = form.controls().gamen;
        waitForCanvasRepaint(*canvas);
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                paints += event->type() == QEvent::Paint;
                return false;
            }
        } counter;
        canvas->installEventFilter(&counter);
        const FigureState& s = form.state();
        PointerRouting& r = form.pointerRouting();
        r.pointerDown(left, float(s.px), float(s.py));
        QElapsedTimer burst;
        burst.start();
        for (int i = 1; i <= 8; ++i) {
            const QPointF p = pointerAt(110 + 6 * i);
            r.pointerMove(float(p.x()), float(p.y()));
            QCoreApplication::processEvents();
        }
        const qint64 took = burst.elapsed();
        waitForCanvasRepaint(*canvas);
        r.pointerUp(0, 0);
        QVERIFY(counter.paints >= 1);
        // A slow machine may spread the moves over more than one frame.
        QVERIFY2(
            counter.paints <= 2 + took / 16,
            qPrintable(
                QStringLiteral("%1 paints for 8 moves in %2 ms").arg(counter.paints).arg(took)));
        const QImage shown = form.screen()
                                 ->grabWindow(form.winId())
                                 .toImage()
                                 .copy(QRect(canvas->pos(), canvas->size()))
                                 .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.pixel(insideAngleAtP(s)), paletteRgb(Red));
    }

    void rightPressDuringDragKeepsTheDragUntilARelease()
    {
        Form1 form;
        const FigureState& s = form.state();
        PointerRouting& r = form.pointerRouting();
        Raster& raster = form.controls().gamen->raster();
        r.pointerDown(left, float(s.px), float(s.py));
        r.pointerMove(float(pointerAt(150).x()), float(pointerAt(150).y()));
        raster.setDrawWidth(4);
        raster.line(10, 620, 200, 620, Blue); // something a clear removes
        r.pointerDown(right, 10, 10);
        QCOMPARE(pixel(form, 100, 620), paletteRgb(White));
        QCOMPARE(int(s.dragTarget), 1);
        r.pointerMove(float(pointerAt(160).x()), float(pointerAt(160).y()));
        const double dragged = s.angleP;
        QVERIFY(dragged > 160);
        r.pointerUp(10, 10); // the right button's release ends the drag
        QCOMPARE(int(s.dragTarget), 0);
        r.pointerMove(float(pointerAt(170).x()), float(pointerAt(170).y()));
        QCOMPARE(s.angleP, dragged);
    }

    void lastPositionAndCursor()
    {
        Form1 form;
        FigureState& s = form.state();
        PointerRouting& r = form.pointerRouting();
        const FigureState before = s;
        r.pointerDown(middle, 12.5f, 30);
        QCOMPARE(s.lastX, 12.5);
        QCOMPARE(s.lastY, 30.0);
        QCOMPARE(s.dragTarget, before.dragTarget);
        r.pointerMove(100, 200); // no button held
        QCOMPARE(s.lastX, 100.0);
        QCOMPARE(form.objects().Shape1->left(), 100 - 57 / 2.0f);
        QCOMPARE(form.objects().Shape1->top(), 200 - 41 / 2.0f);
        r.pointerUp(300, 300);
        QCOMPARE(s.lastX, 100.0); // a release never records the position
        QCOMPARE(s.angleP, before.angleP);
    }

    void pressAndReleaseWithoutMoveChangesNothing()
    {
        Form1 form;
        const FigureState& s = form.state();
        const QImage image = form.controls().gamen->raster().image().copy();
        const double px = s.px, angleP = s.angleP;
        drag(form, {s.px, s.py}, {});
        QCOMPARE(s.px, px);
        QCOMPARE(s.angleP, angleP);
        QCOMPARE(form.controls().gamen->raster().image(), image);
    }

    void farOutsideAndOnO()
    {
        Form1 form;
        const FigureState& s = form.state();
        drag(form, {s.px, s.py}, {QPointF(1e6, -1e6), QPointF(425, 325), QPointF(-1e6, 1e6)});
        QVERIFY(s.angleP >= 0 && s.angleP < 360);
        QVERIFY(std::isfinite(s.px) && std::isfinite(s.py));
    }

    // A finger drags P exactly as the mouse's left button does, and a second finger put
    // down and lifted meanwhile changes nothing. Then a second drag, by the same pointer,
    // must move P again: the first left nothing held. The paths end where P's angle is a
    // whole number: 180, then 0.
    void fingerDragsAsTheMouseDoes_data()
    {
        QTest::addColumn<SecondFinger>("second");
        QTest::newRow("one finger") << SecondFinger{};
        QTest::newRow("a second finger on the canvas for two moves")
            << SecondFinger{2, 4, QPoint(700, 600)};
        QTest::newRow("a second finger on A") << SecondFinger{1, 3, QPoint(233, 485)};
        QTest::newRow("a second finger on P's way") << SecondFinger{1, 2, QPoint(150, 330)};
        QTest::newRow("a second finger lifted after the first")
            << SecondFinger{3, -1, QPoint(600, 100)};
    }
    void fingerDragsAsTheMouseDoes()
    {
        QFETCH(SecondFinger, second);
        const QList<QPoint> first = {{340, 90}, {300, 100}, {200, 200}, {-40, 300}, {100, 325}};
        const QList<QPoint> next = {{180, 325}, {300, 610}, {700, 500}, {750, 325}};
        std::array<Outcome, 2> byMouse, byFinger;
        for (const bool finger : {false, true}) {
            Form1 form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            Canvas* canvas = form.controls().gamen;
            gesture(canvas, finger, first, finger ? second : SecondFinger{});
            (finger ? byFinger : byMouse)[0] = outcome(form);
            gesture(canvas, finger, next);
            (finger ? byFinger : byMouse)[1] = outcome(form);
        }
        QCOMPARE(byMouse[0].angleP, 180.0);
        QVERIFY(byMouse[0].description.contains(QStringLiteral("点 P 180 度")));
        QCOMPARE(byMouse[1].angleP, 0.0);
        QCOMPARE(byMouse[1].central, QStringLiteral("100"));
        for (size_t i = 0; i < 2; ++i) {
            QCOMPARE(byFinger[i].angleP, byMouse[i].angleP);
            QCOMPARE(byFinger[i].px, byMouse[i].px);
            QCOMPARE(byFinger[i].py, byMouse[i].py);
            QCOMPARE(byFinger[i].dragTarget, 0);
            QCOMPARE(byFinger[i].central, byMouse[i].central);
            QCOMPARE(byFinger[i].inscribed, byMouse[i].inscribed);
            QCOMPARE(byFinger[i].description, byMouse[i].description);
            QCOMPARE(byFinger[i].image, byMouse[i].image);
        }
    }

    void realPointerEvents()
    {
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Canvas* canvas = form.controls().gamen;
        const FigureState& s = form.state();
        const QPoint onP(int(s.px), int(s.py));
        QTest::mousePress(canvas, Qt::LeftButton, {}, onP);
        QCOMPARE(int(s.dragTarget), 1);
        QTest::mouseMove(canvas, QPoint(100, 325));
        QCOMPARE(s.angleP, 180.0);
        QTest::mouseMove(canvas, QPoint(-40, 300)); // outside the canvas, still dragging
        QVERIFY(s.angleP < 180);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(-40, 325));
        QCOMPARE(int(s.dragTarget), 0);
        QCOMPARE(s.lastX, -40.0);
        // The release tells a screen reader where the drag left P: 176.9 degrees.
        const QString description = canvas->accessibleDescription();
        QVERIFY2(description.contains(QStringLiteral("点 P 177 度")), qPrintable(description));
        // The repainted widget shows the new mark at P.
        QCoreApplication::processEvents();
        const QImage shot = canvas->grab().toImage();
        const QPoint inside = insideAngleAtP(s);
        QCOMPARE(shot.pixel(inside), paletteRgb(Red));
    }
};

QTEST_MAIN(tst_drag)
#include "tst_drag.moc"
