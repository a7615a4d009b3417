/*
 * Drives a real Form1 with key clicks on its canvas and checks the state, read-outs, marks and
 * raster that result. press() turns a short string into key events; setFigure() writes angles
 * straight into the state and lays the figure out, for starts other than the initial one. A letter
 * has to come before the arrows, since an arrow acts on the point or handle chosen last. Each test
 * builds its own Form1, so neither choice nor figure carries over.
 */
#include "Canvas.h"
#include "FigureKeys.h"
#include "FigureLayout.h"
#include "Form1.h"
#include "MemoPen.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// The figure from the keyboard: keys sent to the canvas widget, through the window's wiring.

namespace
{

// Sends the keys in order to the form's canvas. The choice lives in the form, so one made in an
// earlier call still holds in the next until something drops it.
void press(Form1& form, const QString& keys)
{
    // One letter per key: p a b r choose; > < ^ v are Right, Left, Up, Down; a capital
    // arrow letter (R L U D) is the arrow with Shift.
    Canvas* canvas = form.controls().gamen;
    for (const QChar k : keys) {
        switch (k.unicode()) {
        case '>':
            QTest::keyClick(canvas, Qt::Key_Right);
            break;
        case '<':
            QTest::keyClick(canvas, Qt::Key_Left);
            break;
        case '^':
            QTest::keyClick(canvas, Qt::Key_Up);
            break;
        case 'v':
            QTest::keyClick(canvas, Qt::Key_Down);
            break;
        case 'R':
            QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
            break;
        case 'L':
            QTest::keyClick(canvas, Qt::Key_Left, Qt::ShiftModifier);
            break;
        case 'U':
            QTest::keyClick(canvas, Qt::Key_Up, Qt::ShiftModifier);
            break;
        case 'D':
            QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
            break;
        // Letters arrive here as typed. Case matters: 'r' chooses the radius handle, while 'R' was
        // taken above as Shift+Right.
        default:
            QTest::keyClick(canvas, k.toLatin1());
            break;
        }
    }
}

// Leaves the turn counters alone, so on a new form they start from 0. layoutFigure() has to follow
// the writes, as it derives the points and marks from the angles.
void setFigure(Form1& form, double angleA, double angleB, double angleP)
{
    FigureState& s = form.state();
    s.angleA = angleA;
    s.angleB = angleB;
    s.angleP = angleP;
    form.layout().layoutFigure();
}

} // namespace

class tst_keyboard : public QObject
{
    Q_OBJECT
private slots:
    // Start-up figure: P 110, A 220, B 320, radius 250.
    void keysMoveTheChosenPoint_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("angleP");
        QTest::addColumn<double>("angleA");
        QTest::addColumn<double>("angleB");
        QTest::addColumn<int>("dragTarget");
        QTest::newRow("A, Right: counter-clockwise") << "a>" << 110.0 << 221.0 << 320.0 << 0;
        QTest::newRow("A, Up as Right") << "a^" << 110.0 << 221.0 << 320.0 << 0;
        QTest::newRow("A, Left: clockwise") << "a<" << 110.0 << 219.0 << 320.0 << 0;
        QTest::newRow("A, Down as Left") << "av" << 110.0 << 219.0 << 320.0 << 0;
        QTest::newRow("A, Shift+Right: 10") << "aR" << 110.0 << 230.0 << 320.0 << 0;
        QTest::newRow("A, Shift+Down: 10 back") << "aD" << 110.0 << 210.0 << 320.0 << 0;
        QTest::newRow("P, Shift+Up twice") << "pUU" << 130.0 << 220.0 << 320.0 << 0;
        QTest::newRow("B, Left three times") << "b<<<" << 110.0 << 220.0 << 317.0 << 0;
        // Choosing B replaces the choice of A, so A stays at 220.
        QTest::newRow("the last choice moves") << "ab>" << 110.0 << 220.0 << 321.0 << 0;
        // 320 + 5 * 10 is 370, which wraps to 10.
        QTest::newRow("B across 0 degrees") << "bRRRRR" << 110.0 << 220.0 << 10.0 << 0;
        QTest::newRow("no choice, no move") << "><^v" << 110.0 << 220.0 << 320.0 << 0;
        QTest::newRow("other letters choose nothing") << "x>" << 110.0 << 220.0 << 320.0 << 0;
    }
    void keysMoveTheChosenPoint()
    {
        QFETCH(QString, keys);
        QFETCH(double, angleP);
        QFETCH(double, angleA);
        QFETCH(double, angleB);
        QFETCH(int, dragTarget);
        Form1 form;
        press(form, keys);
        const FigureState& s = form.state();
        QCOMPARE(s.angleP, angleP);
        QCOMPARE(s.angleA, angleA);
        QCOMPARE(s.angleB, angleB);
        // The keys leave no drag running behind them.
        QCOMPARE(int(s.dragTarget), dragTarget);
    }

    // The radius handle: Right and Up one pixel larger, Left and Down smaller, inside the
    // band the drag keeps (75 < radius < 275, strictly).
    void keysChangeTheRadius_data()
    {
        QTest::addColumn<float>("radius");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<float>("expected");
        QTest::newRow("Right") << 250.0f << "r>" << 251.0f;
        QTest::newRow("Up") << 250.0f << "r^" << 251.0f;
        QTest::newRow("Left") << 250.0f << "r<" << 249.0f;
        QTest::newRow("Shift+Down") << 250.0f << "rD" << 240.0f;
        QTest::newRow("Shift+Right twice") << 250.0f << "rRR" << 270.0f;
        QTest::newRow("275 is outside the band") << 274.0f << "r>" << 274.0f;
        // A step that would leave the band is refused whole, not cut down to its edge: 270 + 10 is
        // 280, so the radius stays 270 rather than going to 274.
        QTest::newRow("Shift past the top stays") << 270.0f << "rR" << 270.0f;
        QTest::newRow("75 is outside the band") << 76.0f << "r<" << 76.0f;
        QTest::newRow("77 down to 76") << 77.0f << "r<" << 76.0f;
    }
    void keysChangeTheRadius()
    {
        QFETCH(float, radius);
        QFETCH(QString, keys);
        QFETCH(float, expected);
        Form1 form;
        FigureState& s = form.state();
        // Radius and handle describe the same size and have to be set together: for a radius of
        // 274 the handle goes to (699, 51).
        s.radius = radius;
        s.handleX = s.centerX + radius;
        s.handleY = float(s.centerY - radius);
        form.layout().layoutFigure();
        press(form, keys);
        QCOMPARE(s.radius, expected);
        // The handle stays on the corner of the circle's square.
        QCOMPARE(s.handleX, s.centerX + double(expected));
        QCOMPARE(s.handleY, float(s.centerY - expected));
        // P stays at its angle on the new circle.
        QCOMPARE(s.px, 425 + double(expected) * std::cos(110 * 3.14 / 180));
    }

    void readoutsFollowTheKeys()
    {
        Form1 form;
        const Controls& c = form.controls();
        // 320 - 220 is 100 for the central angle, and the inscribed angle is half of it.
        QCOMPARE(c.Label5[0]->text(), QStringLiteral("100"));
        QCOMPARE(c.Label5[1]->text(), QStringLiteral("50"));
        // Ten steps take A from 220 to 230, so the central angle shrinks to 320 - 230 = 90.
        press(form, QStringLiteral("a>>>>>>>>>>"));
        QCOMPARE(c.Label5[0]->text(), QStringLiteral("90"));
        QCOMPARE(c.Label5[1]->text(), QStringLiteral("45"));
        QCOMPARE(c.Label5[0]->accessibleName(), QStringLiteral("中心角 90 度"));
        QCOMPARE(c.Label5[1]->accessibleName(), QStringLiteral("円周角 45 度"));
        QVERIFY2(c.gamen->accessibleDescription().startsWith(
                     QStringLiteral("中心角 90 度、円周角 45 度。点 P 110 度、点 A 230 度")),
                 qPrintable(c.gamen->accessibleDescription()));
    }

    // The turn counters as a drag keeps them: A clockwise across 0 makes turnsA -1.
    void turnCountersAsForADrag_data()
    {
        QTest::addColumn<double>("angleA");
        QTest::addColumn<double>("angleB");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("expectedA");
        QTest::addColumn<int>("turnsA");
        QTest::addColumn<int>("turnsB");
        // 5 - 10 is -5, stored as 355 with turnsA -1. The angle plus 360 times its counter stays
        // continuous, here 355 - 360 = -5.
        QTest::newRow("A from 5 down across 0") << 5.0 << 100.0 << "aL" << 355.0 << -1 << 0;
        // The step back gives 365, stored as 5, and the counter returns to 0, so going there and
        // back leaves no trace.
        QTest::newRow("and back up") << 5.0 << 100.0 << "aLR" << 5.0 << 0 << 0;
        QTest::newRow("A from 0.5 one step") << 0.5 << 320.0 << "a<" << 359.5 << -1 << 0;
        QTest::newRow("B from 355 up across 0") << 200.0 << 355.0 << "bR" << 200.0 << 0 << 1;
    }
    void turnCountersAsForADrag()
    {
        QFETCH(double, angleA);
        QFETCH(double, angleB);
        QFETCH(QString, keys);
        QFETCH(double, expectedA);
        QFETCH(int, turnsA);
        QFETCH(int, turnsB);
        Form1 form;
        setFigure(form, angleA, angleB, 150);
        press(form, keys);
        const FigureState& s = form.state();
        QCOMPARE(s.angleA, expectedA);
        QCOMPARE(int(s.turnsA), turnsA);
        QCOMPARE(int(s.turnsB), turnsB);
    }

    // A key step repaints the marks as a drag step does: on a cleared canvas, or with
    // nonClear ticked over the marks of the steps before.
    void keyStepsPaintTheMarks_data()
    {
        QTest::addColumn<bool>("nonClear");
        QTest::newRow("cleared each step") << false;
        QTest::newRow("nonClear keeps the earlier marks") << true;
    }
    void keyStepsPaintTheMarks()
    {
        QFETCH(bool, nonClear);
        Form1 byKey, fresh;
        // Ticked before the first key, so that with nonClear on the marks for P at 110 and 120 are
        // still there when P reaches 130.
        byKey.controls().Check3->setChecked(nonClear);
        press(byKey, QStringLiteral("pRR"));
        // The reference form keeps Check3 unticked and reaches P = 130 in one layout on a cleared
        // canvas, so it holds a single set of marks.
        setFigure(fresh, 220, 320, 130);
        QCOMPARE(byKey.state().angleP, 130.0);
        QCOMPARE(byKey.controls().Label5[1]->text(), fresh.controls().Label5[1]->text());
        const QImage& keyed = byKey.controls().gamen->raster().image();
        const QImage& laidOut = fresh.controls().gamen->raster().image();
        // Both forms have the same angles by now, so a difference can only be marks kept from
        // earlier steps: required with nonClear, forbidden without it.
        QCOMPARE(keyed == laidOut, !nonClear);
    }

    void markShowsTheKeyboardChoice()
    {
        Form1 form;
        form.show();
        // Focus changes reach the canvas only while its window is active, and the focus check at
        // the end relies on them.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const ShapeObject* mark = form.keyMark();
        const FigureState& s = form.state();
        QVERIFY2(!mark->visible(), "no mark for a pointer user");
        press(form, QStringLiteral("a"));
        QVERIFY(mark->visible());
        // The mark is a box around the chosen point, so its left edge plus half its width must
        // give the point's x. The cast is there because QCOMPARE wants one type on both sides.
        QCOMPARE(mark->left() + mark->width() / 2, float(s.ax));
        QCOMPARE(mark->top() + mark->height() / 2, float(s.ay));
        press(form, QStringLiteral("R"));
        QCOMPARE(mark->left() + mark->width() / 2, float(s.ax));
        press(form, QStringLiteral("r"));
        // Around the middle of the 8-pixel handle.
        QCOMPARE(mark->left() + mark->width() / 2, float(s.handleX + 4));
        QCOMPARE(mark->top() + mark->height() / 2, float(s.handleY + 4));

        // A pointer press takes the mark and the choice away.
        QTest::mousePress(form.controls().gamen, Qt::LeftButton, {}, QPoint(20, 600));
        QTest::mouseRelease(form.controls().gamen, Qt::LeftButton, {}, QPoint(20, 600));
        QVERIFY(!mark->visible());
        // The radius handle was the last choice, so an arrow that still acted would change the
        // radius from 250 to 251.
        const float radius = s.radius;
        press(form, QStringLiteral(">"));
        QCOMPARE(s.radius, radius);

        // So does the canvas losing the focus.
        press(form, QStringLiteral("b"));
        QVERIFY(mark->visible());
        form.controls().Command1->setFocus(Qt::TabFocusReason);
        QVERIFY(!mark->visible());
        QCOMPARE(form.figureKeys().chosen(), DragNothing);
    }

    void keysMoveNothingInMemoOrLineMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("memo") << 0;
        QTest::newRow("straight lines") << 1;
    }
    void keysMoveNothingInMemoOrLineMode()
    {
        QFETCH(int, mode);
        Form1 form;
        QPushButton* button = mode == 0 ? form.controls().Command3 : form.controls().Command5;
        button->click();
        press(form, QStringLiteral("aRRpR"));
        // With the figure keys active, the same string would have taken A to 240 and P to 120.
        QCOMPARE(form.state().angleA, 220.0);
        QCOMPARE(form.state().angleP, 110.0);
        QVERIFY(!form.keyMark()->visible());
    }
};

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(tst_keyboard)
#include "tst_keyboard.moc"
