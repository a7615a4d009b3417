#include "Canvas.h"
#include "CanvasFrame.h"
#include "PaintedArea.h"
#include "Palette.h"
#include "Raster.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <limits>
#include <vector>

namespace
{
// Taken from the palette, so comparisons with image pixels use the very value the raster paints,
// alpha bits included.
const QRgb white = paletteRgb(White);
bool allWhite(const QImage& image)
{
    // Stops at the first pixel of another colour; an image without pixels counts as white.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != white)
                return false;
    return true;
}
// A sequence of raster operations, kept so that it can be painted again from nothing.
struct Operation {
    // The kind tells the replay how to treat the step: Line, Circle and Fill just run paint, while
    // Clear and ToBackground carry an empty paint that must not be called, so they never enter the
    // lists that are replayed.
    enum Kind { Line, Circle, Fill, Clear, FromClean, ToBackground } kind;
    std::function<void(Raster&)> paint; // for the painting kinds
    std::vector<double> key;            // for FromClean
};

// Draws one step with fixed odds out of 100: 30 lines, 20 circles, 20 fills, 12 clears, 15 keyed
// paintings and 3 new backgrounds. All randomness is spent here, before the closure is made, so
// running the closure twice paints the same thing twice.
Operation randomOperation(QRandomGenerator& random)
{
    // The upper bound is exclusive in double arithmetic, and the result is narrowed because the
    // raster takes floats.
    const auto coordinate = [&](double low, double high) {
        return float(low + random.bounded(high - low));
    };
    const auto colour = [&] {
        static const int colours[] = {Black, Grey, Blue, Green, Red, White};
        return colours[random.bounded(6)];
    };
    const int roll = int(random.bounded(100));
    // The roll that picks the kind also picks the pen: a multiple of 5 allows widths 1 to 25, any
    // other roll 1 to 4. The number is drawn even for kinds without a pen, so adding or removing a
    // draw shifts every later step of a seed.
    const int width = 1 + int(random.bounded(roll % 5 == 0 ? 25 : 4));
    if (roll < 30) {
        // Separate declarators are evaluated in order. Drawn as arguments of one call, the
        // coordinates would come in an unspecified order and a seed could give different sequences
        // with different compilers. The range goes well past the image on all sides to exercise
        // clipping.
        const float x1 = coordinate(-300, 1200), y1 = coordinate(-300, 900);
        const float x2 = coordinate(-300, 1200), y2 = coordinate(-300, 900);
        const int c = colour();
        // Captured by value, because the closure outlives this function and is called again on
        // every replay.
        return {Operation::Line,
                [=](Raster& r) {
                    // The width is set inside the step. A replay leaves out the steps a clear
                    // dropped, so a painting that relied on an earlier step's width would come out
                    // differently there.
                    r.setDrawWidth(width);
                    r.line(x1, y1, x2, y2, c);
                },
                {}};
    }
    if (roll < 50) {
        const float x = coordinate(-100, 1000), y = coordinate(-100, 700);
        // Rolls divisible by 3, such as 30 or 48, allow radii up to 400, the others up to 60,
        // which mixes large rings with small marks.
        const float radius = coordinate(0, roll % 3 ? 60 : 400);
        const int c = colour();
        return {Operation::Circle,
                [=](Raster& r) {
                    r.setDrawWidth(width);
                    r.circle(x, y, radius, c);
                },
                {}};
    }
    if (roll < 70) {
        // The bounds are exclusive, so the starting point of a fill is always a pixel of the
        // image.
        const int x = int(random.bounded(Raster::width)), y = int(random.bounded(Raster::height));
        const int border = colour(), fill = colour();
        // Among the rolls 50 to 69 only 56 and 63 are multiples of 7, so two fills in twenty are
        // transparent.
        const bool solid = roll % 7 != 0;
        return {Operation::Fill,
                [=](Raster& r) {
                    r.setFillStyle(solid ? Raster::FillStyle::Solid
                                         : Raster::FillStyle::Transparent);
                    r.setFillColor(fill);
                    r.floodFill(x, y, border);
                },
                {}};
    }
    if (roll < 82)
        return {Operation::Clear, {}, {}};
    if (roll < 97) {
        // A few recurring paintings, each a pure function of its key.
        const int which = int(random.bounded(3));
        // The centres are 300, 450 and 600, so the three paintings overlap when they follow one
        // another without a clear.
        const double cx = 300 + 150 * which;
        return {Operation::FromClean,
                [=](Raster& r) {
                    // Width, position and fill colour all derive from the number that is also the
                    // key. Anything random in here would break the rule that equal keys mean equal
                    // paintings.
                    r.setDrawWidth(1 + which);
                    r.circle(float(cx), 300, 120, Blue);
                    r.line(float(cx), 300, float(cx + 200), 100, Blue);
                    r.setFillStyle(Raster::FillStyle::Solid);
                    r.setFillColor(which == 1 ? Blue : Red);
                    // The start must not lie on the blue slanted line. For centre 300 the line
                    // passes through (305, 295), and (305, 290) is about 3.5 pixels away from it,
                    // while the widest pen reaches 1.5. The line is only a radius, so the fill
                    // runs round the centre and covers both sides of it.
                    r.floodFill(int(cx) + 5, 290, Blue);
                    // The painting ends with other settings than it had midway, which gives the
                    // later check of the settings left behind something to find.
                    r.setFillStyle(Raster::FillStyle::Transparent);
                    r.circle(float(cx), 300, 120, White);
                },
                {double(which)}};
    }
    return {Operation::ToBackground, {}, {}};
}

} // namespace

class tst_raster : public QObject
{
    Q_OBJECT
private slots:
    // The colours by number and by the name the program paints them with.
    void paletteColours_data()
    {
        QTest::addColumn<int>("named"); // -1: a colour the program has no name for
        QTest::addColumn<int>("number");
        QTest::addColumn<QRgb>("rgb");
        QTest::newRow("black") << int(Black) << 0 << qRgb(0, 0, 0);
        QTest::newRow("grey") << int(Grey) << 8 << qRgb(128, 128, 128);
        QTest::newRow("blue") << int(Blue) << 9 << qRgb(0, 0, 255);
        QTest::newRow("green") << int(Green) << 10 << qRgb(0, 255, 0);
        QTest::newRow("red") << int(Red) << 12 << qRgb(255, 0, 0);
        QTest::newRow("white") << int(White) << 15 << qRgb(255, 255, 255);
        QTest::newRow("silver") << -1 << 7 << qRgb(192, 192, 192);
    }
    void paletteColours()
    {
        QFETCH(int, named);
        QFETCH(int, number);
        QFETCH(QRgb, rgb);
        QCOMPARE(paletteRgb(number), rgb);
        // For a row without a name only the lookup by number is checked. For the others the
        // enumerator itself must equal the number, since the names are passed around as plain
        // ints.
        if (named >= 0) {
            QCOMPARE(named, number);
            QCOMPARE(paletteRgb(named), rgb);
        }
    }

    void startsWhiteAndClearRestoresBackground()
    {
        Raster raster;
        QVERIFY(allWhite(raster.image()));
        raster.setDrawWidth(20);
        raster.line(10, 10, 800, 600, Red);
        // The line's centre at x = 400 is y = 10 + 390 * 590 / 790, about 301.3, so this pixel is
        // well inside the 20-pixel pen.
        QCOMPARE(raster.image().pixel(400, 302), paletteRgb(Red));
        raster.clear();
        // No background was set, so clearing has to give the white start again.
        QVERIFY(allWhite(raster.image()));
    }

    void imageBecomesBackground()
    {
        Raster raster;
        raster.setDrawWidth(3);
        raster.line(100, 100, 200, 100, Blue);
        // The order is the point here: the blue line is on the image when it becomes the
        // background, the green one comes after, so the clear may remove only the green one.
        raster.imageToBackground();
        raster.line(100, 300, 200, 300, Green);
        raster.clear();
        QCOMPARE(raster.image().pixel(150, 100), paletteRgb(Blue));
        QCOMPARE(raster.image().pixel(150, 300), white);
    }

    // The raster records its operations and paints them when read, a clear dropping what
    // was recorded since, tracks what it painted in columns and puts back repeated paintings
    // from what it kept; the pictures must be those of painting every step from nothing,
    // and every changed pixel must be reported for the repaint.
    void matchesPaintingFromNothing_data()
    {
        // The seeds are fixed and stand in the row names, so a failing sequence can be run again
        // by itself.
        QTest::addColumn<quint32>("seed");
        // Reading the image paints what was recorded, so some sequences look only at every
        // third step and let operations follow one another unread.
        QTest::addColumn<int>("lookEvery");
        for (quint32 seed = 1; seed <= 6; ++seed)
            QTest::addRow("sequence %u", seed) << seed << 1;
        for (quint32 seed = 7; seed <= 14; ++seed)
            QTest::addRow("sequence %u, every third step read", seed) << seed << 3;
    }
    // Keeps a model beside the raster: lists of the steps whose result should be visible now.
    // After a step that is looked at, the lists are painted on a new raster and the two must agree
    // in pixels, in settings after a keyed painting, and in the area reported as changed.
    void matchesPaintingFromNothing()
    {
        QFETCH(quint32, seed);
        QFETCH(int, lookEvery);
        // This one generator feeds both the operations and the choice to clear below, so the whole
        // sequence follows from the seed.
        QRandomGenerator random(seed);
        Raster raster;
        // What a widget shows if it repaints just the reported areas.
        QImage shown = raster.image().copy();
        std::vector<Operation> beforeBackground; // painted before the last new background
        // The visible picture is always the steps before the background followed by these; a clear
        // empties only this list.
        std::vector<Operation> sinceClear;
        std::vector<Operation> history;
        for (int step = 0; step < 160; ++step) {
            const Operation op = randomOperation(random);
            switch (op.kind) {
            case Operation::Clear:
                // The steps behind the background stay in the model, because a clear goes back to
                // the background and not to white.
                raster.clear();
                sinceClear.clear();
                break;
            case Operation::ToBackground:
                raster.imageToBackground();
                // The history still dates from the end of the previous step, which is exactly what
                // is on the image now. It already includes the steps behind the older background,
                // so backgrounds pile up correctly.
                beforeBackground = history;
                sinceClear.clear();
                break;
            case Operation::FromClean:
                // Mostly right after a clear, as the figure paints its marks.
                if (random.bounded(10) < 7) {
                    // In about 3 of 10 cases there is no clear, and the keyed painting lands on
                    // top of other marks. A result kept from a clean image would then be wrong, so
                    // both situations are exercised.
                    raster.clear();
                    sinceClear.clear();
                }
                // The settings it starts with are part of what it depends on; the figure
                // sets them before its marks, so there they repeat.
                raster.setDrawWidth(1);
                raster.setFillStyle(Raster::FillStyle::Transparent);
                raster.setFillColor(Black);
                // Whether the callback runs or a kept result is put back is left to the raster;
                // the test looks only at the pixels and settings afterwards.
                raster.paintCached(op.key, [&] { op.paint(raster); });
                // The replay calls the step's paint directly, so the reference never goes through
                // the cache.
                sinceClear.push_back(op);
                break;
            default:
                op.paint(raster);
                sinceClear.push_back(op);
            }
            history = beforeBackground;
            history.insert(history.end(), sinceClear.begin(), sinceClear.end());
            // With 1 every step is looked at, since step % 1 is 0. With 3 the steps 2, 5, 8 and so
            // on are, and both the recorded operations and the reported changes build up over
            // three steps.
            if (step % lookEvery != lookEvery - 1)
                continue;

            // The same picture painted from nothing, never cleared.
            Raster fresh;
            for (const Operation& done : beforeBackground)
                done.paint(fresh);
            if (!beforeBackground.empty())
                fresh.imageToBackground();
            for (const Operation& done : sinceClear)
                done.paint(fresh);
            // A failed comparison leaves the test function, so the first step that differs is the
            // one reported.
            QCOMPARE(raster.image(), fresh.image());
            if (op.kind == Operation::FromClean) {
                // Put back or painted, it leaves the settings the painting leaves.
                QCOMPARE(raster.drawWidth(), fresh.drawWidth());
                QCOMPARE(raster.fillColor(), fresh.fillColor());
                // The enumeration is scoped, and as ints the two values can be printed when they
                // differ.
                QCOMPARE(int(raster.fillStyle()), int(fresh.fillStyle()));
            }

            // Taken at every look, so it has to cover all changes since the look before, unread
            // steps included.
            const QRegion changed = raster.takeChanged();
            // Copies just the reported rectangles onto the old picture. A changed pixel left out
            // of the report keeps its old colour there and makes the comparison below fail.
            QPainter painter(&shown);
            for (const QRect& r : changed)
                painter.drawImage(r, raster.image(), r);
            // The painter must let go of the image before the image is compared.
            painter.end();
            QCOMPARE(shown, raster.image());
        }
    }

    // A change is repainted where it happened: every pixel a line changes lies in the
    // reported area, and a long slanted line reports a band along itself, not its
    // bounding box.
    void lineRepaintsAlongItself_data()
    {
        QTest::addColumn<QLineF>("line");
        QTest::addColumn<int>("width");
        // Reported pixels over those of the bounding box grown by the pen; an upright line
        // reports whole 16-pixel columns.
        QTest::addColumn<double>("maxShareOfBox");
        QTest::newRow("long diagonal") << QLineF(20, 20, 620, 610) << 1 << 0.15;
        QTest::newRow("long diagonal, wide pen") << QLineF(860, 10, 260, 600) << 6 << 0.2;
        QTest::newRow("chord through P") << QLineF(339.7, 90, 616.1, 486.2) << 1 << 0.25;
        QTest::newRow("shallow") << QLineF(0, 300, 878, 420) << 1 << 0.35;
        QTest::newRow("steep") << QLineF(400, 0, 460, 629) << 2 << 0.7;
        QTest::newRow("horizontal") << QLineF(10, 200, 800, 200) << 3 << 1.5;
        // With a 1-pixel pen the box is 6 pixels wide. One 16-pixel column is about 2.7 times that
        // and passes, while two columns would be about 5.3 times and fail.
        QTest::newRow("vertical") << QLineF(500, 5, 500, 600) << 1 << 4.5;
        // The box covers the whole canvas here, so the share hardly limits anything and the row
        // mainly checks that no painted pixel is missed.
        QTest::newRow("far beyond the canvas") << QLineF(-5000, -4000, 5000, 4200) << 1 << 1.0;
        QTest::newRow("almost as far as the box takes over")
            << QLineF(-4000, 4500, 4800, -3900) << 3 << 1.0;
        // Only the part of the box on the canvas counts, here x from 832 to 877 and y from 0 to 8,
        // or 46 by 9 pixels, so the report must stay in that corner although the line runs very
        // far.
        QTest::newRow("to a million pixels away") << QLineF(836, 5, 1e6, -1e6) << 3 << 1.0;
        QTest::newRow("to a million pixels away, left") << QLineF(300, 200, -1e6, 1e6) << 6 << 1.0;
        QTest::newRow("between far points") << QLineF(-1e6, -1e6, 1e6, 1e6) << 3 << 1.0;
    }
    void lineRepaintsAlongItself()
    {
        QFETCH(QLineF, line);
        QFETCH(int, width);
        QFETCH(double, maxShareOfBox);
        const QRect canvas(0, 0, Raster::width, Raster::height);
        // Half the pen and a margin of 3 pixels: 3 for width 1, 6 for width 6.
        const int grow = width / 2 + 3;
        // The box is normalized because lines may run up or to the left, then rounded outwards to
        // whole pixels before it is grown and cut to the canvas.
        const QRect box = QRectF(line.p1(), line.p2())
                              .normalized()
                              .toAlignedRect()
                              .adjusted(-grow, -grow, grow, grow)
                              .intersected(canvas);

        Raster raster;
        // Throws away what construction may have reported, so the next call tells about the line
        // alone.
        raster.takeChanged();
        raster.setDrawWidth(width);
        raster.line(float(line.x1()), float(line.y1()), float(line.x2()), float(line.y2()), Black);
        // Taken before the image is read, so the area has to be complete although no pixel has
        // been asked for yet.
        const QRegion reported = raster.takeChanged();
        int changed = 0;
        for (int y = 0; y < Raster::height; ++y)
            for (int x = 0; x < Raster::width; ++x)
                if (raster.image().pixel(x, y) != white) {
                    ++changed;
                    QVERIFY2(reported.contains(QPoint(x, y)),
                             qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
                }
        // Without this a line that painted nothing would pass the check above.
        QVERIFY(changed > 0);
        // The rectangles of a QRegion do not overlap, so their sizes can simply be added up.
        const auto pixels = [](const QRegion& region) {
            qint64 n = 0;
            for (const QRect& r : region)
                n += qint64(r.width()) * r.height();
            return n;
        };
        QVERIFY2(pixels(reported) <= maxShareOfBox * box.width() * box.height(),
                 qPrintable(QStringLiteral("%1 pixels reported, box %2 x %3")
                                .arg(pixels(reported))
                                .arg(box.width())
                                .arg(box.height())));

        // The same line as a figure object: its area holds what it paints, and no more.
        const LineObject object(float(line.x1()), float(line.y1()), float(line.x2()),
                                float(line.y2()), Qt::black, width);
        // The area is asked for within the canvas, as a repaint would, and the object is then
        // painted with no clip but the image itself, so nothing hides a stray pixel.
        const QRegion area = object.area(canvas);
        QImage painted(canvas.size(), QImage::Format_RGB32);
        painted.fill(Qt::white);
        QPainter painter(&painted);
        object.paint(painter);
        painter.end();
        for (int y = 0; y < Raster::height; ++y)
            for (int x = 0; x < Raster::width; ++x)
                if (painted.pixel(x, y) != qRgb(255, 255, 255))
                    QVERIFY2(area.contains(QPoint(x, y)),
                             qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        // The loop shows that the area is large enough, this that it is not wastefully large.
        QVERIFY(pixels(area) <= maxShareOfBox * box.width() * box.height());
    }

    // A circle's reported area holds every pixel the raster's circle paints, at every
    // radius and pen width, also partly off the image; the hole inside stays unreported.
    void circleRepaintsItsRing_data()
    {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<float>("radius");
        QTest::addColumn<int>("width");
        QTest::newRow("mark at O") << QPointF(425, 325) << 30.f << 1;
        QTest::newRow("band outline") << QPointF(425, 325) << 249.f << 1;
        QTest::newRow("band inner, fractional centre") << QPointF(425.4, 324.6) << 242.f << 1;
        QTest::newRow("thick pen") << QPointF(300.5, 200.25) << 120.f << 20;
        QTest::newRow("largest handle radius") << QPointF(425, 325) << 275.f << 4;
        QTest::newRow("over the right and bottom edges") << QPointF(870, 620) << 90.f << 3;
        QTest::newRow("over the left and top edges") << QPointF(5, 3) << 300.f << 2;
        // The centre is the bottom right pixel, so about three quarters of the circle fall off the
        // image and what is left must still be reported.
        QTest::newRow("small, on the last pixel") << QPointF(877, 629) << 3.f << 1;
    }
    void circleRepaintsItsRing()
    {
        QFETCH(QPointF, centre);
        QFETCH(float, radius);
        QFETCH(int, width);
        Raster raster;
        // Empties the report first, so that it holds nothing but the circle.
        raster.takeChanged();
        raster.setDrawWidth(width);
        raster.circle(float(centre.x()), float(centre.y()), radius, Blue);
        const QRegion reported = raster.takeChanged();
        int painted = 0;
        for (int y = 0; y < Raster::height; ++y)
            for (int x = 0; x < Raster::width; ++x)
                if (raster.image().pixel(x, y) != white) {
                    ++painted;
                    QVERIFY2(reported.contains(QPoint(x, y)),
                             qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
                }
        QVERIFY(painted > 0);
        // The rows with radius 30 and 3 are left out, as their rings are too small for a report in
        // coarse steps to keep the centre free. The other centres lie on the image, so the check
        // cannot pass merely by being out of range.
        if (radius > 60) // well inside the ring, nothing changed
            QVERIFY(!reported.contains(centre.toPoint()));
    }

    void lineWidthAndExactColour()
    {
        Raster raster;
        raster.setDrawWidth(6);
        raster.line(100, 200, 300, 200, Green);
        const QImage& image = raster.image();
        int painted = 0;
        // The pen is centred on y = 200, so the 20 rows from 190 to 209 leave room on both sides
        // and a band that is too wide would be counted as well.
        for (int y = 190; y < 210; ++y) {
            const QRgb p = image.pixel(200, y);
            QVERIFY(p == white || p == paletteRgb(Green)); // no antialiased blends
            painted += p == paletteRgb(Green);
        }
        QCOMPARE(painted, 6);
    }

    // The raster paints under a clip of its own for speed; a 1-pixel pen must still give
    // the pixels of Qt's plain aliased painter, out to the image's edges.
    void onePixelPenPaintsAsAPlainPainter_data()
    {
        QTest::addColumn<bool>("isCircle");
        QTest::addColumn<QLineF>("geometry"); // a line, or a centre and (radius, unused)
        // Between them the rows cover both main directions of a line, ends off the image and
        // shapes cut by an edge, where a clip one pixel too tight would lose pixels.
        QTest::newRow("steep") << false << QLineF(441.3, 381.7, 402.9, 81.2);
        QTest::newRow("shallow") << false << QLineF(10.5, 300.25, 870.75, 320.5);
        QTest::newRow("through both edges") << false << QLineF(-40, 10.5, 920, 620.5);
        QTest::newRow("along the last column") << false << QLineF(877, -5, 877, 640);
        QTest::newRow("mark at P") << true << QLineF(402.6, 84.1, 30, 0);
        QTest::newRow("past the corner") << true << QLineF(860.5, 615.5, 249, 0);
        QTest::newRow("smallest") << true << QLineF(100.5, 100.5, 1, 0);
    }

    void onePixelPenPaintsAsAPlainPainter()
    {
        QFETCH(bool, isCircle);
        QFETCH(QLineF, geometry);
        Raster raster;
        raster.setDrawWidth(1);
        // QImage compares size and format along with the pixels, so the reference is made in the
        // format the raster's image has.
        QImage expected(Raster::width, Raster::height, QImage::Format_RGB32);
        expected.fill(white);
        QPainter plain(&expected);
        QPen pen{QColor::fromRgb(paletteRgb(Blue))};
        pen.setWidth(1);
        if (isCircle) {
            raster.circle(float(geometry.x1()), float(geometry.y1()), float(geometry.x2()), Blue);
            plain.setPen(pen);
            // Rounded to float just as the raster's arguments are. A value such as 402.6 differs
            // slightly as a double and could fall on another pixel.
            plain.drawEllipse(QPointF(float(geometry.x1()), float(geometry.y1())),
                              float(geometry.x2()), float(geometry.x2()));
        } else {
            raster.line(float(geometry.x1()), float(geometry.y1()), float(geometry.x2()),
                        float(geometry.y2()), Blue);
            // The cap matters only for a line, as a circle has no ends; QPen would use a square
            // cap by default.
            pen.setCapStyle(Qt::RoundCap);
            plain.setPen(pen);
            plain.drawLine(QPointF(float(geometry.x1()), float(geometry.y1())),
                           QPointF(float(geometry.x2()), float(geometry.y2())));
        }
        plain.end();
        // The background is still plain white, so this rules out two empty pictures agreeing.
        QVERIFY(expected != raster.background()); // something shows
        QCOMPARE(raster.image(), expected);
    }

    void hugeAndInvalidCoordinatesAreSafe()
    {
        Raster raster;
        raster.setDrawWidth(1);
        // The value 1e30 is far beyond the range of int, so the ends must be cut to the image
        // before they can serve as pixel positions. The row has to be red from its first pixel to
        // its last.
        raster.line(-1e30f, 300, 1e30f, 300, Red); // clipped to the image
        QCOMPARE(raster.image().pixel(0, 300), paletteRgb(Red));
        QCOMPARE(raster.image().pixel(877, 300), paletteRgb(Red));
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        // Blue is used only for the calls that must paint nothing, so a single blue pixel gives
        // one of them away. A line with one good end, here (10, 10), is dropped whole when the
        // other end is not finite.
        raster.line(nan, 0, 10, 10, Blue);
        raster.line(0, inf, 10, 10, Blue);
        raster.circle(nan, 10, 5, Blue);
        raster.line(5000, 5000, 6000, 7000, Blue); // wholly outside
        const QImage& image = raster.image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QVERIFY(image.pixel(x, y) != paletteRgb(Blue));
    }

    void transparentFillStylePaintsNothing()
    {
        Raster raster;
        raster.setFillColor(Red);
        raster.setFillStyle(Raster::FillStyle::Transparent);
        raster.floodFill(10, 10, Blue);
        QVERIFY(allWhite(raster.image()));
        raster.setFillStyle(Raster::FillStyle::Solid);
        raster.floodFill(10, 10, Blue);
        // The white image has no blue border, so the solid fill spreads from (10, 10) to the
        // opposite corner. The colour set before the transparent attempt is still in force.
        QCOMPARE(raster.image().pixel(877, 629), paletteRgb(Red));
    }

    void canvasDeliversPointerEvents()
    {
        Canvas canvas;
        canvas.show();
        // Events are sent only once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        QSignalSpy down(&canvas, &Canvas::pointerDown);
        QSignalSpy move(&canvas, &Canvas::pointerMove);
        QSignalSpy up(&canvas, &Canvas::pointerUp);
        QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(100, 120));
        QTest::mouseMove(&canvas, QPoint(-30, 700)); // outside, during the gesture
        // The button differs from the pressed one on purpose: the signal has to name the button of
        // the event itself, not the one that began the gesture.
        QTest::mouseRelease(&canvas, Qt::RightButton, {}, QPoint(-30, 700));
        QTest::mousePress(&canvas, Qt::MiddleButton, {}, QPoint(5, 6));
        QCOMPARE(down.count(), 2);
        QCOMPARE(down.at(0).at(0).toInt(), int(Canvas::LeftButton));
        QCOMPARE(down.at(0).at(1).toFloat(), 100.0f);
        QCOMPARE(down.at(0).at(2).toFloat(), 120.0f);
        QCOMPARE(down.at(1).at(0).toInt(), int(Canvas::MiddleButton));
        // The platform may deliver extra moves, so only a minimum is asked for and the last
        // position is compared.
        QVERIFY(move.count() >= 1);
        QCOMPARE(move.last().at(1).toFloat(), -30.0f);
        QCOMPARE(move.last().at(2).toFloat(), 700.0f);
        QCOMPARE(up.count(), 1);
        QCOMPARE(up.at(0).at(0).toInt(), int(Canvas::RightButton));
    }

    // An exposure between two repaint requests shows changes not reported yet. Undone
    // before the next request, they leave that request nothing changed to find, yet the
    // exposed pixels must be painted again: the screen keeps no picture of what is gone.
    void exposureOfAnUndoneChangeIsRepainted_data()
    {
        QTest::addColumn<bool>("image");  // a line painted into the image, then a clear
        QTest::addColumn<bool>("object"); // a line object moved, then moved back
        QTest::newRow("the image alone") << true << false;
        QTest::newRow("an object alone") << false << true;
        QTest::newRow("both") << true << true;
    }
    void exposureOfAnUndoneChangeIsRepainted()
    {
        QFETCH(bool, image);
        QFETCH(bool, object);
        Canvas canvas;
        LineObject* line = canvas.addObject(LineObject(600, 100, 600, 500, Qt::black, 3));
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        waitForCanvasRepaint(canvas);
        const auto onScreen = [&] {
            return canvas.screen()
                ->grabWindow(canvas.winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const QImage before = onScreen();
        if (image) {
            canvas.raster().setDrawWidth(9);
            canvas.raster().line(100, 300, 400, 300, Red);
        }
        if (object) {
            line->setX1(700);
            line->setX2(700);
        }
        QVERIFY(canvas.repaintPending());
        canvas.repaint(); // as the window system asks, for a window uncovered
        QVERIFY2(onScreen() != before, "the exposure shows the changes");
        if (image)
            canvas.raster().clear();
        if (object) {
            line->setX1(600);
            line->setX2(600);
        }
        waitForCanvasRepaint(canvas);
        const QImage after = onScreen();
        QCOMPARE(after.size(), before.size());
        int stale = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                stale += after.pixel(x, y) != before.pixel(x, y);
        QVERIFY2(stale == 0,
                 qPrintable(QStringLiteral("%1 pixels still show what was undone").arg(stale)));
    }

    // The canvas, whole or in part, looks exactly as if the image and each object were
    // painted afresh, on every kind of device.
    void renderMatchesPaintingAfresh_data()
    {
        // Passed as an int and cast back when the image is made.
        QTest::addColumn<int>("format");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("RGB32") << int(QImage::Format_RGB32) << QPoint(0, 0);
        QTest::newRow("RGB32, canvas inside a window")
            << int(QImage::Format_RGB32) << QPoint(16, 56);
        QTest::newRow("premultiplied ARGB32, inside a window")
            << int(QImage::Format_ARGB32_Premultiplied) << QPoint(16, 56);
    }
    void renderMatchesPaintingAfresh()
    {
        QFETCH(int, format);
        QFETCH(QPoint, offset);
        Canvas canvas;
        canvas.raster().setDrawWidth(9);
        canvas.raster().line(0, 300, 878, 320, Green);
        // If the font is not installed Qt picks another one; the comparison still holds, since
        // both ways of painting use the same font object.
        QFont font(QStringLiteral("IPAPMincho"), 21);
        font.setBold(true);
        // Lines of every slope and width, circles, shapes, captions, and objects partly
        // off the canvas.
        canvas.addObject(
            ShapeObject(ShapeObject::Kind::Circle, 151.5f, 51.25f, 548, 548, Qt::black, 4, false));
        canvas.addObject(LineObject(425, 325, 233.2f, 485.3f, Qt::blue, 3));
        canvas.addObject(LineObject(0, 25, 875, 25, QColor(192, 192, 192), 1));
        canvas.addObject(LineObject(350, 0, 350, 625, QColor(192, 192, 192), 1));
        canvas.addObject(LineObject(339.7f, 90, 616.1f, 486.2f, Qt::black, 4));
        canvas.addObject(LineObject(-50, 600, 900, 610.5f, Qt::red, 3));
        canvas.addObject(
            LabelObject(314.1f, 37.4f, QStringLiteral("Ｐ"), font, Qt::black, Qt::white));
        canvas.addObject(
            LabelObject(860.5f, 600.2f, QStringLiteral("Ｂ"), font, Qt::black, Qt::white));
        canvas.addObject(
            ShapeObject(ShapeObject::Kind::Rectangle, 675, 75, 8, 8, Qt::blue, 1, true, Qt::blue));
        canvas.addObject(
            ShapeObject(ShapeObject::Kind::Circle, 400, 300, 57, 41, Qt::black, 1, false));

        // Leaves a margin on every side: an offset of (16, 56) adds 32 to the width and 112 to the
        // height.
        const QSize window = canvas.size() + QSize(offset.x() * 2, offset.y() * 2);
        const auto render = [&](bool afresh) {
            QImage image(window, QImage::Format(format));
            // A colour the canvas does not use, so both a gap inside the canvas and paint that
            // strays into the margin become visible.
            image.fill(Qt::darkCyan);
            QPainter painter(&image);
            painter.translate(offset);
            if (afresh) {
                // Set after the translation, so the rectangle is in canvas coordinates. Objects
                // such as the line from x = -50 to 900 would otherwise run into the margin.
                painter.setClipRect(canvas.rect());
                painter.drawImage(0, 0, canvas.raster().image());
                for (const auto& object : canvas.objects())
                    if (object->visible())
                        object->paint(painter);
            } else {
                canvas.render(painter, canvas.rect());
            }
            return image;
        };
        const QImage expected = render(true);
        // Rendering again gives the same again.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(render(false), expected);
        // A repaint of part of the canvas, as after a drag step.
        QImage part = expected.copy();
        part.fill(Qt::darkCyan);
        QPainter painter(&part);
        painter.drawImage(QPoint(0, 0), expected);
        painter.translate(offset);
        // Painted over a finished picture, so the result may not change at all. If an object were
        // painted outside the region, or inside it without the image being laid down first,
        // antialiased edges such as those of captions would blend twice and turn darker.
        canvas.render(painter, QRegion(QRect(300, 20, 120, 300)) + QRect(0, 590, 878, 40));
        painter.end();
        QCOMPARE(part, expected);
    }

    // A label keeps its caption laid out between repaints; what it paints must stay what
    // drawText paints in its box, wherever the box lies and whatever device it lands on.
    void labelPaintsAsDrawText_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QPointF>("place");
        // Sizes are given in points, so the pixel size of the glyphs depends on the resolution of
        // the device painted on.
        QFont mincho(QStringLiteral("IPAPMincho"));
        mincho.setPointSize(16);
        mincho.setBold(true);
        QFont gothic(QStringLiteral("IPAPGothic"));
        gothic.setPointSize(9);
        // Chosen for cases where a layout of one's own could differ from drawText: wide and mixed
        // scripts, an ampersand that is no mnemonic, a tab that becomes a space on a single line,
        // and a trailing space.
        const QString captions[] = {QStringLiteral("Ｐ"), QStringLiteral("O"),
                                    QStringLiteral("円周角 12.5"), QStringLiteral("a&b\tc"),
                                    QStringLiteral("name ")};
        // Whole, fractional and negative positions, to bring out differences in rounding.
        const QPointF places[] = {{40, 30}, {40.25, 30.5}, {113.7f, 61.4f}, {-3.5f, 2.2f}};
        for (const QString& caption : captions)
            for (const QPointF& place : places) {
                QTest::addRow("%s, mincho at %g,%g", qPrintable(caption), place.x(), place.y())
                    << caption << mincho << place;
                QTest::addRow("%s, gothic at %g,%g", qPrintable(caption), place.x(), place.y())
                    << caption << gothic << place;
            }
    }
    void labelPaintsAsDrawText()
    {
        QFETCH(QString, caption);
        QFETCH(QFont, font);
        QFETCH(QPointF, place);
        const LabelObject label(float(place.x()), float(place.y()), caption, font, Qt::blue,
                                Qt::yellow);
        // Twice on the same device, then on one of another resolution, through a painter
        // moved as the window's backing store moves it.
        for (const int dotsPerMetre : {3780, 3780, 5669}) {
            const auto paint = [&](bool byLabel) {
                QImage image(240, 120, QImage::Format_RGB32);
                // At 3780 dots per metre, about 96 per inch, 16 points are some 21 pixels; at
                // 5669, about 144 per inch, they are 32. The label is the same object in all three
                // rounds, so a layout kept from the second would be wrong in the third.
                image.setDotsPerMeterX(dotsPerMetre);
                image.setDotsPerMeterY(dotsPerMetre);
                image.fill(Qt::white);
                QPainter painter(&image);
                // Also keeps the label with the negative place on the image: -3.5 and 2.2 become
                // 12.5 and 8.2.
                painter.translate(16, 6);
                if (byLabel) {
                    label.paint(painter);
                } else {
                    // The box is asked of the label, so the test judges what is painted in it and
                    // not its size.
                    painter.fillRect(label.bounds(), Qt::yellow);
                    painter.setPen(Qt::blue);
                    painter.setFont(font);
                    painter.drawText(label.bounds(),
                                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                     caption);
                }
                return image;
            };
            const QImage expected = paint(false);
            QImage blank = expected;
            blank.fill(Qt::white);
            QVERIFY2(expected != blank, "the caption paints nothing");
            QCOMPARE(paint(true), expected);
        }
    }

    // Whatever a label paints lies in its area, so that a repaint of that area takes it
    // all away: also where the glyphs are not hinted to whole pixels (as in the browser)
    // and their antialiased edges reach past the label's box.
    void labelAreaHoldsItsPainting_data() { labelPaintsAsDrawText_data(); }
    void labelAreaHoldsItsPainting()
    {
        QFETCH(QString, caption);
        QFETCH(QFont, font);
        QFETCH(QPointF, place);
        const QRect view(0, 0, Raster::width, Raster::height);
        for (const auto hinting : {QFont::PreferDefaultHinting, QFont::PreferNoHinting}) {
            // The row's font is copied, so each round starts from it and changes only the hinting.
            QFont shown = font;
            shown.setHintingPreference(hinting);
            // Moved by 200 so that labels with a negative place lie wholly on the image and no
            // edge pixel escapes the check. The box is white on white, so only the glyphs count as
            // ink.
            const LabelObject label(float(place.x()) + 200, float(place.y()) + 200, caption, shown,
                                    Qt::black, Qt::white);
            QImage painted(view.size(), QImage::Format_RGB32);
            painted.fill(Qt::white);
            QPainter painter(&painted);
            label.paint(painter);
            painter.end();
            // Asked for after painting, with the whole image as the view, so the area is not cut
            // where a glyph might reach past it.
            const QRegion area = label.area(view);
            int inked = 0;
            for (int y = 0; y < painted.height(); ++y)
                for (int x = 0; x < painted.width(); ++x)
                    if (painted.pixel(x, y) != qRgb(255, 255, 255)) {
                        ++inked;
                        QVERIFY2(area.contains(QPoint(x, y)),
                                 qPrintable(QStringLiteral("(%1, %2) outside %3 %4 %5 %6")
                                                .arg(x)
                                                .arg(y)
                                                .arg(area.boundingRect().x())
                                                .arg(area.boundingRect().y())
                                                .arg(area.boundingRect().width())
                                                .arg(area.boundingRect().height())));
                    }
            QVERIFY(inked > 0);
        }
    }

    void figureObjectsDrawAboveTheImage()
    {
        Canvas canvas;
        canvas.raster().setDrawWidth(20);
        canvas.raster().line(0, 50, 400, 50, Red);
        // The argument is a temporary, so the returned pointer refers to the object the canvas
        // holds and is usable for later changes while the canvas keeps it.
        LineObject* line = canvas.addObject(LineObject(200, 0, 200, 100, Qt::black, 3));
        // Lies at x = 1000, past the right edge, and must not disturb the rendering.
        LineObject* parked = canvas.addObject(LineObject(1000, 0, 1000, 600, Qt::black, 3));
        Q_UNUSED(parked);
        QImage shot(canvas.size(), QImage::Format_RGB32);
        QPainter painter(&shot);
        canvas.render(painter, canvas.rect());
        painter.end();
        QCOMPARE(shot.pixel(200, 50), qRgb(0, 0, 0));
        QCOMPARE(shot.pixel(100, 50), paletteRgb(Red));
        // Objects are not pixels of the image.
        QCOMPARE(canvas.raster().image().pixel(200, 50), paletteRgb(Red));
        // Hiding leaves the object in the canvas. The next rendering goes onto the same picture,
        // so the raster's red has to be painted over the black pixel left from the first.
        line->setVisible(false);
        painter.begin(&shot);
        canvas.render(painter, canvas.rect());
        painter.end();
        QCOMPARE(shot.pixel(200, 50), paletteRgb(Red));
    }
};

// Supplies main with the application object that widgets and fonts need. The moc output is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(tst_raster)
#include "tst_raster.moc"
