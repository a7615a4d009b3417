/*
 * Checks where a new form puts its figure, what a layout pass moves and repaints, and what a reset
 * restores or leaves alone. The tests write angles, radius or flags straight into the form's
 * state, or drive its widgets, then run the layout or the reset and read the results back from the
 * canvas objects, the raster image and the labels. Writing the state moves nothing by itself, so a
 * layout or a reset has to run before positions are compared.
 */
#include "Canvas.h"
#include "FigureLayout.h"
#include "Form1.h"
#include "Grid.h"
#include "InitialScreenReset.h"
#include "Palette.h"
#include "WindowOps.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace
{
// The tolerance is absolute, a thousandth of a pixel, for expected values written to four
// decimals. A NaN on either side gives false, so a failed calculation cannot pass.
bool near(double actual, double expected)
{
    return std::fabs(actual - expected) < 1e-3;
}
} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for its
// namesake. Each test builds its own Form1, so nothing carries over from one to the next.
class tst_layout : public QObject
{
    Q_OBJECT
private slots:
    void startUpFigure()
    {
        Form1 form;
        const FigureState& s = form.state();
        const CanvasObjects& o = form.objects();
        // These values rest on 3.14 as pi: P at 110 degrees has x = 425 + 250 * cos(110 * 3.14 /
        // 180) = 339.7236. A more exact pi would give about 339.495 and fail here.
        QVERIFY(near(s.px, 339.7236) && near(s.py, 89.9937));
        QVERIFY(near(s.ax, 233.1764) && near(s.ay, 485.3238));
        QVERIFY(near(s.bx, 616.0553) && near(s.by, 486.2385));
        QCOMPARE(s.handleX, 675.0);
        QCOMPARE(s.handleY, 75.0f);

        QCOMPARE(o.Line1[0]->x1(), 425.0f);
        QCOMPARE(o.Line1[0]->y1(), 325.0f);
        // The state holds this coordinate as a double and the line as a float, so it is narrowed
        // before the comparison.
        QCOMPARE(o.Line1[0]->x2(), float(s.ax));
        QCOMPARE(o.Line1[1]->y2(), float(s.by));
        QCOMPARE(o.Line1[3]->x1(), float(s.px));
        QCOMPARE(o.Line1[3]->y2(), float(s.ay));
        QCOMPARE(o.Line1[4]->x2(), float(s.bx));
        QVERIFY(near(o.Line1[2]->x1(), 339.7236) && near(o.Line1[2]->y1(), 89.9937));
        // The far end is worked out at P's angle plus 180 degrees, not by mirroring P in the
        // centre. With 3.14 as pi the two differ: mirroring would give x = 850 - 339.7236 =
        // 510.2764.
        QVERIFY(near(o.Line1[2]->x2(), 509.9019) && near(o.Line1[2]->y2(), 560.1417));

        QVERIFY(near(o.Label2[0]->left(), 314.0794) && near(o.Label2[0]->top(), 37.3927));
        QVERIFY(near(o.Label2[1]->left(), 198.1576) && near(o.Label2[1]->top(), 489.5626));
        QVERIFY(near(o.Label2[2]->left(), 626.9819) && near(o.Label2[2]->top(), 490.5871));
        QCOMPARE(o.Label2[3]->left(), 372.0f);
        QCOMPARE(o.Label2[3]->top(), 305.0f);
        QVERIFY(near(o.Label2[4]->left(), 508.0901) && near(o.Label2[4]->top(), 573.3587));

        // The circle's box follows from centre and radius: 425 - 250 = 175, 325 - 250 = 75, and a
        // side of 2 * 250 = 500. The handle sits at its top right corner, 425 + 250 = 675.
        QCOMPARE(o.Shape2->left(), 175.0f);
        QCOMPARE(o.Shape2->top(), 75.0f);
        QCOMPARE(o.Shape2->width(), 500.0f);
        QCOMPARE(o.Shape2->height(), 500.0f);
        QCOMPARE(o.Shape3->left(), 675.0f);
        QCOMPARE(o.Shape3->top(), 75.0f);
        QCOMPARE(o.Shape3->width(), 8.0f);

        for (const LineObject* line : o.Line4) {
            QCOMPARE(line->x1(), 1000.0f);
            QCOMPARE(line->x2(), 1000.0f);
        }
        for (size_t i = 0; i < 10; ++i) {
            QCOMPARE(o.Line5[i]->x1(), 1100.0f);
            QCOMPARE(o.Line5[i]->x2(), 1100.0f);
            QCOMPARE(o.Label3[i]->left(), 1200.0f);
        }
        // Parked objects keep their y coordinates.
        QCOMPARE(o.Line4[2]->y1(), 480.0f);
        QCOMPARE(o.Line5[3]->y2(), 600.0f);
    }

    void layoutPlacesHiddenObjectsToo()
    {
        Form1 form;
        FigureState& s = form.state();
        // Only the angle is set; px and the line ends have to be worked out again by the layout.
        s.angleP = 200;
        form.layout().layoutFigure();
        const LineObject* aux = form.objects().Line1[2];
        QVERIFY(!aux->visible());
        QCOMPARE(aux->x1(), float(s.px));
        // 380 is 200 + 180, not reduced to 20. As 3.14 falls short of pi, a full turn does not
        // cancel out: 20 degrees would put x about 0.27 lower, far beyond the tolerance.
        QVERIFY(near(aux->x2(), 425 + 250 * std::cos(380 * 3.14 / 180)));
    }

    void layoutClearsTheCanvas()
    {
        Form1 form;
        Raster& raster = form.controls().gamen->raster();
        raster.setDrawWidth(6);
        // Row 600 lies below the circle, whose box ends at 575, so no part of the outline covers
        // the pixel sampled later.
        raster.line(20, 600, 200, 600, Green);
        form.layout().layoutFigure();
        QCOMPARE(raster.image().pixel(100, 600), paletteRgb(White));
        // Ten pixels below the centre, inside the mark at O. It is blue only if the marks are
        // painted after the canvas is cleared.
        QCOMPARE(raster.image().pixel(425, 335), paletteRgb(Blue));
    }

    // Box indices from 0: the reset unticks every slot box, raising the handler of each
    // one that was ticked, so that line mode has all five slots again.
    void resetRaisesOnlyTheTickedSlotBoxes_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        // Row names count the boxes from 1, the values from 0.
        QTest::newRow("boxes 2 and 4") << QList<int>{1, 3};
        QTest::newRow("box 5") << QList<int>{4};
        QTest::newRow("all five") << QList<int>{0, 1, 2, 3, 4};
    }
    void resetRaisesOnlyTheTickedSlotBoxes()
    {
        QFETCH(QList<int>, ticked);
        Form1 form;
        Controls& c = form.controls();
        // The boxes are ticked before the signals are connected, so only the changes made by the
        // reset are recorded.
        for (int i : ticked)
            c.Check1[i]->setChecked(true);
        QList<int> raised;
        for (int i = 0; i < 5; ++i)
            connect(c.Check1[i], &QCheckBox::toggled, &form, [&raised, i] { raised << i; });
        form.initialScreenReset().resetFigure();
        // Comparing whole lists also catches a box raised twice or out of ascending order.
        QCOMPARE(raised, ticked);
        for (QCheckBox* box : c.Check1)
            QVERIFY(!box->isChecked());
    }

    void resetRestoresTheInitialScreen()
    {
        Form1 form;
        Controls& c = form.controls();
        FigureState& s = form.state();
        // Leave the window in a used state.
        c.Command4->click(); // grid shown
        QCOMPARE(s.gridShown, Flag{1});
        QVERIFY(captionBold(c.Command4));
        setCaptionBold(c.Command3, true);
        setCaptionBold(c.Command5, true);
        c.Option1[3]->setEnabled(true);
        c.Option1[3]->setChecked(true);
        c.Check2[0]->setChecked(true);
        c.Check4->setChecked(true);
        c.Check3->setChecked(true);
        s.memoMode = 1;
        s.lineSlot = 3;
        s.dragTarget = DragB;
        s.traceCount = 4;
        s.turnsA = -1;
        s.turnsB = 1;
        s.radius = 100;
        // The handle agrees with the radius of 100 set above: 425 + 100 = 525 and 325 - 100 = 225.
        s.handleX = 525;
        s.handleY = 225;
        s.angleP = 10;
        s.penDown = 1;
        s.lastX = 12;
        form.objects().Shape1->setVisible(true);

        form.initialScreenReset().resetFigure();

        QCOMPARE(s.memoMode, Flag{0});
        QCOMPARE(s.lineMode, Flag{0});
        QCOMPARE(s.lineSlot, Integer{0});
        QCOMPARE(s.dragTarget, Integer{0});
        QCOMPARE(s.gridShown, Flag{0});
        QCOMPARE(s.traceCount, Integer{0});
        QCOMPARE(s.turnsA, Integer{0});
        QCOMPARE(s.turnsB, Integer{0});
        QCOMPARE(s.radius, 250.0f);
        QCOMPARE(s.handleX, 675.0);
        QCOMPARE(s.handleY, 75.0f);
        QCOMPARE(s.angleP, 110.0);
        QCOMPARE(form.objects().Shape3->left(), 675.0f);
        // Left as they were.
        QCOMPARE(s.penDown, Flag{1});
        QCOMPARE(s.lastX, 12.0);
        QVERIFY(c.Check2[0]->isChecked());
        QVERIFY(c.Check3->isChecked());
        QVERIFY(c.Check4->isChecked());
        // Captions plain, grid hidden, cursor hidden, options disabled with their selection.
        QVERIFY(!captionBold(c.Command3) && !captionBold(c.Command4) && !captionBold(c.Command5));
        for (const LineObject* line : form.objects().Line2)
            QVERIFY(!line->visible());
        QVERIFY(!form.objects().Shape1->visible());
        // Disabling the options must not clear the group's selection. The cast gives both sides of
        // the comparison the same pointer type.
        QCOMPARE(c.options->checkedButton(), static_cast<QAbstractButton*>(c.Option1[3]));
        QVERIFY(!c.Option1[3]->isEnabled());
        QCOMPARE(c.gamen->raster().drawWidth(), 1);
        // The next click shows the grid again.
        c.Command4->click();
        QVERIFY(form.objects().Line3[34]->visible());
    }

    void initialScreenButton()
    {
        Form1 form;
        form.state().angleB = 10;
        form.state().radius = 120;
        QTest::mouseClick(form.controls().Command1, Qt::LeftButton);
        QCOMPARE(form.state().angleB, 320.0);
        QCOMPARE(form.state().radius, 250.0f);
        // The width is 2 * 250, so the button has to lay the figure out again as well as restore
        // the state.
        QCOMPARE(form.objects().Shape2->width(), 500.0f);
    }

    // The steps that once hid the first figure of the inscribed read-out under the canvas:
    // both read-outs ticked, the canvas clicked, A chosen and turned 103 degrees clockwise.
    // Both stay beside the canvas and their degree signs, in their face and height.
    void readoutsStayBesideTheCanvas()
    {
        Form1 form;
        Controls& c = form.controls();
        // A copy taken before any read-out changes, to compare the fonts with at the end.
        const QFont designed = c.Label5[1]->font();
        QTest::mouseClick(c.Check2[1], Qt::LeftButton);
        QTest::mouseClick(c.Check2[0], Qt::LeftButton);
        QTest::mouseClick(c.gamen, Qt::LeftButton, {}, QPoint(800, 560));
        QTest::keyClick(c.gamen, Qt::Key_A);
        // The arc from A to B starts at 320 - 220 = 100 degrees. 103 presses of one degree take A
        // to 117, so the arc reads 320 - 117 = 203 and the inscribed angle half of that, 101.5.
        for (int i = 0; i < 103; ++i)
            QTest::keyClick(c.gamen, Qt::Key_Left);
        QCOMPARE(c.Label5[0]->text(), QStringLiteral("203"));
        QCOMPARE(c.Label5[1]->text(), QStringLiteral("101.5"));
        for (QLabel* readout : c.Label5) {
            // isHidden looks at the label's own state, while isVisible would also need the window
            // to be shown, which this test does not do.
            QVERIFY(!readout->isHidden());
            QVERIFY2(!readout->geometry().intersects(c.gamen->geometry()),
                     qPrintable(QStringLiteral("%1 reaches x %2 under the canvas, which ends at %3")
                                    .arg(readout->objectName())
                                    .arg(readout->x())
                                    .arg(c.gamen->geometry().right())));
            // QRect::right() is left + width - 1, so 981 is the last column the label covers. Both
            // labels end there whatever the length of their text.
            QCOMPARE(readout->geometry().right(), 981);
            // Only family and pixel size are compared, which leaves other font attributes free to
            // differ for the longer text "101.5".
            QCOMPARE(readout->font().family(), designed.family());
            QCOMPARE(readout->font().pixelSize(), designed.pixelSize());
        }
        // Three figures fit as designed.
        QCOMPARE(c.Label5[0]->font(), designed);
    }
};

// Supplies a main() with the QApplication that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_layout)
#include "tst_layout.moc"
