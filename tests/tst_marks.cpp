#include "AngleMarkPlan.h"
#include "AngleMarks.h"
#include "Canvas.h"
#include "FigureLayout.h"
#include "Form1.h"
#include "Geometry.h"
#include "InitialScreenReset.h"
#include "Palette.h"

#include <QCheckBox>
#include <QTest>

#include <cmath>

namespace
{

FigureState figure(double angleA, double angleB, double angleP, int turnsA = 0, int turnsB = 0)
{
    FigureState s;
    s.centerX = 425;
    s.centerY = 325;
    s.radius = 250;
    s.angleA = angleA;
    s.angleB = angleB;
    s.angleP = angleP;
    s.turnsA = Integer(turnsA);
    s.turnsB = Integer(turnsB);
    const Point p = pointOnCircle(s, angleP), a = pointOnCircle(s, angleA),
                b = pointOnCircle(s, angleB);
    s.px = p.x;
    s.py = p.y;
    s.ax = a.x;
    s.ay = a.y;
    s.bx = b.x;
    s.by = b.y;
    return s;
}

// Lays the form's figure out at the given angles, as a drag would leave it.
void layOut(Form1& form, double angleA, double angleB, double angleP)
{
    FigureState& s = form.state();
    s.angleA = angleA;
    s.angleB = angleB;
    s.angleP = angleP;
    form.layout().layoutFigure();
}

QRgb pixel(Form1& form, int x, int y)
{
    return form.controls().gamen->raster().image().pixel(x, y);
}

struct Unit {
    double x, y;
};
Unit unit(double x, double y)
{
    const double n = std::hypot(x, y);
    return {x / n, y / n};
}

} // namespace

class tst_marks : public QObject
{
    Q_OBJECT
private slots:
    void roundingHalvesToEven()
    {
        QCOMPARE(roundHalfEven(2.5), 2);
        QCOMPARE(roundHalfEven(3.5), 4);
        QCOMPARE(roundHalfEven(-0.5), 0);
        QCOMPARE(roundHalfEven(334.6), 335);
    }

    void plan_data()
    {
        QTest::addColumn<double>("angleA");
        QTest::addColumn<double>("angleB");
        QTest::addColumn<double>("angleP");
        QTest::addColumn<int>("turnsB");
        QTest::addColumn<bool>("outside");
        QTest::addColumn<double>("directionAtO");
        QTest::addColumn<double>("directionAtP");
        QTest::addColumn<QPoint>("seedAtO");
        QTest::addColumn<QPoint>("seedAtP");
        QTest::newRow("initial figure") << 220.0 << 320.0 << 110.0 << 0 << true << 270.0 << 280.0
                                        << QPoint(425, 335) << QPoint(343, 110);
        QTest::newRow("P on the arc from A to B") << 220.0 << 320.0 << 270.0 << 0 << false << 270.0
                                                  << 270.0 << QPoint(425, 315) << QPoint(424, 555);
        // Not covered by the five rows: the seed goes along the bisector, inside the angle.
        QTest::newRow("A above B, P between") << 300.0 << 60.0 << 180.0 << 0 << true << 360.0
                                              << 360.0 << QPoint(435, 325) << QPoint(195, 325);
        // A difference of 365 points at the arc the read-outs measure (5 degrees).
        QTest::newRow("difference of a turn and more")
            << 5.0 << 10.0 << 110.0 << 1 << true << 7.5 << -31.25 << QPoint(435, 324)
            << QPoint(357, 100);
    }
    void plan()
    {
        QFETCH(double, angleA);
        QFETCH(double, angleB);
        QFETCH(double, angleP);
        QFETCH(int, turnsB);
        QFETCH(bool, outside);
        QFETCH(double, directionAtO);
        QFETCH(double, directionAtP);
        QFETCH(QPoint, seedAtO);
        QFETCH(QPoint, seedAtP);
        const AngleMarkPlan plan = planAngleMarks(figure(angleA, angleB, angleP, 0, turnsB));
        QCOMPARE(plan.pOutside, outside);
        QCOMPARE(plan.seedSide, outside ? 1 : -1);
        QCOMPARE(plan.centralColor, outside ? int(Blue) : int(Grey));
        QCOMPARE(plan.inscribedColor, outside ? int(Red) : int(Black));
        QCOMPARE(plan.bandColor, plan.inscribedColor);
        QCOMPARE(plan.markDirectionAtO, directionAtO);
        QCOMPARE(plan.markDirectionAtP, directionAtP);
        QCOMPARE(QPoint(plan.seedAtO.x, plan.seedAtO.y), seedAtO);
        QCOMPARE(QPoint(plan.seedAtP.x, plan.seedAtP.y), seedAtP);
        QVERIFY(plan.markAtP);
    }

    void linesThroughP()
    {
        FigureState s = figure(220, 320, 110);
        AngleMarkPlan plan = planAngleMarks(s);
        const double k = 100 * (s.ax - s.px) / (s.ay - s.py);
        QCOMPARE(plan.lineTowardsA.x1, s.px - k);
        QCOMPARE(plan.lineTowardsA.y1, s.py - 100);
        QCOMPARE(plan.lineTowardsA.x2, s.px + k);
        QCOMPARE(plan.lineTowardsA.y2, s.py + 100);

        // P at the height of A: the line is horizontal across the canvas, never infinite.
        s.py = s.ay;
        plan = planAngleMarks(s);
        QCOMPARE(plan.lineTowardsA.y1, s.ay);
        QCOMPARE(plan.lineTowardsA.y2, s.ay);
        QCOMPARE(plan.lineTowardsA.x1, 0.0);
        QCOMPARE(plan.lineTowardsA.x2, 878.0);
        QVERIFY(plan.markAtP);

        // P on A: there is no angle APB to mark.
        s = figure(0, 120, 0);
        plan = planAngleMarks(s);
        QVERIFY(!plan.markAtP);
        for (double v : {plan.lineTowardsA.x1, plan.lineTowardsA.x2, plan.lineTowardsA.y1,
                         plan.lineTowardsA.y2})
            QVERIFY(std::isfinite(v));
    }

    void initialMarks()
    {
        Form1 form;
        QCOMPARE(pixel(form, 425, 335), paletteRgb(Blue));
        QCOMPARE(pixel(form, 425, 350), paletteRgb(Blue));  // inside the sector below O
        QCOMPARE(pixel(form, 425, 315), paletteRgb(White)); // above O, inside the circle
        QCOMPARE(pixel(form, 343, 110), paletteRgb(Red));
        QCOMPARE(pixel(form, 425, 570), paletteRgb(White)); // no band while unticked
        const Raster& raster = form.controls().gamen->raster();
        QCOMPARE(raster.drawWidth(), 1);
        QCOMPARE(raster.fillStyle(), Raster::FillStyle::Transparent);
        QCOMPARE(raster.fillColor(), int(Red));
    }

    void arcBand()
    {
        Form1 form;
        form.controls().Check5->setChecked(true);
        form.initialScreenReset().resetFigure();
        QCOMPARE(pixel(form, 341, 555), paletteRgb(Red));   // lower arc, between r-8 and r-1
        QCOMPARE(pixel(form, 425, 80), paletteRgb(White));  // nothing on the upper arc
        QCOMPARE(pixel(form, 425, 566), paletteRgb(White)); // inside radius - 8
        QCOMPARE(pixel(form, 425, 335), paletteRgb(Blue));

        layOut(form, 220, 320, 270);
        QCOMPARE(pixel(form, 425, 80), paletteRgb(Black)); // the band follows to the upper arc
        QCOMPARE(pixel(form, 341, 555), paletteRgb(White));
    }

    void pOnTheArcFromAToB()
    {
        Form1 form;
        layOut(form, 220, 320, 270);
        QCOMPARE(pixel(form, 425, 315), paletteRgb(Grey));
        QCOMPARE(pixel(form, 425, 335), paletteRgb(White));
        QCOMPARE(pixel(form, 424, 555), paletteRgb(Black));
    }

    void repaintWithoutClearingKeepsThePicture()
    {
        Form1 form;
        const QImage before = form.controls().gamen->raster().image().copy();
        form.angleMarks().drawAngleMarks();
        QCOMPARE(form.controls().gamen->raster().image(), before);
    }

    void pOnAPaintsNoMarkAtP()
    {
        Form1 form;
        layOut(form, 0, 120, 0);
        const FigureState& s = form.state();
        QCOMPARE(s.px, s.ax);
        // P on A counts as on the arc from A to B: grey, on the arc from B round to A.
        QCOMPARE(pixel(form, 415, 342), paletteRgb(Grey));
        for (int y = -25; y <= 25; ++y)
            for (int x = -25; x <= 25; ++x)
                QCOMPARE(pixel(form, int(s.px) + x - 30, int(s.py) + y), paletteRgb(White));
    }

    // Sweeps P around the circle: every fill stays in its sector, the mark at P lies
    // inside the angle APB and the mark at O on the arc the inscribed angle stands on.
    void marksStayInTheirSectors_data()
    {
        QTest::addColumn<double>("angleA");
        QTest::addColumn<double>("angleB");
        QTest::addColumn<bool>("band");
        QTest::newRow("A below B") << 220.0 << 320.0 << false;
        QTest::newRow("A above B") << 300.0 << 60.0 << false;
        QTest::newRow("wide arc") << 10.0 << 300.0 << false;
        QTest::newRow("A below B with band") << 220.0 << 320.0 << true;
        QTest::newRow("A above B with band") << 300.0 << 60.0 << true;
    }
    void marksStayInTheirSectors()
    {
        QFETCH(double, angleA);
        QFETCH(double, angleB);
        QFETCH(bool, band);
        Form1 form;
        form.controls().Check5->setChecked(band);
        const FigureState& s = form.state();
        const double step = band ? 2.5 : 0.5;
        for (double angleP = 0; angleP < 360; angleP += step) {
            layOut(form, angleA, angleB, angleP);
            const QImage& image = form.controls().gamen->raster().image();
            const AngleMarkPlan plan = planAngleMarks(s);
            const QString where = QStringLiteral("P at %1").arg(angleP);
            for (int y = 0; y < image.height(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    if (line[x] == paletteRgb(White))
                        continue;
                    const double fromO = std::hypot(x - s.centerX, y - s.centerY);
                    const double fromP = std::hypot(x - s.px, y - s.py);
                    const bool inBand = band && fromO > s.radius - 9 && fromO < s.radius;
                    if (fromO > 31 && fromP > 31 && !inBand)
                        QFAIL(qPrintable(where +
                                         QStringLiteral(": paint at (%1, %2)").arg(x).arg(y)));
                }
            }
            // The mark at P on the true bisector of APB, 15 pixels from P.
            if (plan.markAtP) {
                const Unit toA = unit(s.ax - s.px, s.ay - s.py);
                const Unit toB = unit(s.bx - s.px, s.by - s.py);
                const Unit bisector = unit(toA.x + toB.x, toA.y + toB.y);
                const QRgb inside = image.pixel(int(std::lround(s.px + 15 * bisector.x)),
                                                int(std::lround(s.py + 15 * bisector.y)));
                QVERIFY2(inside == paletteRgb(plan.inscribedColor), qPrintable(where));
            }
            // The mark at O towards the middle of the arc that the inscribed angle stands on.
            const double start = plan.pOutside ? s.angleA : s.angleB;
            double size =
                std::fmod((plan.pOutside ? s.angleB - s.angleA : s.angleA - s.angleB) + 360, 360);
            const Point mid = pointOnCircle(s, start + size / 2);
            const Unit toMid = unit(mid.x - s.centerX, mid.y - s.centerY);
            // A white line through P may cross the mark at O; it cannot cover all of these.
            int painted = 0;
            for (int d = 12; d <= 28; d += 4) {
                const QRgb atO = image.pixel(int(std::lround(s.centerX + d * toMid.x)),
                                             int(std::lround(s.centerY + d * toMid.y)));
                painted += atO == paletteRgb(plan.centralColor);
            }
            QVERIFY2(painted >= 3, qPrintable(where));
        }
    }
};

QTEST_MAIN(tst_marks)
#include "tst_marks.moc"
