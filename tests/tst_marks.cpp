#include "AngleMarkPlan.h"
#include "AngleMarks.h"
#include "Canvas.h"
#include "FigureLayout.h"
#include "Form1.h"
#include "Geometry.h"
#include "InitialScreenReset.h"
#include "Palette.h"

#include <QCheckBox>
#include <QPainter>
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

// How far the middle of pixel (x, y) lies outside the sector about (cx, cy) that runs
// from the ray towards (fromX, fromY) counter-clockwise on the screen to the ray towards
// (toX, toY); 0 inside it.
double outsideSector(double cx, double cy, double fromX, double fromY, double toX, double toY,
                     int x, int y)
{
    // Worked with y upwards, where counter-clockwise on the screen is the positive turn.
    const double twoPi = 2 * std::acos(-1.0);
    const auto angleOf = [](double dx, double dy) { return std::atan2(-dy, dx); };
    const double start = angleOf(fromX - cx, fromY - cy);
    double size = std::fmod(angleOf(toX - cx, toY - cy) - start + 2 * twoPi, twoPi);
    if (size == 0 && std::hypot(fromX - toX, fromY - toY) == 0)
        size = twoPi; // the two rays are one: the whole disc
    const double vx = x + 0.5 - cx, vy = y + 0.5 - cy;
    const double at = std::fmod(angleOf(vx, vy) - start + 2 * twoPi, twoPi);
    if (at <= size)
        return 0;
    // The distance to the nearer edge ray.
    const auto toRay = [&](double rx, double ry) {
        const Unit u = unit(rx - cx, ry - cy);
        const double along = vx * u.x + vy * u.y;
        return along <= 0 ? std::hypot(vx, vy) : std::fabs(vx * u.y - vy * u.x);
    };
    return std::min(toRay(fromX, fromY), toRay(toX, toY));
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
        const QPoint none(-1, -1); // no seed: the mark is not filled
        QTest::newRow("initial figure") << 220.0 << 320.0 << 110.0 << 0 << true << 270.0 << 280.0
                                        << QPoint(425, 335) << QPoint(343, 110);
        QTest::newRow("P on the arc from A to B") << 220.0 << 320.0 << 270.0 << 0 << false << 270.0
                                                  << 270.0 << QPoint(425, 315) << QPoint(424, 555);
        // Not covered by the five rows: the seed goes along the bisector, inside the angle.
        QTest::newRow("A above B, P between") << 300.0 << 60.0 << 180.0 << 0 << true << 360.0
                                              << 360.0 << QPoint(435, 325) << QPoint(195, 325);
        // A difference of 365 points at the arc the read-outs measure (5 degrees). That
        // sector is thin: the rounded seed (435, 324) lies below it, and the first pixel
        // wholly inside along its bisector is 18 pixels out. The angle APB of 2.5 degrees
        // holds no whole pixel on its bisector, so P has no seed.
        QTest::newRow("difference of a turn and more")
            << 5.0 << 10.0 << 110.0 << 1 << true << 7.5 << -31.25 << QPoint(443, 322) << none;
        // A sector of 4.33 degrees at O, whose rounded seed (417, 331) lies outside it, and
        // an angle APB of 2.17 degrees.
        QTest::newRow("A 216.44, B 212.11, P 51.93")
            << 216.44 << 212.11 << 51.93 << 0 << false << 394.275 << 43.1025 << QPoint(409, 335)
            << none;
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
        const auto point = [](const std::optional<AngleMarkPlan::Seed>& seed) {
            return seed ? QPoint(seed->x, seed->y) : QPoint(-1, -1);
        };
        QCOMPARE(point(plan.seedAtO), seedAtO);
        QCOMPARE(point(plan.seedAtP), seedAtP);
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

    // The circle's 4-pixel outline is centred on the circle of radius 250, so it covers
    // radii 248 to 252 and leaves the band (painted strictly between the white circles of
    // radius 242 and 249) in sight from 243 to 248. Straight down from O, on column 425,
    // the middle of row y lies y + 0.5 - 325 pixels from O, and nothing else is drawn there.
    void circleOutlineLeavesTheBandInSight_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("colour");
        QTest::newRow("inside radius - 8") << 566 << int(White);
        QTest::newRow("the white circle of radius - 8") << 567 << int(White);
        for (int y = 568; y <= 572; ++y)
            QTest::addRow("band, row %d", y) << y << int(Red);
        for (int y = 573; y <= 576; ++y)
            QTest::addRow("outline, row %d", y) << y << int(Black);
        QTest::newRow("outside the outline") << 577 << int(White);
    }
    void circleOutlineLeavesTheBandInSight()
    {
        QFETCH(int, y);
        QFETCH(int, colour);
        Form1 form;
        form.controls().Check5->setChecked(true);
        QImage shown = form.controls().gamen->raster().image().copy();
        QPainter painter(&shown);
        form.objects().Shape2->paint(painter);
        painter.end();
        QCOMPARE(shown.pixel(425, y), paletteRgb(colour));
        // The repaint of the circle reaches the whole outline.
        QVERIFY(form.objects().Shape2->bounds().contains(QRectF(173, 73, 504, 504)));
    }

    void pOnTheArcFromAToB()
    {
        Form1 form;
        layOut(form, 220, 320, 270);
        QCOMPARE(pixel(form, 425, 315), paletteRgb(Grey));
        QCOMPARE(pixel(form, 425, 335), paletteRgb(White));
        QCOMPARE(pixel(form, 424, 555), paletteRgb(Black));
    }

    // A on B: the arc from B round to A is the whole circle and the read-outs give 360 and
    // 180, so the mark at O fills the disc but for the white radius line, and the mark at P
    // half the disc, on the side of its seed.
    void aOnB()
    {
        Form1 form;
        layOut(form, 150, 150, 10);
        const FigureState& s = form.state();
        const QImage& image = form.controls().gamen->raster().image();
        int grey = 0, black = 0;
        for (int y = -32; y <= 32; ++y) {
            for (int x = -32; x <= 32; ++x) {
                grey += image.pixel(int(s.centerX) + x, int(s.centerY) + y) == paletteRgb(Grey);
                black += image.pixel(int(s.px) + x, int(s.py) + y) == paletteRgb(Black);
            }
        }
        // The disc inside the outline holds about pi * 29.5^2 = 2,734 pixels.
        QVERIFY2(grey > 2650 && grey < 2740, qPrintable(QString::number(grey)));
        // Half of it, less the white line through P.
        QVERIFY2(black > 1300 && black < 1370, qPrintable(QString::number(black)));
        const AngleMarkPlan plan = planAngleMarks(s);
        QVERIFY(plan.seedAtP);
        QCOMPARE(image.pixel(plan.seedAtP->x, plan.seedAtP->y), paletteRgb(Black));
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

    // Thin sectors: A and B a few degrees apart, so that the angle at O is small and the
    // angle APB half of it. A rounded seed may fall outside such a sliver; no fill may then
    // paint the rest of a disc. Every pixel in a mark's colour lies in its sector, up to
    // half a pixel. With P between A and B the sector at O is all but a sliver instead.
    void thinSectorsPaintOnlyInside_data()
    {
        QTest::addColumn<double>("angleA");
        QTest::addColumn<double>("angleB");
        QTest::addColumn<double>("angleP");
        QTest::addColumn<bool>("band");
        QTest::newRow("A 216.44, B 212.11, P 51.93") << 216.44 << 212.11 << 51.93 << false;
        QTest::newRow("the same with the band") << 216.44 << 212.11 << 51.93 << true;
        int row = 0;
        for (double gap : {0.05, 0.3, 1.0, 2.0, 3.0, 4.33, 5.0, 6.0}) {
            for (double base = 3.7; base < 360; base += 41) {
                for (double fromP : {0.0, 90.0, 160.0, 200.0, 300.0}) {
                    for (int order = 0; order < 2; ++order) {
                        const double first = base, second = std::fmod(base + gap, 360);
                        const double a = order ? second : first, b = order ? first : second;
                        const double p = std::fmod(base + gap / 2 + fromP, 360);
                        const bool band = ++row % 5 == 0;
                        QTest::addRow("gap %g, A %g, B %g, P %g%s", gap, a, b, p,
                                      band ? ", band" : "")
                            << a << b << p << band;
                    }
                }
            }
        }
    }
    void thinSectorsPaintOnlyInside()
    {
        QFETCH(double, angleA);
        QFETCH(double, angleB);
        QFETCH(double, angleP);
        QFETCH(bool, band);
        Form1 form;
        form.controls().Check5->setChecked(band);
        layOut(form, angleA, angleB, angleP);
        const FigureState& s = form.state();
        const QImage& image = form.controls().gamen->raster().image();
        // Which arc the inscribed angle stands on, from the angles: the one without P.
        const double ccwAToP = std::fmod(angleP - angleA + 360, 360);
        const double ccwAToB = std::fmod(angleB - angleA + 360, 360);
        const bool standsOnAToB = angleA != angleB && ccwAToP > ccwAToB;
        const QRgb central = paletteRgb(standsOnAToB ? Blue : Grey);
        const QRgb inscribed = paletteRgb(standsOnAToB ? Red : Black);
        const double fromX = standsOnAToB ? s.ax : s.bx, fromY = standsOnAToB ? s.ay : s.by;
        const double toX = standsOnAToB ? s.bx : s.ax, toY = standsOnAToB ? s.by : s.ay;
        // Counts the pixels of colour about (cx, cy) and names the first outside its sector.
        QString wrong;
        const auto check = [&](double cx, double cy, QRgb colour, auto sector) {
            int painted = 0;
            for (int y = int(cy) - 33; y <= int(cy) + 33; ++y) {
                for (int x = int(cx) - 33; x <= int(cx) + 33; ++x) {
                    if (image.pixel(x, y) != colour)
                        continue;
                    ++painted;
                    const double off = sector(x, y);
                    if (off > 0.5 && wrong.isEmpty())
                        wrong = QStringLiteral("(%1, %2) painted %3 pixels outside its sector")
                                    .arg(x)
                                    .arg(y)
                                    .arg(off);
                }
            }
            return painted;
        };
        // The mark at O, and with the band the ring sector of the same arc.
        const int atO = check(s.centerX, s.centerY, central, [&](int x, int y) {
            return outsideSector(s.centerX, s.centerY, fromX, fromY, toX, toY, x, y);
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("at O: ") + wrong));
        if (band) {
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const double fromO = std::hypot(x + 0.5 - s.centerX, y + 0.5 - s.centerY);
                    const double fromP = std::hypot(x + 0.5 - s.px, y + 0.5 - s.py);
                    if (fromO < 31 || fromP < 32 || image.pixel(x, y) != inscribed)
                        continue;
                    QVERIFY2(fromO > s.radius - 9 && fromO < s.radius,
                             qPrintable(QStringLiteral("band at (%1, %2)").arg(x).arg(y)));
                    QVERIFY2(outsideSector(s.centerX, s.centerY, fromX, fromY, toX, toY, x, y) <= 1,
                             qPrintable(QStringLiteral("band at (%1, %2)").arg(x).arg(y)));
                }
            }
        }
        // The mark at P inside the angle APB; where the band passes P it has the same
        // colour, so the ring is left to the band's check.
        const double cross = (s.ax - s.px) * (s.by - s.py) - (s.ay - s.py) * (s.bx - s.px);
        const bool aFirst = cross < 0; // A to B turns counter-clockwise on the screen
        check(s.px, s.py, inscribed, [&](int x, int y) {
            const double fromO = std::hypot(x + 0.5 - s.centerX, y + 0.5 - s.centerY);
            if (band && fromO > s.radius - 9 && fromO < s.radius)
                return 0.0;
            return aFirst ? outsideSector(s.px, s.py, s.ax, s.ay, s.bx, s.by, x, y)
                          : outsideSector(s.px, s.py, s.bx, s.by, s.ax, s.ay, x, y);
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("at P: ") + wrong));
        // A sector of a few degrees holds a few dozen pixels of the disc's 2,800 at most.
        const double degreesAtO = standsOnAToB ? ccwAToB : 360 - ccwAToB;
        if (degreesAtO < 10)
            QVERIFY2(atO < 100, qPrintable(QString::number(atO)));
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
