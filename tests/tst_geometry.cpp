#include "FigureState.h"
#include "Geometry.h"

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
        QTest::newRow("P at 110") << 110.0 << 339.7236 << 89.9937;
        QTest::newRow("A at 220") << 220.0 << 233.1764 << 485.3238;
        QTest::newRow("B at 320") << 320.0 << 616.0553 << 486.2385;
        QTest::newRow("C at 290") << 290.0 << 509.9019 << 560.1417;
    }
    void pointOnCircle()
    {
        QFETCH(double, angle);
        QFETCH(double, x);
        QFETCH(double, y);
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
        QCOMPARE(p.x, 425.0 + 250.0 * std::cos(1.57));
    }

    void labelPlace()
    {
        const FigureState s = startFigure();
        const Point p = ::labelPlace(s, 110, double(s.radius) + 40);
        QVERIFY(qAbs(p.x - 314.0794) < 1e-4);
        QVERIFY(qAbs(p.y - 37.3927) < 1e-4);
    }

    void smallerRadius()
    {
        FigureState s = startFigure();
        s.radius = 100;
        for (double angle : {0.0, 110.0, 220.0, 320.0}) {
            const Point p = ::pointOnCircle(s, angle);
            QVERIFY(qAbs(std::hypot(p.x - 425, p.y - 325) - 100) < 1e-9);
        }
    }
};

QTEST_APPLESS_MAIN(tst_geometry)
#include "tst_geometry.moc"
