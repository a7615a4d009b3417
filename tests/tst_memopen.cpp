#include "AngleMarks.h"
#include "Canvas.h"
#include "FigureObjects.h"
#include "Form1.h"
#include "MemoPen.h"
#include "Palette.h"
#include "PointerRouting.h"
#include "ToolGestures.h"
#include "WindowOps.h"

#include <QCheckBox>
#include <QPointingDevice>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>

namespace
{

const QRgb black = paletteRgb(Black);
const QRgb white = paletteRgb(White);

// Makes the whole persistent image black without touching the draw width, so that white
// eraser strokes show. The angle marks go first: they would hold back the fill.
void blacken(Raster& raster)
{
    raster.clear();
    raster.setFillStyle(Raster::FillStyle::Solid);
    raster.setFillColor(Black);
    raster.floodFill(0, 0, Red);
    raster.setFillStyle(Raster::FillStyle::Transparent);
}

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 == 0 ? 0 : std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// The pixels of colour in one column, as the first row and the number of rows, which
// must be one unbroken run.
struct Run {
    int first = -1;
    int length = 0;
    bool broken = false;
};
Run columnRun(const QImage& image, int x, int y0, int y1, QRgb color)
{
    Run run;
    for (int y = y0; y <= y1; ++y) {
        if (image.pixel(x, y) != color)
            continue;
        if (run.first < 0)
            run.first = y;
        else if (run.first + run.length != y)
            run.broken = true;
        ++run.length;
    }
    return run;
}

// The bounding box of the pixels of colour within area.
QRect extent(const QImage& image, const QRect& area, QRgb color)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == color)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class tst_memopen : public QObject
{
    Q_OBJECT
private slots:
    void firstMemoGivesTheRedThinPen()
    {
        Form1 form;
        Controls& c = form.controls();
        FigureState& s = form.state();
        QCOMPARE(c.gamen->raster().drawWidth(), 1); // as the angle marks left it
        QTest::mouseClick(c.Command3, Qt::LeftButton);
        QCOMPARE(s.memoMode, Flag{1});
        QCOMPARE(s.lineMode, Flag{0});
        QCOMPARE(s.penDown, Flag{0});
        QCOMPARE(s.memoColor, Integer{Red});
        QCOMPARE(c.gamen->raster().drawWidth(), 3);
        QVERIFY(!form.objects().Shape1->visible());
        QVERIFY(captionBold(c.Command3));
        QVERIFY(!captionBold(c.Command5));
        QVERIFY(c.Option1[0]->isChecked());
        QVERIFY(!c.Option2[0]->isChecked());
        for (QRadioButton* pen : c.Option1)
            QVERIFY(pen->isEnabled());
        for (QRadioButton* colour : c.Option2)
            QVERIFY(!colour->isEnabled());
    }

    void penPaintsItsColourAndWidth_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("color");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("eraser");
        QTest::addColumn<int>("after"); // the pen chosen before it, or -1
        QTest::newRow("thin red") << 0 << int(Red) << 3 << false << -1;
        QTest::newRow("thin green") << 1 << int(Green) << 3 << false << -1;
        QTest::newRow("thin blue") << 2 << int(Blue) << 3 << false << -1;
        QTest::newRow("thin eraser") << 3 << int(White) << 15 << true << -1;
        QTest::newRow("thick red") << 4 << int(Red) << 6 << false << -1;
        QTest::newRow("thick green") << 5 << int(Green) << 6 << false << -1;
        QTest::newRow("thick blue") << 6 << int(Blue) << 6 << false << -1;
        QTest::newRow("thick eraser") << 7 << int(White) << 20 << true << -1;
        // The eraser's cursor goes with the eraser, and comes with the other one.
        QTest::newRow("thin red after the thin eraser") << 0 << int(Red) << 3 << false << 3;
        QTest::newRow("thick green after the thick eraser") << 5 << int(Green) << 6 << false << 7;
        QTest::newRow("thick eraser after the thin one") << 7 << int(White) << 20 << true << 3;
    }
    void penPaintsItsColourAndWidth()
    {
        QFETCH(int, index);
        QFETCH(int, color);
        QFETCH(int, width);
        QFETCH(bool, eraser);
        QFETCH(int, after);
        Form1 form;
        Controls& c = form.controls();
        FigureState& s = form.state();
        ShapeObject& cursor = *form.objects().Shape1;
        Raster& raster = c.gamen->raster();
        blacken(raster);
        QTest::mouseClick(c.Command3, Qt::LeftButton);
        if (after >= 0)
            c.Option1[after]->click();
        c.Option1[index]->click();
        QCOMPARE(s.memoColor, Integer(color));
        QCOMPARE(raster.drawWidth(), width);
        QCOMPARE(cursor.visible(), eraser);

        // Left of the canvas's figure, where no figure object lies over the stroke.
        memoStroke(form, {{30, 590}, {150, 590}});
        const QImage shot = renderCanvas(form);
        const QRgb rgb = paletteRgb(color);
        const Run across = columnRun(shot, 90, 550, 629, rgb);
        QVERIFY(!across.broken);
        QCOMPARE(across.length, width);
        QVERIFY(std::abs(across.first + width / 2 - 590) <= 1);
        for (int y = 550; y < 630; ++y) // exact colours, no blends
            QVERIFY(shot.pixel(90, y) == rgb || shot.pixel(90, y) == black);
        // The stroke runs from the press to the move, with round ends.
        QCOMPARE(shot.pixel(30, 590), rgb);
        QCOMPARE(shot.pixel(150, 590), rgb);
        QCOMPARE(shot.pixel(30 - width / 2 - 2, 590), black);
        QCOMPARE(shot.pixel(150 + width / 2 + 2, 590), black);

        if (eraser) {
            // Both erasers show the same 15-pixel circle, whatever width they paint.
            QCOMPARE(cursor.width(), 15.0f);
            QCOMPARE(cursor.height(), 41.0f);
            raster.clear();
            form.pointerRouting().pointerMove(90, 500); // centres the cursor on the pointer
            const QRect circle = extent(renderCanvas(form), QRect(0, 440, 170, 120), black);
            QCOMPARE(circle.size(), QSize(15, 15));
            QVERIFY(circle.contains(90, 500));
        }
    }

    void pressAndReleaseWithoutMovePaintsNothing()
    {
        Form1 form;
        FigureState& s = form.state();
        PointerRouting& routing = form.pointerRouting();
        form.memoPen().toggleMemoMode();
        const QImage before = form.controls().gamen->raster().image().copy();
        routing.pointerDown(Canvas::LeftButton, 100, 590);
        QCOMPARE(s.penDown, Flag{1});
        routing.pointerUp(100, 590);
        QCOMPARE(s.penDown, Flag{0});
        QCOMPARE(form.controls().gamen->raster().image(), before);
    }

    // The segments of a fast stroke meet with no gap and no spur: every pixel well inside
    // the pen's width around the chain is painted, none well outside it. Sharp turns and a
    // reversal are where flat segment ends would leave notches.
    void fastStrokeHasNoGaps_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("width");
        QTest::newRow("thin pen, 3") << 0 << 3;
        QTest::newRow("thick pen, 6") << 4 << 6;
        QTest::newRow("thin eraser, 15") << 3 << 15;
        QTest::newRow("thick eraser, 20") << 7 << 20;
    }
    void fastStrokeHasNoGaps()
    {
        QFETCH(int, index);
        QFETCH(int, width);
        Form1 form;
        Raster& raster = form.controls().gamen->raster();
        blacken(raster);
        form.memoPen().toggleMemoMode();
        form.controls().Option1[index]->click();
        QCOMPARE(raster.drawWidth(), width);
        const std::vector<QPointF> chain = {{60, 60},   {400, 90},  {80, 140},  {420, 260},
                                            {90, 250},  {90, 420},  {430, 430}, {180, 431},
                                            {700, 600}, {820, 120}, {700, 590}};
        memoStroke(form, chain);
        const QImage& image = raster.image();
        const QRgb ink = paletteRgb(form.state().memoColor);
        const double half = width / 2.0;
        int checked = 0;
        for (int y = 30; y < 630; ++y) {
            for (int x = 30; x < 860; ++x) {
                const QPointF centre(x + 0.5, y + 0.5);
                double d = 1e9;
                for (size_t i = 1; i < chain.size(); ++i)
                    d = std::min(d, distanceToSegment(centre, chain[i - 1], chain[i]));
                const bool painted = image.pixel(x, y) == ink;
                if (d <= half - 0.75) {
                    ++checked;
                    if (!painted)
                        QFAIL(qPrintable(QStringLiteral("gap at (%1, %2)").arg(x).arg(y)));
                } else if (d >= half + 0.75 && painted) {
                    QFAIL(qPrintable(QStringLiteral("spur at (%1, %2)").arg(x).arg(y)));
                }
            }
        }
        QVERIFY(checked > 1000);
    }

    void pressedPenStaysAcrossModeButtonWhileSelected()
    {
        // Switching memo off and on with Option1(0) still selected raises no pen click:
        // the width the marks left (1) stays, and clicking the selected pen changes nothing.
        Form1 form;
        Controls& c = form.controls();
        FigureState& s = form.state();
        Raster& raster = c.gamen->raster();
        QTest::mouseClick(c.Command3, Qt::LeftButton);
        QCOMPARE(raster.drawWidth(), 3);
        form.angleMarks().drawAngleMarks(); // leaves the width at 1
        QTest::mouseClick(c.Command3, Qt::LeftButton);
        QTest::mouseClick(c.Command3, Qt::LeftButton);
        QVERIFY(c.Option1[0]->isChecked());
        c.Option1[0]->click();
        QCOMPARE(raster.drawWidth(), 1);
        QCOMPARE(s.memoColor, Integer{Red});
        memoStroke(form, {{30, 590}, {150, 590}});
        const Run across = columnRun(renderCanvas(form), 90, 550, 629, paletteRgb(Red));
        QCOMPARE(across.length, 1);
        // Choosing a pen again restores its width.
        c.Option1[1]->click();
        c.Option1[0]->click();
        QCOMPARE(raster.drawWidth(), 3);
    }

    // Real pointer events on the shown canvas. A right press wipes the strokes and repaints
    // the marks, which leave the draw width at 1, without lifting the pen; the release of
    // the right button then lifts it although the left one is still held.
    void rightButtonDuringAStroke()
    {
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Controls& c = form.controls();
        Canvas* canvas = c.gamen;
        const FigureState& s = form.state();
        const QImage marks = canvas->raster().image().copy();
        QTest::mouseClick(c.Command3, Qt::LeftButton);
        c.Option1[4]->click(); // thick red
        const QRgb red = paletteRgb(Red);

        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(30, 590));
        QCOMPARE(canvas->raster().image(), marks); // the press paints nothing
        QTest::mouseMove(canvas, QPoint(150, 590));
        QCOMPARE(columnRun(canvas->raster().image(), 90, 550, 629, red).length, 6);

        QTest::mousePress(canvas, Qt::RightButton, {}, QPoint(150, 590));
        QCOMPARE(canvas->raster().image(), marks);
        QCOMPARE(s.penDown, Flag{1});
        QCOMPARE(canvas->raster().drawWidth(), 1);
        QVERIFY(c.Option1[4]->isChecked()); // the button still shows the thick pen
        QTest::mouseMove(canvas, QPoint(150, 540), -1);
        int across = 0;
        for (int x = 140; x < 160; ++x)
            across += canvas->raster().image().pixel(x, 565) == red;
        QCOMPARE(across, 1);

        QTest::mouseRelease(canvas, Qt::RightButton, {}, QPoint(150, 540));
        QCOMPARE(s.penDown, Flag{0});
        QTest::mouseMove(canvas, QPoint(30, 540), -1);
        QCOMPARE(canvas->raster().image().pixel(90, 540), paletteRgb(White));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(30, 540));
        QCOMPARE(s.penDown, Flag{0});
        QCOMPARE(s.lastX, 30.0);
    }

    // A finger draws the stroke the mouse's left button draws, pixel for pixel, and a second
    // finger tapped meanwhile draws nothing.
    void fingerDrawsAsTheMouseDoes_data()
    {
        QTest::addColumn<bool>("secondFinger");
        QTest::newRow("one finger") << false;
        QTest::newRow("a second finger tapped during the stroke") << true;
    }
    void fingerDrawsAsTheMouseDoes()
    {
        QFETCH(bool, secondFinger);
        static QPointingDevice* const touchScreen =
            QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
        const QList<QPoint> path = {{30, 590}, {150, 590}, {150, 540}, {-20, 500}, {60, 620}};
        std::array<QImage, 2> drawn; // by the mouse, by a finger
        for (const bool finger : {false, true}) {
            Form1 form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            Canvas* canvas = form.controls().gamen;
            QTest::mouseClick(form.controls().Command3, Qt::LeftButton);
            form.controls().Option1[4]->click(); // thick red
            if (!finger) {
                QTest::mousePress(canvas, Qt::LeftButton, {}, path.front());
                for (qsizetype i = 1; i < path.size(); ++i)
                    QTest::mouseMove(canvas, path[i]);
                QTest::mouseRelease(canvas, Qt::LeftButton, {}, path.back());
            } else {
                auto touch = QTest::touchEvent(canvas, touchScreen, false);
                touch.press(0, path.front(), canvas).commit();
                for (qsizetype i = 1; i < path.size(); ++i) {
                    if (secondFinger && i == 2)
                        touch.stationary(0).press(1, QPoint(400, 600), canvas).commit();
                    touch.move(0, path[i], canvas);
                    if (secondFinger && i == 2)
                        touch.stationary(1);
                    touch.commit();
                    if (secondFinger && i == 2)
                        touch.stationary(0).release(1, QPoint(400, 600), canvas).commit();
                }
                touch.release(0, path.back(), canvas).commit();
            }
            QCOMPARE(form.state().penDown, Flag{0});
            drawn[finger] = canvas->raster().image().copy();
        }
        QCOMPARE(columnRun(drawn[0], 90, 550, 629, paletteRgb(Red)).length, 6);
        QCOMPARE(drawn[0].pixel(400, 600), white);
        QCOMPARE(drawn[1], drawn[0]);
    }

    void memoOffDisablesEveryOption()
    {
        Form1 form;
        Controls& c = form.controls();
        FigureState& s = form.state();
        QTest::mouseClick(c.Command3, Qt::LeftButton);
        c.Option1[3]->click();
        QVERIFY(form.objects().Shape1->visible());
        s.lineMode = 1; // stale: cleared by either direction of the button
        QTest::mouseClick(c.Command3, Qt::LeftButton);
        QCOMPARE(s.memoMode, Flag{0});
        QCOMPARE(s.lineMode, Flag{0});
        QVERIFY(!captionBold(c.Command3));
        QVERIFY(!form.objects().Shape1->visible());
        QVERIFY(c.Option1[3]->isChecked()); // the selection stays
        for (QRadioButton* pen : c.Option1)
            QVERIFY(!pen->isEnabled());
        for (QRadioButton* colour : c.Option2)
            QVERIFY(!colour->isEnabled());
        // A disabled pen takes no click.
        QTest::mouseClick(c.Option1[5], Qt::LeftButton);
        QVERIFY(c.Option1[3]->isChecked());
        QCOMPARE(s.memoColor, Integer{White});
    }
};

QTEST_MAIN(tst_memopen)
#include "tst_memopen.moc"
