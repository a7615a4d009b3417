#include "Canvas.h"
#include "FigureObjects.h"
#include "Form1.h"
#include "MemoPen.h"
#include "Palette.h"
#include "PointerRouting.h"
#include "StraightLines.h"
#include "ToolGestures.h"
#include "WindowOps.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace
{

const QRgb black = paletteRgb(Black);

QLineF lineOf(const LineObject* line)
{
    return QLineF(line->x1(), line->y1(), line->x2(), line->y2());
}

// Draws the next line, left of the figure, and gives the slot it went into.
int drawNextLine(Form1& form, int row)
{
    const int slot = form.state().lineSlot;
    const double y = 100 + 20 * row;
    lineGesture(form, {30, y}, {150, y}, {{90, y + 40}});
    return slot;
}

} // namespace

class tst_straightlines : public QObject
{
    Q_OBJECT
private slots:
    void firstLineModeTakesSlotOneInRed()
    {
        Form1 form;
        Controls& c = form.controls();
        FigureState& s = form.state();
        QTest::mouseClick(c.Command5, Qt::LeftButton);
        QCOMPARE(s.lineMode, Flag{1});
        QCOMPARE(s.memoMode, Flag{0});
        QCOMPARE(s.lineSlot, Integer{1});
        QCOMPARE(s.lineColor, Integer{Red});
        QVERIFY(captionBold(c.Command5));
        QVERIFY(!captionBold(c.Command3));
        QVERIFY(c.Option2[0]->isChecked());
        for (QRadioButton* pen : c.Option1)
            QVERIFY(!pen->isEnabled());
        for (QRadioButton* colour : c.Option2)
            QVERIFY(colour->isEnabled());
    }

    void fiveLinesFillTheSlotsAndEndLineMode()
    {
        Form1 form;
        Controls& c = form.controls();
        FigureState& s = form.state();
        const CanvasObjects& o = form.objects();
        QTest::mouseClick(c.Command5, Qt::LeftButton);
        const std::array<int, 5> colours = {2, 0, 1, 3, 2}; // Option2 indices
        for (int i = 0; i < 5; ++i) {
            c.Option2[colours[i]]->click();
            QCOMPARE(drawNextLine(form, i), i + 1);
            QVERIFY(c.Check1[i]->isChecked());
            QCOMPARE(lineOf(o.Line4[i]), QLineF(30, 100 + 20 * i, 150, 100 + 20 * i));
            QCOMPARE(s.lineDrawing, Flag{0});
            QCOMPARE(s.lineSlot, Integer(i < 4 ? i + 2 : 0));
            QCOMPARE(s.lineMode, Flag(i < 4 ? 1 : 0));
        }
        // Lines keep the colour they were drawn in.
        const std::array<int, 4> byIndex = {Red, Green, Blue, White};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(o.Line4[i]->borderColor(), QColor::fromRgb(paletteRgb(byIndex[colours[i]])));
        // The fifth commit switched line mode off, and every option button is disabled.
        QVERIFY(!captionBold(c.Command5));
        for (QRadioButton* option : c.Option1)
            QVERIFY(!option->isEnabled());
        for (QRadioButton* option : c.Option2)
            QVERIFY(!option->isEnabled());
        // With no slot free the button does nothing ...
        QTest::mouseClick(c.Command5, Qt::LeftButton);
        QCOMPARE(s.lineMode, Flag{0});
        QCOMPARE(s.lineSlot, Integer{0});
        QVERIFY(!captionBold(c.Command5));
        QVERIFY(!c.Option2[0]->isEnabled());
        // ... until a box is unticked.
        QTest::mouseClick(c.Check1[2], Qt::LeftButton);
        QVERIFY(!c.Check1[2]->isChecked());
        QTest::mouseClick(c.Command5, Qt::LeftButton);
        QCOMPARE(s.lineMode, Flag{1});
        QCOMPARE(s.lineSlot, Integer{3});
    }

    // The search for a free slot runs when the mode is switched on and after each commit,
    // never when a box is unticked.
    void slotSearchOrder_data()
    {
        QTest::addColumn<bool>("stayInLineMode");
        QTest::addColumn<QList<int>>("nextSlots");
        QTest::newRow("box unticked in line mode") << true << QList<int>{4, 2, 5};
        QTest::newRow("box unticked with line mode off") << false << QList<int>{2, 4, 5};
    }
    void slotSearchOrder()
    {
        QFETCH(bool, stayInLineMode);
        QFETCH(QList<int>, nextSlots);
        Form1 form;
        Controls& c = form.controls();
        FigureState& s = form.state();
        const CanvasObjects& o = form.objects();
        StraightLines& lines = form.straightLines();
        lines.toggleLineMode();
        for (int row = 0; row < 3; ++row)
            drawNextLine(form, row);
        if (!stayInLineMode)
            lines.toggleLineMode();
        QTest::mouseClick(c.Check1[1], Qt::LeftButton);
        // Its line is parked right of the canvas; the y coordinates stay.
        QCOMPARE(lineOf(o.Line4[1]), QLineF(1000, 120, 1000, 120));
        QCOMPARE(s.lineSlot, Integer{4});
        if (!stayInLineMode)
            lines.toggleLineMode();
        QList<int> used;
        for (int row = 3; row < 6; ++row)
            used << drawNextLine(form, row);
        QCOMPARE(used, nextSlots);
        QCOMPARE(s.lineMode, Flag{0}); // the last of them filled slot 5
        QCOMPARE(lineOf(o.Line4[1]).y1(), 100.0 + 20 * (3 + nextSlots.indexOf(2)));
    }

    void handTickedBoxCountsAsUsed()
    {
        Form1 form;
        Controls& c = form.controls();
        const QLineF designPlace = lineOf(form.objects().Line4[0]);
        QTest::mouseClick(c.Check1[0], Qt::LeftButton);
        QVERIFY(c.Check1[0]->isChecked());
        QCOMPARE(lineOf(form.objects().Line4[0]), designPlace); // ticking moves nothing
        QTest::mouseClick(c.Command5, Qt::LeftButton);
        QCOMPARE(form.state().lineSlot, Integer{2});
    }

    // Whatever the moves, the line is fixed where the release happens.
    void releaseCommitsAtThePointer_data()
    {
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<QList<QPointF>>("moves");
        QTest::addColumn<QPointF>("release");
        QTest::newRow("no move: zero length")
            << QPointF(40, 600) << QList<QPointF>{} << QPointF(40, 600);
        QTest::newRow("released away from the last move")
            << QPointF(40, 600) << QList<QPointF>{{300, 20}, {100, 610}} << QPointF(120, 615);
        QTest::newRow("released outside the canvas")
            << QPointF(40, 600) << QList<QPointF>{{-30, 700}} << QPointF(-30.5, 700.25);
    }
    void releaseCommitsAtThePointer()
    {
        QFETCH(QPointF, press);
        QFETCH(QList<QPointF>, moves);
        QFETCH(QPointF, release);
        Form1 form;
        FigureState& s = form.state();
        form.straightLines().toggleLineMode();
        lineGesture(form, press, release, {moves.begin(), moves.end()});
        QCOMPARE(lineOf(form.objects().Line4[0]), QLineF(press, release));
        QVERIFY(form.controls().Check1[0]->isChecked());
        QCOMPARE(s.lineDrawing, Flag{0});
        QCOMPARE(s.lineSlot, Integer{2});
        QCOMPARE(s.lineMode, Flag{1});
    }

    // A committed line shows 4 pixels wide in its colour between its end points, over the
    // persistent image, and nothing of its earlier rubber-band positions remains.
    void lineShowsOverTheImage_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("color");
        QTest::newRow("red") << 0 << int(Red);
        QTest::newRow("green") << 1 << int(Green);
        QTest::newRow("blue") << 2 << int(Blue);
        QTest::newRow("white") << 3 << int(White);
    }
    void lineShowsOverTheImage()
    {
        QFETCH(int, index);
        QFETCH(int, color);
        Form1 form;
        Controls& c = form.controls();
        Raster& raster = c.gamen->raster();
        raster.clear(); // no angle marks: the whole image black, so a white line shows
        raster.setFillStyle(Raster::FillStyle::Solid);
        raster.setFillColor(Black);
        raster.floodFill(0, 0, Red);
        QTest::mouseClick(c.Command5, Qt::LeftButton);
        c.Option2[index]->click();
        lineGesture(form, {30, 600}, {150, 600}, {{100, 500}, {140, 560}});
        const QImage shot = renderCanvas(form);
        const QRgb rgb = paletteRgb(color);
        int across = 0;
        for (int y = 580; y < 620; ++y) {
            QVERIFY(shot.pixel(90, y) == rgb || shot.pixel(90, y) == black);
            across += shot.pixel(90, y) == rgb;
        }
        QCOMPARE(across, 4);
        QCOMPARE(shot.pixel(30, 600), rgb);
        QCOMPARE(shot.pixel(150, 600), rgb);
        QCOMPARE(shot.pixel(25, 600), black);
        QCOMPARE(shot.pixel(155, 600), black);
        QCOMPARE(shot.pixel(65, 550), black); // where it once ran to (100, 500)
        // The line is a figure object, not paint: a clear leaves it.
        raster.clear();
        QCOMPARE(renderCanvas(form).pixel(90, 600), rgb);
    }

    // The opaque "O" label lies in front of the straight lines: a line drawn across it runs
    // under its white ground and shows on either side of it.
    void lineAcrossTheOLabelRunsUnderIt()
    {
        Form1 form;
        const QRect box = form.objects().Label2[3]->bounds().toRect();
        QCOMPARE(box.topLeft(), QPoint(372, 305));
        const int y = box.center().y();
        form.straightLines().toggleLineMode();
        lineGesture(form, {box.left() - 20.0, double(y)}, {box.right() + 20.0, double(y)});
        const QImage shot = renderCanvas(form);
        const QRgb red = paletteRgb(Red);
        QCOMPARE(shot.pixel(box.left() - 10, y), red);
        QCOMPARE(shot.pixel(box.right() + 10, y), red);
        int ground = 0;
        for (int py = box.top(); py <= box.bottom(); ++py) {
            for (int px = box.left(); px <= box.right(); ++px) {
                QVERIFY2(shot.pixel(px, py) != red,
                         qPrintable(QStringLiteral("(%1, %2)").arg(px).arg(py)));
                ground += (py == y || py == y - 1) && shot.pixel(px, py) == paletteRgb(White);
            }
        }
        QVERIFY2(ground >= 4, qPrintable(QString::number(ground)));
    }

    // Real pointer events on the shown canvas: only the left button starts a line, and the
    // release of any button commits it where the pointer is.
    void onlyTheLeftButtonStartsALine()
    {
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Controls& c = form.controls();
        Canvas* canvas = c.gamen;
        const FigureState& s = form.state();
        const CanvasObjects& o = form.objects();
        QTest::mouseClick(c.Command5, Qt::LeftButton);
        const QLineF parked = lineOf(o.Line4[0]);
        for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            QTest::mousePress(canvas, button, {}, QPoint(200, 600));
            QTest::mouseMove(canvas, QPoint(250, 610), -1);
            QTest::mouseRelease(canvas, button, {}, QPoint(250, 610));
            QCOMPARE(s.lineDrawing, Flag{0});
            QCOMPARE(lineOf(o.Line4[0]), parked);
            QVERIFY(!c.Check1[0]->isChecked());
        }

        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(30, 600));
        QCOMPARE(lineOf(o.Line4[0]), QLineF(30, 600, 30, 600));
        QTest::mouseMove(canvas, QPoint(100, 500), -1);
        QCOMPARE(lineOf(o.Line4[0]), QLineF(30, 600, 100, 500));
        QTest::mouseMove(canvas, QPoint(150, 600), -1);
        QTest::mousePress(canvas, Qt::RightButton, {}, QPoint(150, 600));
        QCOMPARE(s.lineDrawing, Flag{1});
        QTest::mouseRelease(canvas, Qt::RightButton, {}, QPoint(150, 600));
        QCOMPARE(lineOf(o.Line4[0]), QLineF(30, 600, 150, 600));
        QVERIFY(c.Check1[0]->isChecked());
        QCOMPARE(s.lineSlot, Integer{2});
        // The left button is still held: its moves and release change no line.
        QTest::mouseMove(canvas, QPoint(300, 300), -1);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(300, 300));
        QCOMPARE(lineOf(o.Line4[0]), QLineF(30, 600, 150, 600));
        QVERIFY(!c.Check1[1]->isChecked());
        QCoreApplication::processEvents();
        QCOMPARE(canvas->grab().toImage().pixel(90, 600), paletteRgb(Red));
    }

    // The two mode buttons, pressed in turn. After a press of メモ the eraser is chosen, so
    // its cursor shows exactly while memo mode is on.
    void modesExcludeEachOther_data()
    {
        QTest::addColumn<QString>("presses"); // m: メモ, l: 直線
        QTest::addColumn<bool>("everySlotUsed");
        QTest::addColumn<bool>("memo");
        QTest::addColumn<bool>("line");
        QTest::newRow("memo, then line") << "ml" << false << false << true;
        QTest::newRow("line, then memo") << "lm" << false << true << false;
        QTest::newRow("line, memo, line") << "lml" << false << false << true;
        QTest::newRow("memo, line, memo") << "mlm" << false << true << false;
        QTest::newRow("memo on and off") << "mm" << false << false << false;
        QTest::newRow("line on and off") << "ll" << false << false << false;
        QTest::newRow("memo, then line with no free slot") << "ml" << true << true << false;
    }
    void modesExcludeEachOther()
    {
        QFETCH(QString, presses);
        QFETCH(bool, everySlotUsed);
        QFETCH(bool, memo);
        QFETCH(bool, line);
        Form1 form;
        Controls& c = form.controls();
        FigureState& s = form.state();
        const CanvasObjects& o = form.objects();
        if (everySlotUsed) {
            for (QCheckBox* box : c.Check1)
                box->setChecked(true);
        }
        std::vector<std::pair<int, QLineF>> drawn;
        for (const QChar press : presses) {
            QTest::mouseClick(press == 'm' ? c.Command3 : c.Command5, Qt::LeftButton);
            if (press == 'm' && s.memoMode == 1)
                c.Option1[3]->click();
            if (s.lineMode == 1) {
                const int slot = drawNextLine(form, int(drawn.size()));
                drawn.emplace_back(slot, lineOf(o.Line4[slot - 1]));
            }
        }
        QCOMPARE(s.memoMode, Flag(memo));
        QCOMPARE(s.lineMode, Flag(line));
        QCOMPARE(captionBold(c.Command3), memo);
        QCOMPARE(captionBold(c.Command5), line);
        QCOMPARE(o.Shape1->visible(), memo);
        for (QRadioButton* pen : c.Option1)
            QCOMPARE(pen->isEnabled(), memo);
        for (QRadioButton* colour : c.Option2)
            QCOMPARE(colour->isEnabled(), line);
        if (memo)
            QVERIFY(c.Option1[3]->isChecked());
        if (line)
            QVERIFY(c.Option2[0]->isChecked());
        // Lines drawn stay where they are, whatever the mode.
        for (const auto& [slot, where] : drawn) {
            QVERIFY(c.Check1[slot - 1]->isChecked());
            QCOMPARE(lineOf(o.Line4[slot - 1]), where);
        }
    }
};

QTEST_MAIN(tst_straightlines)
#include "tst_straightlines.moc"
