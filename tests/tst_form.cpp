/*
 * Checks the main window from outside: where its controls sit, their captions, fonts and start-up
 * state, how the mode buttons enable the option buttons, the keyboard order, and what a screen
 * reader is told. Each slot that needs a window builds its own Form1 and finds widgets by object
 * name or through controls(), objects() and state(), so no window state passes from one slot or
 * data row to the next. Tests that read the focus or drag the mouse first show the form and wait
 * for it. The helpers read captions and record a round of Tab presses.
 */
#include "Canvas.h"
#include "FigureLayout.h"
#include "Form1.h"
#include "FormDescription.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace
{

// Reads the caption by trying widget classes in turn. A widget of another kind, such as the
// canvas, gives an empty string, which is what its row expects.
QString captionOf(QWidget* w)
{
    // QCheckBox must be tried before QAbstractButton, its base class, or the line breaks would
    // stay in. They are removed so that a wrapped caption compares equal to the plain text in the
    // table.
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return box->text().remove(QLatin1Char('\n'));
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    return {};
}

// The design names of the widgets that Tab visits from the focused one, until it comes
// back to where it started (or gives up after limit stops).
QStringList tabWalk(QWidget* window, int limit = 60)
{
    QStringList stops;
    // A widget must have the focus before the call, as the first Tab is sent to it.
    QWidget* start = QApplication::focusWidget();
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // The walk also ends if the focus is lost or moves to another window; the list then comes
        // out short and the comparison fails.
        if (!now || now->window() != window)
            break;
        // The name is added before the check for the start, so a full round ends with the starting
        // widget.
        stops << now->objectName();
        if (now == start)
            break;
    }
    return stops;
}

// Builds names in the form of the object names, with both ends included: names("Check1", 0, 4)
// gives the five names from Check1(0) to Check1(4).
QStringList names(const char* name, int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
    return list;
}

} // namespace

class tst_form : public QObject
{
    Q_OBJECT
private slots:
    void controlsAtTheirDesignPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        // The object name serves as the row's tag too, so a failure shows which control is meant.
        const auto row = [](const char* name, int x, int y, int w, int h, const char* caption) {
            QTest::newRow(name) << QString::fromUtf8(name) << QRect(x, y, w, h)
                                << QString::fromUtf8(caption);
        };
        row("Command5", 256, 8, 57, 33, "直線");
        row("Option2(0)", 320, 8, 33, 17, "赤");
        row("Option2(1)", 360, 8, 33, 17, "緑");
        row("Option2(2)", 400, 8, 33, 17, "青");
        row("Option2(3)", 440, 8, 33, 17, "白");
        row("Check1(0)", 320, 24, 25, 17, "1");
        row("Check1(1)", 352, 24, 25, 17, "2");
        row("Check1(2)", 384, 24, 25, 17, "3");
        row("Check1(3)", 416, 24, 25, 17, "4");
        row("Check1(4)", 448, 24, 25, 17, "5");
        row("Command3", 544, 8, 57, 33, "メモ");
        // The widths overlap the next button in the row: 640 + 57 = 697, past the next left edge
        // at 680. These figures are fixed places, not the result of a layout rule.
        row("Option1(4)", 640, 8, 57, 17, "赤");
        row("Option1(5)", 680, 8, 57, 17, "緑");
        row("Option1(6)", 720, 8, 57, 17, "青");
        row("Option1(7)", 760, 8, 81, 17, "消しゴム");
        row("Option1(0)", 640, 24, 57, 17, "赤");
        row("Option1(1)", 680, 24, 57, 17, "緑");
        row("Option1(2)", 720, 24, 57, 17, "青");
        row("Option1(3)", 760, 24, 81, 17, "消しゴム");
        row("Command1", 912, 8, 81, 33, "初期画面");
        row("Command4", 928, 64, 65, 33, "方眼");
        row("Check2(1)", 920, 120, 73, 25, "円周角");
        row("Label6(1)", 984, 144, 17, 17, "°");
        row("Check2(0)", 920, 192, 73, 25, "中心角");
        row("Label6(0)", 984, 216, 9, 17, "°");
        row("Check5", 920, 264, 73, 49, "円周角に対する弧");
        row("Label10", 920, 318, 81, 17, "メモは消去される");
        row("Label8", 912, 348, 81, 17, "５カ所まで");
        row("Command7(0)", 912, 360, 81, 33, "跡を残す");
        row("Label9", 912, 412, 81, 17, "新しい跡から順に");
        row("Command7(1)", 912, 424, 81, 33, "跡を消す");
        row("Check4", 920, 488, 73, 25, "補助線");
        row("Check3", 920, 536, 73, 25, "nonClear");
        row("Command6", 928, 584, 65, 33, "印刷");
        row("Command2", 912, 640, 81, 33, "終了");
        row("gamen", 16, 56, 878, 630, "");
    }
    void controlsAtTheirDesignPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        Form1 form;
        // The search covers children at any depth. The check after it returns from the test when
        // the name is unknown, before the pointer is used.
        auto* w = form.findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        // geometry() is relative to the parent widget, so moving a control into another container
        // changes the value compared here.
        QCOMPARE(w->geometry(), geometry);
        QCOMPARE(captionOf(w), caption);
    }

    void selfSizingLabels()
    {
        Form1 form;
        const Controls& c = form.controls();
        QCOMPARE(c.Label1->pos(), QPoint(32, 8));
        QCOMPARE(c.Label1->text(), QStringLiteral("円周角"));
        QCOMPARE(c.Label4[0]->pos(), QPoint(608, 10));
        QCOMPARE(c.Label4[1]->pos(), QPoint(608, 27));
        // Right-aligned read-outs grow to the left and keep their place by the degree sign:
        // their left edge is where Qt's width of the caption in their font puts it, for
        // three digits and for two.
        for (const double angleB : {320.0, 300.0}) {
            form.state().angleB = angleB;
            // Setting the state alone is not enough for this test; the layout call brings the
            // read-outs up to date with it.
            form.layout().layoutFigure();
            for (const auto& [readout, top] : {std::pair{c.Label5[1], 144}, {c.Label5[0], 216}}) {
                // A separate label with the same text, style and font gives the expected size
                // without relying on the read-out's own geometry.
                QLabel caption(readout->text());
                caption.setStyle(readout->style());
                caption.setFont(readout->font());
                // The rectangle is given by its corner pixels, both included. With the left edge
                // at 982 - width and the right at 981, it is exactly width pixels wide whatever
                // the caption.
                QCOMPARE(readout->geometry(),
                         QRect(QPoint(982 - caption.sizeHint().width(), top),
                               QPoint(981, top + caption.sizeHint().height() - 1)));
            }
        }
        QCOMPARE(c.Label5[0]->text(), QStringLiteral("80"));
        QCOMPARE(c.Label5[0]->textFormat(), Qt::PlainText);
    }

    void windowAndFonts()
    {
        Form1 form;
        QCOMPARE(form.size(), QSize(1014, 700));
        // Equal minimum and maximum sizes fix the window's size.
        QCOMPARE(form.minimumSize(), form.maximumSize()); // resizing moves nothing
        QCOMPARE(form.windowTitle(), QStringLiteral("円周角の定理　　 by Kestrin"));
        QCOMPARE(form.palette().color(QPalette::Window), QColor(192, 255, 192));
        const Controls& c = form.controls();
        QCOMPARE(c.Label1->palette().color(QPalette::Window), QColor(0, 128, 0));
        QCOMPARE(c.Label1->palette().color(QPalette::WindowText), QColor(0, 255, 0));
        QCOMPARE(c.Label10->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(c.Command1->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        // Design points at 96 pixels per inch, whatever the screen's DPI: 12 pt is 16 px,
        // 27.75 pt 37 px, 8.25 pt 11 px.
        QCOMPARE(c.Command1->font().pixelSize(), 16);
        // Pixel sizes are points * 96 / 72, so 27.75 * 96 / 72 = 37. Comparing pixels keeps the
        // test independent of the screen.
        QVERIFY(c.Check2[0]->font().bold());
        QCOMPARE(c.Label5[0]->font().pixelSize(), 37);
        QCOMPARE(c.Label10->font().pixelSize(), 11);
        // The face resolves to a real Japanese face on this machine.
        const QString resolved = QFontInfo(c.Command1->font()).family();
        QVERIFY2(resolved.contains(QStringLiteral("Gothic")) ||
                     resolved == QStringLiteral("ＭＳ Ｐゴシック"),
                 qPrintable(resolved));
    }

    void designFacesHaveStandIns_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QStringList>("standIns");
        // The English names first (a Windows that has the faces but not in Japanese), then
        // the faces every Windows 10 and 11 has, then Debian's IPA faces.
        QTest::newRow("gothic") << QStringLiteral("ＭＳ Ｐゴシック")
                                << QStringList{"MS PGothic", "Yu Gothic", "Meiryo", "IPAPGothic",
                                               "IPAGothic"};
        QTest::newRow("mincho") << QStringLiteral("ＭＳ Ｐ明朝")
                                << QStringList{"MS PMincho", "Yu Mincho", "IPAPMincho",
                                               "IPAMincho"};
    }

    void designFacesHaveStandIns()
    {
        QFETCH(QString, face);
        QFETCH(QStringList, standIns);
        // The substitution table belongs to the whole application. Names left by an earlier call
        // would mix with the new ones, so the entry is cleared first.
        QFont::removeSubstitutions(face);
        installFontSubstitutions();
        // Qt keeps the names in lower case; font matching ignores case.
        QStringList expected;
        for (const QString& name : standIns)
            expected << name.toLower();
        // Compares the order as well as the names, since Qt tries substitutes in list order.
        QCOMPARE(QFont::substitutes(face), expected);
    }

    void startUpState()
    {
        Form1 form;
        const Controls& c = form.controls();
        const CanvasObjects& o = form.objects();
        const FigureState& s = form.state();
        QCOMPARE(s.memoColor, Integer{12});
        QCOMPARE(s.lineColor, Integer{12});
        // Option2(0) is the one selected option button.
        QCOMPARE(c.options->checkedButton(), static_cast<QAbstractButton*>(c.Option2[0]));
        QVERIFY(!c.Option1[0]->isChecked());
        // Eight Option1 buttons and four Option2 buttons share one group.
        QCOMPARE(c.options->buttons().size(), 12);
        for (QCheckBox* box : form.findChildren<QCheckBox*>())
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        for (int i = 0; i < 2; ++i) {
            // The form is never shown here, so isVisible() would be false for all its children.
            // isHidden() is true for a child only when it was hidden itself.
            QVERIFY(c.Label5[i]->isHidden());
            QVERIFY(c.Label6[i]->isHidden());
        }
        QVERIFY(!o.Line1[2]->visible());
        QVERIFY(!o.Label2[4]->visible());
        QVERIFY(!o.Shape1->visible());
        QCOMPARE(o.Line2.size(), size_t{26});
        QCOMPARE(o.Line3.size(), size_t{35});
        for (const LineObject* line : o.Line2)
            QVERIFY(!line->visible());
        for (const LineObject* line : o.Line3)
            QVERIFY(!line->visible());
        // The marks painted last leave the draw width at 1.
        QCOMPARE(c.gamen->raster().drawWidth(), 1);
        // With no mode on at start-up, every option button is disabled; the mode tests below
        // switch them on.
        for (QAbstractButton* option : c.options->buttons())
            QVERIFY2(!option->isEnabled(), qPrintable(option->objectName()));
    }

    void checkBoxRaisesItsHandlerOnChangeFromCode()
    {
        Form1 form;
        QCheckBox* box = form.controls().Check3;
        // The spy is attached before the first change, so it counts one signal for the two calls
        // from code and one more for the click.
        QSignalSpy spy(box, &QCheckBox::toggled);
        box->setChecked(true);
        box->setChecked(true); // no change, no click
        QCOMPARE(spy.count(), 1);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(spy.count(), 2);
        QVERIFY(!box->isChecked());
    }

    void optionButtonsFormOneGroup()
    {
        Form1 form;
        Controls& c = form.controls();
        FigureState& s = form.state();
        c.Option1[3]->setEnabled(false);
        // The group is exclusive across both arrays, so selecting a pen must clear the line colour
        // that was selected at start-up.
        c.Option1[3]->setChecked(true); // disabled buttons can be selected from code
        QVERIFY(c.Option1[3]->isChecked());
        QVERIFY(!c.Option2[0]->isChecked());
        // Selecting an option raises its handler only when it was not selected.
        s.lineColor = 0;
        c.Option2[2]->setChecked(true);
        QCOMPARE(s.lineColor, Integer{9});
        s.lineColor = 0;
        c.Option2[2]->setChecked(true);
        QCOMPARE(s.lineColor, Integer{0});
        QVERIFY(!c.Option1[3]->isChecked());
    }

    void canvasHasTheFocusAtStartUp()
    {
        Form1 form;
        form.show();
        // focusWidget() reports a widget only while a window of the application is active, so the
        // test waits for that.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.controls().gamen));
    }

    // Tab goes round the designed order; option buttons are stops while enabled, whichever
    // of them had the focus before a mode switch disabled it.
    void tabOrderThroughModeSwitches_data()
    {
        // Each letter is one step: m clicks Command3, l clicks Command5, f focuses an option
        // button. For example, mflfm turns the memo on, focuses a pen, changes to lines, focuses a
        // colour and returns to the memo. The two flags say which option buttons are enabled at
        // the end.
        QTest::addColumn<QString>("switches");
        QTest::addColumn<bool>("pens");
        QTest::addColumn<bool>("colours");
        QTest::newRow("figure mode") << "" << false << false;
        QTest::newRow("memo") << "m" << true << false;
        QTest::newRow("memo, pen focused, lines") << "mfl" << false << true;
        QTest::newRow("lines, colour focused, memo") << "lfm" << true << false;
        QTest::newRow("memo, lines, memo") << "mflfm" << true << false;
        // The second click on the same mode button turns the mode off, so neither group of option
        // buttons is a stop.
        QTest::newRow("memo on and off") << "mfm" << false << false;
    }
    void tabOrderThroughModeSwitches()
    {
        QFETCH(QString, switches);
        QFETCH(bool, pens);
        QFETCH(bool, colours);
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Controls& c = form.controls();
        for (const QChar step : switches) {
            if (step == QLatin1Char('m'))
                c.Command3->click();
            else if (step == QLatin1Char('l'))
                c.Command5->click();
            else // the focus on the enabled option button Qt would keep the Tab stop on
                (c.Option1[0]->isEnabled() ? c.Option1[2] : c.Option2[1])->setFocus();
        }
        // The walk starts at the canvas, so the canvas is also the last name expected.
        c.gamen->setFocus();
        // The round has 19 stops with no mode on, 27 with the eight pens and 23 with the four
        // colours, all well under the limit of 60.
        QStringList expected = {"Command1", "Command2", "Command3"};
        if (pens)
            expected << names("Option1", 0, 7);
        expected << "Command4"
                 << "Command5" << names("Check1", 0, 4);
        if (colours)
            expected << names("Option2", 0, 3);
        expected << "Check2(0)"
                 << "Check3"
                 << "Command6"
                 << "Check4"
                 << "Command7(0)"
                 << "Command7(1)"
                 << "Check2(1)"
                 << "Check5"
                 << "gamen";
        // Every enabled option button is expected as a stop of its own, although Qt by default
        // gives an exclusive group one Tab stop, its checked button.
        QCOMPARE(tabWalk(&form), expected);
    }

    void arrowKeysMoveWithinARow()
    {
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Controls& c = form.controls();
        // The pens are disabled until the memo mode is on, and a disabled button cannot take the
        // focus.
        c.Command3->click();
        c.Option1[0]->setFocus();
        QTest::keyClick(c.Option1[0], Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(c.Option1[1]));
        // The arrow key must select as well as move the focus, and the selection must run the
        // handler, which sets memoColor to 10.
        QVERIFY(c.Option1[1]->isChecked());
        QCOMPARE(form.state().memoColor, Integer{10});
    }

    void spokenNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("spoken");
        const auto row = [](const char* name, const char* spoken) {
            QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(spoken);
        };
        // Several buttons share a visible caption: 赤 stands on Option1(0), Option1(4) and
        // Option2(0). The spoken name adds the group to tell them apart.
        row("Option1(0)", "細字 赤");
        row("Option1(3)", "細字 消しゴム");
        row("Option1(4)", "太字 赤");
        row("Option1(6)", "太字 青");
        row("Option1(7)", "太字 消しゴム");
        row("Option2(0)", "直線の色 赤");
        row("Option2(3)", "直線の色 白");
        row("Check1(0)", "直線 1");
        row("Check1(4)", "直線 5");
        // The read-outs are hidden at start-up but already have their names, with the angles of
        // the starting figure.
        row("Label5(0)", "中心角 100 度");
        row("Label5(1)", "円周角 50 度");
        row("Check5", "円周角に対する弧");
        row("gamen", "図");
    }
    void spokenNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, spoken);
        Form1 form;
        auto* w = form.findChild<QWidget*>(name);
        QVERIFY(w);
        QCOMPARE(w->accessibleName(), spoken);
    }

    void rolesAndDescription()
    {
        Form1 form;
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(form.controls().gamen);
        QVERIFY(canvas);
        QCOMPARE(canvas->role(), QAccessible::Canvas);
        QCOMPARE(canvas->text(QAccessible::Name), QStringLiteral("図"));
        // The central angle is 320 - 220 = 100 degrees, and the angle at the circumference is half
        // of it, 50. Only the start of the text is fixed here; more may follow.
        QVERIFY2(
            canvas->text(QAccessible::Description)
                .startsWith(QStringLiteral("中心角 100 度、円周角 50 度。点 P 110 度、点 A 220 "
                                           "度、点 B 320 度、半径 250。")),
            qPrintable(canvas->text(QAccessible::Description)));
    }

    // A drag of P, released, tells a screen reader P's angle in whole degrees of a turn.
    void descriptionReadsPInWholeDegrees_data()
    {
        // The angles are measured around (425, 325) in canvas pixels, counter-clockwise from the
        // right. (625, 327) is 200 right and 2 down, or about 359.4 degrees. (625, 326) gives
        // about 359.7, which rounds to 360 and has to be read as 0.
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<QString>("reads");
        QTest::newRow("at 180") << QPoint(100, 325) << "点 P 180 度";
        QTest::newRow("at 359.4") << QPoint(625, 327) << "点 P 359 度";
        QTest::newRow("at 359.7, a whole turn") << QPoint(625, 326) << "点 P 0 度";
    }
    void descriptionReadsPInWholeDegrees()
    {
        QFETCH(QPoint, release);
        QFETCH(QString, reads);
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Canvas* canvas = form.controls().gamen;
        // The press has to land on P's handle: at 110 degrees and radius 250 P lies at about
        // (339.5, 90.1). The release point is off the circle, as only its direction counts.
        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(340, 90));
        QTest::mouseMove(canvas, release);
        // The description is read only after the release, which ends the drag.
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, release);
        const QString description = canvas->accessibleDescription();
        QVERIFY2(description.contains(reads), qPrintable(description));
    }

    // The mode buttons are checked while their mode is on; a click that switches nothing
    // on leaves them unchecked, and they look as the design draws them.
    void modeButtonsShowTheirState()
    {
        Form1 form;
        Controls& c = form.controls();
        for (QPushButton* b : {c.Command3, c.Command4, c.Command5})
            QVERIFY2(b->isCheckable() && !b->isChecked(), qPrintable(b->objectName()));
        // The two modes exclude each other: switching lines on turns the memo button off, and a
        // second click on Command5 leaves both off.
        c.Command3->click();
        QVERIFY(c.Command3->isChecked() && !c.Command5->isChecked());
        c.Command5->click();
        QVERIFY(!c.Command3->isChecked() && c.Command5->isChecked());
        c.Command5->click();
        QVERIFY(!c.Command5->isChecked());
        c.Command4->click();
        QVERIFY(c.Command4->isChecked());
        // Command1 resets the window, and the grid button must follow.
        c.Command1->click();
        QVERIFY(!c.Command4->isChecked());
        // All five slots used: 直線 switches nothing on.
        for (QCheckBox* box : c.Check1)
            box->setChecked(true);
        // A click toggles a checkable button by itself, so the button has to be set back when the
        // mode does not start.
        c.Command5->click();
        QVERIFY(!c.Command5->isChecked());
        QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(c.Command3);
        // The accessible state is read before and after the click, so the same interface must
        // report the change.
        QVERIFY(!memo->state().checked);
        c.Command3->click();
        QVERIFY(memo->state().checked);
        // Drawn the same, on or off, bold caption alike.
        const QImage on = c.Command3->grab().toImage();
        c.Command3->setChecked(false);
        QCOMPARE(c.Command3->grab().toImage(), on);
    }

    void canvasObjectsAtDesignPlaces()
    {
        Form1 form;
        const CanvasObjects& o = form.objects();
        QCOMPARE(o.Shape3->width(), 8.0f);
        QCOMPARE(o.Shape3->height(), 8.0f);
        QCOMPARE(o.Shape1->width(), 57.0f);
        QCOMPARE(o.Shape1->height(), 41.0f);
        QCOMPARE(o.Label7->left(), 8.0f);
        QCOMPARE(o.Label7->top(), 8.0f);
        // Text and background are both white, so the label shows as a plain white patch.
        QCOMPARE(o.Label7->textColor(), QColor(Qt::white));
        QCOMPARE(o.Label7->backColor(), QColor(Qt::white));
        QCOMPARE(o.Label2[3]->caption(), QStringLiteral("O"));
        QCOMPARE(o.Label3[9]->caption(), QStringLiteral("5"));
        QCOMPARE(o.Line5[3]->borderColor(), QColor(0, 128, 0));
        QCOMPARE(o.Line5[3]->borderWidth(), 3);
        QCOMPARE(o.Line4[0]->borderWidth(), 4);
        // Stacking: the handle in front of everything, the circle behind.
        const auto& stack = form.controls().gamen->objects();
        // The list runs from front to back, so front() is the object drawn over the others. The
        // casts give both sides of QCOMPARE the same pointer type.
        QCOMPARE(stack.front().get(), static_cast<FigureObject*>(o.Shape2));
        QCOMPARE(stack.back().get(), static_cast<FigureObject*>(o.Shape3));
    }
};

// QTEST_MAIN creates the QApplication before any slot runs, which the widgets and
// QApplication::focusWidget() rely on.
QTEST_MAIN(tst_form)
#include "tst_form.moc"
