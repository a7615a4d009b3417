// The arc-side test and the read-out arithmetic of the model, on plain figure records.

#include "FigureState.h"
#include "Readouts.h"

#include <QTest>

#include <string>

namespace
{
// Only the fields these functions read are set; the rest keep their zero defaults, so no centre or
// radius is needed.
FigureState angles(double angleA, double angleB, double angleP, int turnsA = 0, int turnsB = 0)
{
    FigureState s;
    s.angleA = angleA;
    s.angleB = angleB;
    s.angleP = angleP;
    s.turnsA = Integer(turnsA);
    s.turnsB = Integer(turnsB);
    return s;
}
} // namespace

class tst_arcside : public QObject
{
    Q_OBJECT
private slots:
    void pOutsideArcAB_data()
    {
        QTest::addColumn<double>("angleA");
        QTest::addColumn<double>("angleB");
        QTest::addColumn<double>("angleP");
        QTest::addColumn<bool>("outside");
        QTest::newRow("initial figure") << 220.0 << 320.0 << 110.0 << true;
        QTest::newRow("P on the arc from A to B") << 220.0 << 320.0 << 270.0 << false;
        QTest::newRow("P beyond B") << 220.0 << 320.0 << 330.0 << true;
        QTest::newRow("P just below 360") << 220.0 << 320.0 << 359.999 << true;
        // With A below B the range 0 <= p < a includes 0 itself.
        QTest::newRow("P at 0 counts as below A") << 220.0 << 320.0 << 0.0 << true;
        QTest::newRow("P exactly on A") << 220.0 << 320.0 << 220.0 << false;
        QTest::newRow("P exactly on B") << 220.0 << 320.0 << 320.0 << false;
        // With A above B the arc from A to B runs through 0, so the outside is the plain range
        // between 60 and 300.
        QTest::newRow("A above B, P between") << 300.0 << 60.0 << 180.0 << true;
        QTest::newRow("A above B, P at 0") << 300.0 << 60.0 << 0.0 << false;
        QTest::newRow("A above B, P above A") << 300.0 << 60.0 << 310.0 << false;
        QTest::newRow("A above B, P exactly on A") << 300.0 << 60.0 << 300.0 << false;
        QTest::newRow("A above B, P exactly on B") << 300.0 << 60.0 << 60.0 << false;
        // Equal angles give no arc to be outside of, so the result is false wherever P lies.
        QTest::newRow("A equal to B") << 150.0 << 150.0 << 10.0 << false;
        QTest::newRow("A equal to B, P opposite") << 150.0 << 150.0 << 330.0 << false;
        // The comparison uses the unfloored angles: 100.2 is below 100.7, so P at 200 lies beyond
        // B, although the read-out counts 0 degrees here.
        QTest::newRow("A and B in the same degree") << 100.2 << 100.7 << 200.0 << true;
        // Swapping A and B turns the short arc into the long one around the circle, so this row
        // and the next give opposite results for the same P.
        QTest::newRow("A and B 4.33 apart, P far") << 216.44 << 212.11 << 51.93 << false;
        QTest::newRow("the other way round") << 212.11 << 216.44 << 51.93 << true;
    }
    void pOutsideArcAB()
    {
        QFETCH(double, angleA);
        QFETCH(double, angleB);
        QFETCH(double, angleP);
        QFETCH(bool, outside);
        // The leading colons are needed because the test slot of the same name hides the model's
        // function.
        QCOMPARE(::pOutsideArcAB(angles(angleA, angleB, angleP)), outside);
        // The turn counters play no part in the test.
        QCOMPARE(::pOutsideArcAB(angles(angleA, angleB, angleP, -1, 1)), outside);
    }

    void counterClockwiseDegreesAB_data()
    {
        QTest::addColumn<double>("angleA");
        QTest::addColumn<double>("angleB");
        QTest::addColumn<int>("turnsA");
        QTest::addColumn<int>("turnsB");
        QTest::addColumn<int>("degrees");
        QTest::newRow("initial figure") << 220.0 << 320.0 << 0 << 0 << 100;
        // 320 - 219 = 101; flooring the difference of 100.2 instead would give 100.
        QTest::newRow("floored before the difference") << 219.9 << 320.1 << 0 << 0 << 101;
        QTest::newRow("A above B") << 300.0 << 60.0 << 0 << 0 << 120;
        // B counts as 370, so 370 - 220 + 360 = 510, which leaves 150.
        QTest::newRow("turn counter of B") << 220.0 << 10.0 << 0 << 1 << 150;
        QTest::newRow("turn counter of A") << 350.0 << 100.0 << -1 << 0 << 110;
        // A counts as -9.5, and floor gives -10: 100 + 10 + 360 = 470 leaves 110. Cutting off
        // toward zero would give 109.
        QTest::newRow("turn counter of A, floored below 0") << 350.5 << 100.0 << -1 << 0 << 110;
        QTest::newRow("both counters") << 350.0 << 10.0 << -1 << 1 << 20;
        QTest::newRow("same degree") << 100.2 << 100.7 << 0 << 0 << 0;
        QTest::newRow("A equal to B") << 150.0 << 150.0 << 0 << 0 << 0;
        QTest::newRow("A equal to B, a turn apart") << 150.0 << 150.0 << -1 << 1 << 0;
        // 9.5 floors to 9, so 9 - 10 + 360 = 359, the largest possible result.
        QTest::newRow("one degree short of a turn") << 10.0 << 9.5 << 0 << 0 << 359;
    }
    void counterClockwiseDegreesAB()
    {
        QFETCH(double, angleA);
        QFETCH(double, angleB);
        QFETCH(int, turnsA);
        QFETCH(int, turnsB);
        QFETCH(int, degrees);
        QCOMPARE(::counterClockwiseDegreesAB(angles(angleA, angleB, 0, turnsA, turnsB)), degrees);
    }

    void readoutText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Starts at three digits, as many as the whole part has; with one digit %g would write
        // 1e+02.
        QTest::newRow("whole") << 100.0 << "100";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("a full turn") << 360.0 << "360";
        // Two digits don't read back as 50.5, so the loop goes on to three.
        QTest::newRow("half") << 50.5 << "50.5";
        QTest::newRow("half below one") << 0.5 << "0.5";
        QTest::newRow("half of 359") << 179.5 << "179.5";
        QTest::newRow("a thousand") << 1000.0 << "1000";
        QTest::newRow("a tenth") << 0.1 << "0.1";
        // The digits are counted on the magnitude, since a negative number has no logarithm.
        QTest::newRow("negative half") << -0.5 << "-0.5";
    }
    void readoutText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(::readoutText(value)), text);
    }
};

// The model functions need no application object, so none is created.
QTEST_APPLESS_MAIN(tst_arcside)
#include "tst_arcside.moc"
