/*
 * Checks the free geometry functions against numbers worked out beforehand, with no window
 * involved: an angle becomes a point or a label place, a pointer position becomes an angle, and a
 * press becomes a drag target. The tests on a figure take their own copy from startFigure(), so no
 * state passes between them. Qt runs a test once for each row of the _data slot that bears its
 * name. Screen y grows downwards while angles grow counter-clockwise.
 */
#include "FigureState.h"
#include "Geometry.h"
#include "HitTest.h"

#include <QPointF>
#include <QTest>

namespace
{
FigureState startFigure()
{
    FigureState s;
    s.centerX = 425;
    s.centerY = 325;
    s.radius = 250;
    return s;
}
} // namespace

class tst_geometry : public QObject
{
    Q_OBJECT
private slots:
    void allFieldsStartAtZero()
    {
        const FigureState s;
        QCOMPARE(s.radius, 0.0f);
        QCOMPARE(s.handleY, 0.0f);
        QCOMPARE(s.dragTarget, Integer{0});
        QCOMPARE(s.traceCount, Integer{0});
        QCOMPARE(sizeof(s.dragTarget), size_t{2});
        QCOMPARE(sizeof(s.traceCount), size_t{2});
    }

    void pointOnCircle_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // Degrees become radians with 3.14: 110 * 3.14 / 180 is about 1.9189, with cosine -0.3411
        // and sine 0.9400, so x = 425 - 85.28 and y = 325 - 235.01.
        QTest::newRow("P at 110") << 110.0 << 339.7236 << 89.9937;
        QTest::newRow("A at 220") << 220.0 << 233.1764 << 485.3238;
        QTest::newRow("B at 320") << 320.0 << 616.0553 << 486.2385;
        // C is at P's angle plus 180. With 3.14 that is slightly short of a half turn, so the x of
        // P and C add up to 849.63, not 850.
        QTest::newRow("C at 290") << 290.0 << 509.9019 << 560.1417;
    }
    void pointOnCircle()
    {
        QFETCH(double, angle);
        QFETCH(double, x);
        QFETCH(double, y);
        // The leading :: is needed because the slot of the same name hides the free function
        // inside the class.
        const Point p = ::pointOnCircle(startFigure(), angle);
        QVERIFY2(qAbs(p.x - x) < 1e-4, qPrintable(QString::number(p.x, 'f', 6)));
        QVERIFY2(qAbs(p.y - y) < 1e-4, qPrintable(QString::number(p.y, 'f', 6)));
    }

    void ninetyDegreesLiesRightOfO()
    {
        // 3.14 is a little less than pi, so 90 degrees is not straight above O.
        const Point p = ::pointOnCircle(startFigure(), 90);
        QVERIFY(p.x > 425.0);
        QVERIFY(p.x < 425.5);
        // 90 * 3.14 / 180 is 1.57, whose cosine is about 0.0008, which puts x near 425.2.
        QCOMPARE(p.x, 425.0 + 250.0 * std::cos(1.57));
    }

    void labelPlace()
    {
        const FigureState s = startFigure();
        const Point p = ::labelPlace(s, 110, double(s.radius) + 40);
        // The point 290 from O at 110 degrees is (326.0794, 52.3927); the label's place is 12 left
        // of it and 15 above.
        QVERIFY(qAbs(p.x - 314.0794) < 1e-4);
        QVERIFY(qAbs(p.y - 37.3927) < 1e-4);
    }

    void pointerAngle_data()
    {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<double>("angle");
        QTest::newRow("O itself") << QPointF(425, 325) << 90.0;
        QTest::newRow("above O") << QPointF(425, 100) << 90.0;
        QTest::newRow("below O") << QPointF(425, 500) << 270.0;
        QTest::newRow("right of O") << QPointF(600, 325) << 0.0;
        QTest::newRow("left of O") << QPointF(200, 325) << 180.0;
        // atan(1) * 180 / 3.14 is 45.0228. The other quadrants are derived from it: 180 minus it
        // up left, 180 plus it down left, 360 minus it down right.
        QTest::newRow("up right") << QPointF(525, 225) << 45.0228246533569;
        QTest::newRow("down right") << QPointF(525, 425) << 314.9771753466431;
        QTest::newRow("up left") << QPointF(325, 225) << 134.9771753466431;
        QTest::newRow("down left") << QPointF(325, 425) << 225.0228246533569;
        // Exactly above O gives 90, but a hair to the right the arctangent nears pi / 2, and pi /
        // 2 * 180 / 3.14 is 90.0456. So the angle steps past 90 here, and a hair to the left it is
        // 180 - 90.0456.
        QTest::newRow("overshoot above, right") << QPointF(425 + 1e-7, -1e2) << 90.0456492;
        QTest::newRow("overshoot below, right") << QPointF(425 + 1e-7, 750) << 269.9543507;
        QTest::newRow("overshoot left, just above") << QPointF(425 - 1e-7, 0) << 89.9543508;
        QTest::newRow("overshoot left, just below") << QPointF(425 - 1e-7, 650) << 270.0456492;
        QTest::newRow("far outside") << QPointF(-1e6, 325) << 180.0;
    }
    void pointerAngle()
    {
        QFETCH(QPointF, position);
        QFETCH(double, angle);
        const double actual = ::pointerAngle(startFigure(), position.x(), position.y());
        QVERIFY2(std::fabs(actual - angle) < 1e-6, qPrintable(QString::number(actual, 'g', 12)));
    }

    // P, A and B as given, the handle at its start-up place (675, 75).
    void hitTest_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<int>("target");
        const QPointF far(2000, 2000);
        QTest::newRow("P, box corner included")
            << QPointF(300, 200) << far << far << QPointF(350, 250) << 1;
        QTest::newRow("P, other corner")
            << QPointF(300, 200) << far << far << QPointF(250, 150) << 1;
        QTest::newRow("P, 50.5 misses")
            << QPointF(300, 200) << far << far << QPointF(350.5, 200) << 0;
        QTest::newRow("P, 50.5 below misses")
            << QPointF(300, 200) << far << far << QPointF(300, 250.5) << 0;
        QTest::newRow("A, box edge included")
            << far << QPointF(300, 300) << far << QPointF(250, 320) << 2;
        QTest::newRow("B, box edge included")
            << far << far << QPointF(300, 300) << QPointF(310, 350) << 3;
        QTest::newRow("A over P") << QPointF(300, 200) << QPointF(340, 200) << far
                                  << QPointF(320, 200) << 2;
        QTest::newRow("B over A") << far << QPointF(300, 300) << QPointF(340, 300)
                                  << QPointF(320, 300) << 3;
        QTest::newRow("B over A, swapped")
            << far << QPointF(340, 300) << QPointF(300, 300) << QPointF(320, 300) << 3;
        QTest::newRow("B over A over P") << QPointF(330, 300) << QPointF(300, 300)
                                         << QPointF(340, 300) << QPointF(320, 300) << 3;
        QTest::newRow("handle over B") << far << far << QPointF(660, 90) << QPointF(670, 80) << 4;
        QTest::newRow("handle box corner") << far << far << far << QPointF(695, 95) << 4;
        QTest::newRow("handle box, 20.5 misses") << far << far << far << QPointF(695.5, 75) << 0;
        // The box reaches 20 from the corner (675, 75), so y = 55 is just inside; measured from
        // the middle (679, 79) it would be 24 away and miss.
        QTest::newRow("handle box centred on its corner, not its middle")
            << far << far << far << QPointF(679, 55) << 4;
        QTest::newRow("nothing") << far << far << far << QPointF(100, 600) << 0;
    }
    void hitTest()
    {
        QFETCH(QPointF, p);
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(QPointF, press);
        QFETCH(int, target);
        FigureState s = startFigure();
        s.px = p.x();
        s.py = p.y();
        s.ax = a.x();
        s.ay = a.y();
        s.bx = b.x();
        s.by = b.y();
        s.handleX = 675;
        s.handleY = 75;
        QCOMPARE(int(::hitTest(s, press.x(), press.y())), target);
    }

    void smallerRadius()
    {
        FigureState s = startFigure();
        s.radius = 100;
        for (double angle : {0.0, 110.0, 220.0, 320.0}) {
            const Point p = ::pointOnCircle(s, angle);
            // The cosine and sine of one angle give a unit vector whatever value stands for pi, so
            // the tolerance can be far tighter than for the four-decimal points above.
            QVERIFY(qAbs(std::hypot(p.x - 425, p.y - 325) - 100) < 1e-9);
        }
    }
};

QTEST_APPLESS_MAIN(tst_geometry)
#include "tst_geometry.moc"
