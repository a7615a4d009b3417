/*
 * Drives a real Form1 through its buttons, check boxes and pointer routing, then checks the
 * drawing aids: traces, read-out boxes, arc band, auxiliary line and grid. Each test builds its
 * own Form1, so it starts from the start-up figure and shares nothing with the next. Expected
 * values come from three places: the figure state, the canvas objects, and pixels of the raster or
 * of a rendered canvas. The fixed pixel positions hold for the start-up figure, with O at (425,
 * 325) and radius 250.
 */
#include "Canvas.h"
#include "FigureLayout.h"
#include "Form1.h"
#include "Palette.h"
#include "PointerRouting.h"
#include "ToolGestures.h"
#include "Traces.h"
#include "WindowOps.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace
{

// Which trace numbers are in sight: a trace shows when its digit lies on the canvas.
QString tracesInSight(Form1& form)
{
    // Slot k owns the mark Label3[k], the digit Label3[k + 5] and the lines Line5[2k] and Line5[2k
    // + 1].
    QString shown;
    const CanvasObjects& o = form.objects();
    for (size_t k = 0; k < 5; ++k) {
        // The parking places 1000, 1100 and 1200 lie beyond 878, so one comparison recognises a
        // trace parked by an erase or by a layout.
        const bool digit = o.Label3[k + 5]->left() < 878;
        const bool mark = o.Label3[k]->left() < 878;
        // The first line is tested at its P end and the second at its B end.
        const bool lines = o.Line5[2 * k]->x1() < 878 && o.Line5[2 * k + 1]->x2() < 878;
        // Returning this text in place of digits makes the caller's QCOMPARE fail and name the
        // trace.
        if (digit != mark || mark != lines)
            return QStringLiteral("trace %1 shown only in part").arg(k + 1);
        if (digit)
            shown += o.Label3[k + 5]->caption();
    }
    return shown;
}

// Needs figure mode, and an x between 75 and 275 pixels right of O; outside that band the move is
// ignored. An x of 600 gives a radius of 600 - 425 = 175 and a new layout.
void changeRadius(Form1& form, float x)
{
    PointerRouting& r = form.pointerRouting();
    // The press lands exactly on the handle's corner, and the handle wins where hit boxes overlap.
    // The moves can pass 0 for y because a handle drag uses only x.
    r.pointerDown(Canvas::LeftButton, float(form.state().handleX), form.state().handleY);
    r.pointerMove(x, 0);
    r.pointerUp(x, 0);
}

// Reads the persistent image, which holds marks and strokes but not the line and label objects
// shown above it.
QRgb pixel(Form1& form, int x, int y)
{
    return form.controls().gamen->raster().image().pixel(x, y);
}

} // namespace

class tst_aids : public QObject
{
    Q_OBJECT
private slots:
    // Presses: L leaves a trace, E erases one, R changes the radius.
    void traceSequences_data()
    {
        QTest::addColumn<QString>("presses");
        QTest::addColumn<QString>("inSight");
        QTest::addColumn<int>("count");
        // The sixth press finds the five slots taken and changes nothing.
        QTest::newRow("six leave five") << "LLLLLL"
                                        << "12345" << 5;
        QTest::newRow("erase with none") << "E"
                                         << "" << 0;
        QTest::newRow("newest first") << "LLLE"
                                      << "12" << 2;
        QTest::newRow("a removed slot is taken again") << "LLLEL"
                                                       << "123" << 3;
        // The layout parks the three traces but leaves traceCount at 3, so the next trace takes
        // slot 4 and is the only one in sight.
        QTest::newRow("radius change parks all, numbering goes on") << "LLLRL"
                                                                    << "4" << 4;
        // The count goes 3, 4 after the new trace, then 3 and 2. The second erase takes a trace
        // that was already parked, so nothing visible changes.
        QTest::newRow("after a radius change, erasing parked ones") << "LLLRLEE"
                                                                    << "" << 2;
        QTest::newRow("five parked: nothing until one is erased") << "LLLLLRL"
                                                                  << "" << 5;
        // The erase lowers the count from 5 to 4, which frees slot 5 for the last press.
        QTest::newRow("five parked, erase, leave") << "LLLLLREL"
                                                   << "5" << 5;
    }
    void traceSequences()
    {
        QFETCH(QString, presses);
        QFETCH(QString, inSight);
        QFETCH(int, count);
        Form1 form;
        for (const QChar press : presses) {
            if (press == QLatin1Char('L'))
                form.controls().Command7[0]->click();
            else if (press == QLatin1Char('E'))
                form.controls().Command7[1]->click();
            else
                changeRadius(form, 600);
        }
        QCOMPARE(tracesInSight(form), inSight);
        QCOMPARE(int(form.state().traceCount), count);
    }

    void tracePlaces()
    {
        Form1 form;
        const FigureState& s = form.state();
        form.traces().leaveTrace();
        const CanvasObjects& o = form.objects();
        QCOMPARE(QString::number(o.Label3[0]->left(), 'f', 2), QStringLiteral("321.92"));
        QCOMPARE(QString::number(o.Label3[0]->top(), 'f', 2), QStringLiteral("59.01"));
        // The digit sits 16 pixels right of and below its mark: 321.92 + 16 and 59.01 + 16.
        QCOMPARE(QString::number(o.Label3[5]->left(), 'f', 2), QStringLiteral("337.92"));
        QCOMPARE(QString::number(o.Label3[5]->top(), 'f', 2), QStringLiteral("75.01"));
        // The state holds doubles and the lines hold floats, so the cast is needed for an exact
        // comparison.
        QCOMPARE(o.Line5[0]->x1(), float(s.px));
        QCOMPARE(o.Line5[0]->y2(), float(s.ay));
        QCOMPARE(o.Line5[1]->x2(), float(s.bx));
        QCOMPARE(o.Label3[0]->caption(), QStringLiteral("Ｐ"));
        QCOMPARE(o.Label3[5]->caption(), QStringLiteral("1"));

        // With P at 90 degrees the mark is not straight above O: 3.14 for pi.
        form.state().angleP = 90;
        // Writing angleP moves nothing by itself; the layout recomputes P and the objects from it.
        form.layout().layoutFigure();
        // Without this the next trace would take slot 2, and Label3[0] would still be parked by
        // the layout.
        form.state().traceCount = 0;
        form.traces().leaveTrace();
        // 90 degrees become 1.57 radians, whose cosine is about 0.0008. At 250 + 17 = 267 pixels
        // from O that shifts the label by 0.21, hence 413.21 and not 413.00.
        QCOMPARE(QString::number(o.Label3[0]->left(), 'f', 2), QStringLiteral("413.21"));

        // Erasing parks at 1100; the y coordinates stay.
        form.traces().eraseTrace();
        QCOMPARE(o.Label3[0]->left(), 1100.0f);
        QCOMPARE(o.Line5[1]->x1(), 1100.0f);
        QCOMPARE(o.Line5[1]->y2(), float(s.by));
    }

    void tracesStayWhileTheFigureMoves()
    {
        Form1 form;
        form.traces().leaveTrace();
        const float x1 = form.objects().Line5[0]->x1();
        PointerRouting& r = form.pointerRouting();
        r.pointerDown(Canvas::LeftButton, float(form.state().px), float(form.state().py));
        // Only the direction from O counts: (100, 325) lies straight to its left, so P slides to
        // the left end of the circle. A point drag runs no layout, so the trace is not parked.
        r.pointerMove(100, 325);
        r.pointerUp(100, 325);
        // A right press clears the raster, but the trace consists of canvas objects and must
        // survive it.
        r.pointerDown(Canvas::RightButton, 5, 5);
        QCOMPARE(form.objects().Line5[0]->x1(), x1);
        QCOMPARE(tracesInSight(form), QStringLiteral("1"));
    }

    void readoutBoxes()
    {
        Form1 form;
        // isVisible() is true only inside a shown window, so the form has to be exposed first.
        // isHidden() reports the widget's own flag.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Controls& c = form.controls();
        QVERIFY(!c.Label5[0]->isVisible()); // hidden at start-up
        c.Check2[0]->setChecked(true);
        QVERIFY(c.Label5[0]->isVisible());
        QVERIFY(c.Label6[0]->isVisible());
        // The other read-out stays hidden, its degree sign with it.
        QVERIFY(c.Label5[1]->isHidden());
        QVERIFY(c.Label6[1]->isHidden());
        QCOMPARE(c.Label5[0]->text(), QStringLiteral("100"));
        c.Check2[1]->setChecked(true);
        QCOMPARE(c.Label5[1]->text(), QStringLiteral("50"));
        QVERIFY(!c.Label6[1]->isHidden());
        QVERIFY(c.Label5[1]->isVisible());
        c.Check2[0]->setChecked(false);
        QVERIFY(c.Label5[0]->isHidden());
        QVERIFY(c.Label6[0]->isHidden());
        // Unticking one read-out leaves the other shown.
        QVERIFY(c.Label5[1]->isVisible());
        QVERIFY(c.Label6[1]->isVisible());
    }

    // Ticking a read-out box paints the marks again over the canvas as it stands: where a
    // memo stroke crosses a mark, the mark's white edges are drawn over it, and so is its
    // fill where the stroke lies on the fill's seed; every other pixel stays.
    void tickingAReadoutPaintsWithoutClearing_data()
    {
        QTest::addColumn<int>("box");          // Check2(box)
        QTest::addColumn<QPolygonF>("stroke"); // a thin green memo stroke
        QTest::addColumn<QPoint>("mark");      // the centre of the mark it crosses
        QTest::addColumn<QPoint>("repainted"); // a pixel of the stroke the tick paints over
        QTest::addColumn<int>("colour");       // in this colour
        // Lies outside the image, so the pixel checks are skipped, and is so far away that the
        // whole image counts as beyond the mark.
        const QPoint none(-1000, -1000);
        QTest::newRow("a stroke away from the marks")
            << 1 << QPolygonF({{30, 590}, {300, 590}}) << none << none << int(White);
        // The mark's radius is 30, so its lower edge crosses the stroke at y = 325 + 30 = 355.
        QTest::newRow("a stroke across the edge of the mark at O")
            << 1 << QPolygonF({{425, 340}, {425, 420}}) << QPoint(425, 325) << QPoint(425, 355)
            << int(White);
        QTest::newRow("a stroke over the seed of the mark at P, the other box")
            << 0 << QPolygonF({{343, 100}, {343, 170}}) << QPoint(340, 90) << QPoint(343, 110)
            << int(Red);
    }
    void tickingAReadoutPaintsWithoutClearing()
    {
        QFETCH(int, box);
        QFETCH(QPolygonF, stroke);
        QFETCH(QPoint, mark);
        QFETCH(QPoint, repainted);
        QFETCH(int, colour);
        Form1 form;
        Controls& c = form.controls();
        Raster& raster = c.gamen->raster();
        // Memo mode must be on before the stroke, since the routing hands a press to the memo pen
        // only then.
        c.Command3->click();
        c.Option1[1]->click();
        memoStroke(form, {stroke.begin(), stroke.end()});
        // Taken after the stroke and before the tick, so a difference between the images is the
        // tick's doing.
        const QImage before = raster.image().copy();
        c.Check2[box]->setChecked(true);
        const QImage after = raster.image().copy();
        if (before.rect().contains(repainted)) {
            // Shows that the stroke really covered this pixel; otherwise the colour after the tick
            // would prove nothing.
            QCOMPARE(before.pixel(repainted), paletteRgb(Green));
            QCOMPARE(after.pixel(repainted), paletteRgb(colour));
        }
        // Beyond the mark's circle of radius 30 nothing changed.
        int changed = 0;
        // The limit of 32 leaves two pixels of slack for the width of the edge drawn at radius 30.
        // Each differing pixel adds 1.
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                changed += std::hypot(x - mark.x(), y - mark.y()) > 32 &&
                           after.pixel(x, y) != before.pixel(x, y);
        QVERIFY2(changed == 0,
                 qPrintable(QStringLiteral("%1 pixels changed away from the mark").arg(changed)));
        c.Check2[box]->setChecked(false);
        QCOMPARE(raster.image(), after); // unticking paints nothing
    }

    void arcBandBoxClearsAndRepaints()
    {
        Form1 form;
        Raster& raster = form.controls().gamen->raster();
        raster.setDrawWidth(4);
        raster.line(20, 610, 300, 610, Green); // as a memo stroke would be
        form.controls().Check5->setChecked(true);
        QCOMPARE(pixel(form, 100, 610), paletteRgb(White));
        // About 245 pixels from O, just inside the circle, where the band is painted.
        QCOMPARE(pixel(form, 341, 555), paletteRgb(Red));
        // The tick wiped the first line, so a second one is needed to show that unticking clears
        // as well.
        raster.line(20, 610, 300, 610, Green);
        form.controls().Check5->setChecked(false);
        QCOMPARE(pixel(form, 100, 610), paletteRgb(White));
        QCOMPARE(pixel(form, 341, 555), paletteRgb(White));
        // Ten pixels below O, inside its mark: the marks are painted again after the clearing.
        QCOMPARE(pixel(form, 425, 335), paletteRgb(Blue));
    }

    void auxiliaryLineFollowsPWhileHidden()
    {
        Form1 form;
        PointerRouting& r = form.pointerRouting();
        const FigureState& s = form.state();
        r.pointerDown(Canvas::LeftButton, float(s.px), float(s.py));
        r.pointerMove(100, 325);
        r.pointerUp(100, 325);
        form.controls().Check4->setChecked(true);
        const CanvasObjects& o = form.objects();
        QVERIFY(o.Line1[2]->visible());
        QVERIFY(o.Label2[4]->visible());
        QCOMPARE(o.Line1[2]->x1(), float(s.px));
        // P now stands near x = 175, so C is near 675. Before the drag C was near 510, so a line
        // left behind would fail here.
        QVERIFY(o.Line1[2]->x2() > 600); // C opposite P, on the right
        form.controls().Check4->setChecked(false);
        QVERIFY(!o.Line1[2]->visible());
        QVERIFY(!o.Label2[4]->visible());
    }

    void togglesSurviveTheInitialScreen()
    {
        Form1 form;
        Controls& c = form.controls();
        c.Check2[0]->setChecked(true);
        c.Check4->setChecked(true);
        c.Check5->setChecked(true);
        form.state().angleP = 300;
        form.layout().layoutFigure();
        c.Command1->click();
        QVERIFY(c.Check2[0]->isChecked() && c.Check4->isChecked() && c.Check5->isChecked());
        // The form is not shown in this test, so isVisible() would be false whatever the box says.
        QVERIFY(!c.Label5[0]->isHidden());
        QCOMPARE(c.Label5[0]->text(), QStringLiteral("100"));
        QVERIFY(form.objects().Line1[2]->visible());
        QCOMPARE(pixel(form, 341, 555), paletteRgb(Red)); // the band on the fresh figure
    }

    void grid()
    {
        Form1 form;
        Controls& c = form.controls();
        const CanvasObjects& o = form.objects();
        // 26 horizontal lines at y = 0 to 625 and 35 vertical ones at x = 0 to 850, 25 pixels
        // apart.
        QCOMPARE(o.Line2.size() + o.Line3.size(), size_t{61});
        c.Command4->click();
        QCOMPARE(form.state().gridShown, Flag{1});
        QVERIFY(captionBold(c.Command4));
        for (size_t i = 0; i < o.Line2.size(); ++i) {
            const LineObject* h = o.Line2[i];
            QVERIFY(h->visible());
            QCOMPARE(h->x1(), 0.0f);
            QCOMPARE(h->x2(), 875.0f);
            QCOMPARE(h->y1(), 25.0f * float(i));
            QCOMPARE(h->y2(), 25.0f * float(i));
            QCOMPARE(h->borderColor(), QColor(192, 192, 192));
            QCOMPARE(h->borderWidth(), 1);
        }
        for (size_t i = 0; i < o.Line3.size(); ++i) {
            const LineObject* v = o.Line3[i];
            QVERIFY(v->visible());
            QCOMPARE(v->x1(), 25.0f * float(i));
            QCOMPARE(v->y1(), 0.0f);
            QCOMPARE(v->y2(), 625.0f);
        }
        QCOMPARE(o.Line3.back()->x1(), 850.0f);
        QCOMPARE(o.Line2.back()->y1(), 625.0f);
        // Clearing the canvas leaves the grid.
        form.pointerRouting().pointerDown(Canvas::RightButton, 1, 1);
        QVERIFY(o.Line3[7]->visible());
        c.Command4->click();
        QVERIFY(!captionBold(c.Command4));
        QVERIFY(!o.Line2[3]->visible());
        c.Command4->click();
        c.Command1->click(); // the reset hides it
        QCOMPARE(form.state().gridShown, Flag{0});
        QVERIFY(!o.Line3[34]->visible());
        QVERIFY(!captionBold(c.Command4));
        // One click must show the grid again, which it does only if the reset cleared gridShown
        // along with hiding the lines.
        c.Command4->click();
        QVERIFY(o.Line3[34]->visible());
    }

    // The grid lies behind the chords: where a grid line crosses the chord PA, the chord's
    // middle stays black.
    void gridRunsUnderTheChords()
    {
        Form1 form;
        form.controls().Command4->click();
        const FigureState& s = form.state();
        // Grid and chords are both canvas objects, so their stacking shows only in a full
        // rendering, not in the raster.
        const QImage shot = renderCanvas(form);
        const QRgb black = paletteRgb(Black);
        int crossings = 0;
        for (int y = 25; y < 630; y += 25) {
            // Keeps to rows between P and A, at least 5 pixels from either end; beyond them the
            // formula below would leave the chord.
            if (y < s.py + 5 || y > s.ay - 5)
                continue;
            const double x = s.px + (y - s.py) * (s.ax - s.px) / (s.ay - s.py);
            QCOMPARE(shot.pixel(int(std::lround(x)), y), black);
            ++crossings;
        }
        for (int x = 25; x < 878; x += 25) {
            if (x < s.ax + 5 || x > s.px - 5)
                continue;
            const double y = s.py + (x - s.px) * (s.ay - s.py) / (s.ax - s.px);
            QCOMPARE(shot.pixel(x, int(std::lround(y))), black);
            ++crossings;
        }
        // Guards against loops that skip every crossing and so pass without a check: (475 - 100) /
        // 25 + 1 = 16 and (325 - 250) / 25 + 1 = 4.
        QCOMPARE(crossings, 16 + 4); // rows 100 to 475, columns 250 to 325
    }
};

// Supplies main() and runs the private slots, feeding each one from its _data partner where there
// is one. The moc include is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_aids)
#include "tst_aids.moc"
