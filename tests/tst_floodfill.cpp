/*
 * Checks the flood fill against results reached by other means: small pictures with counts worked
 * out by hand, random pictures compared with a plain breadth-first walk, and figures drawn by
 * Raster. The helpers build pictures, count colours and supply that plain walk, while the test
 * slots fill their own copies and compare pixels, bounding rectangle and spans. The hand-made
 * pictures go through floodFill(), the random ones through one reused FloodFiller, and the last
 * two slots through Raster's own fill. The slots share no picture, so none depends on another
 * having run.
 */
#include "FloodFill.h"
#include "Palette.h"
#include "Raster.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <queue>

namespace
{

// Pixels are compared as whole QRgb values, alpha included, so these must equal what
// QImage::pixel() returns for an RGB32 image.
const QRgb white = paletteRgb(White);
const QRgb blue = paletteRgb(Blue);
const QRgb red = paletteRgb(Red);

QImage blank(int w = 40, int h = 30)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(white);
    return image;
}

int count(const QImage& image, QRgb color)
{
    // Each comparison adds 1 or 0, so only exact matches count.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == color;
    return n;
}

// The fill as plainly as it can be written: a breadth-first walk over the 4-connected
// pixels that are not of the border colour, each pixel visited once.
// Returns the bounding rectangle of the painted pixels and, in painted, each of them.
QRect referenceFill(QImage& image, QPoint seed, QRgb border, QRgb fill, std::vector<bool>& painted)
{
    // Reset before the early return, so a seed that paints nothing still leaves a vector of full
    // size, all false, which the caller can index.
    painted.assign(size_t(image.width() * image.height()), false);
    // The bounds test has to come first, because pixel() is valid only inside the image.
    if (!image.rect().contains(seed) || image.pixel(seed) == border)
        return {};
    // Visits are tracked apart from the colours, so a pixel that already has the fill colour is
    // still walked through, and a fill in the border colour does not block itself.
    std::vector<bool> seen(size_t(image.width() * image.height()), false);
    const auto index = [&](QPoint p) { return size_t(p.y() * image.width() + p.x()); };
    std::queue<QPoint> queue;
    queue.push(seed);
    // Pixels are marked when queued, not when taken out. Otherwise one reached from two neighbours
    // would be queued twice.
    seen[index(seed)] = true;
    // Starts as a null rectangle, which leaves the other operand unchanged when united with it, so
    // the first pixel sets the bounds.
    QRect bounds;
    while (!queue.empty()) {
        const QPoint p = queue.front();
        queue.pop();
        image.setPixel(p, fill);
        painted[index(p)] = true;
        bounds |= QRect(p, QSize(1, 1));
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + step;
            // The order matters: index() and pixel() need a point inside the image. Painted pixels
            // are all marked as seen, so the colour test reads only original colours.
            if (image.rect().contains(q) && !seen[index(q)] && image.pixel(q) != border) {
                seen[index(q)] = true;
                queue.push(q);
            }
        }
    }
    return bounds;
}

// Random pictures: scattered pixels of a few colours, and strokes of the border colour
// that make pockets, spirals and runs touching the edges.
QImage randomPicture(QRandomGenerator& random, QImage::Format format, const QList<QRgb>& colours,
                     int borderPercent)
{
    // Widths run from 8 to 67 and heights from 5 to 49, small enough that many fills meet the
    // edges.
    const int w = 8 + int(random.bounded(60)), h = 5 + int(random.bounded(45));
    QImage image(w, h, format);
    image.fill(white);
    for (int y = 0; y < h; ++y) {
        // The border colour can also come from the second draw, so its share is above
        // borderPercent: with 15 and four colours it is about 15 + 85 / 4 / 4, or 20 percent.
        for (int x = 0; x < w; ++x) {
            if (int(random.bounded(100)) < borderPercent)
                image.setPixel(x, y, colours[0]);
            else if (random.bounded(4) == 0)
                image.setPixel(x, y, colours[int(random.bounded(colours.size()))]);
        }
    }
    QPainter painter(&image);
    painter.setPen(QColor::fromRgba(colours[0]));
    // Draws 0 to 5 pairs of a line and an ellipse over the scattered pixels.
    for (int i = int(random.bounded(6)); i > 0; --i) {
        painter.drawLine(int(random.bounded(w)), int(random.bounded(h)), int(random.bounded(w)),
                         int(random.bounded(h)));
        painter.drawEllipse(QPointF(random.bounded(double(w)), random.bounded(double(h))),
                            random.bounded(20.0), random.bounded(20.0));
    }
    return image;
}

} // namespace

class tst_floodfill : public QObject
{
    Q_OBJECT
private slots:
    void fillsBoundedRectangleExactly()
    {
        QImage image = blank();
        QPainter p(&image);
        p.setPen(QColor::fromRgb(blue));
        p.drawRect(5, 5, 10, 8); // pixels 5..15 x 5..13
        p.end();
        // The outline takes columns 5 and 15 and rows 5 and 13, which leaves columns 6..14 and
        // rows 6..12: 9 by 7, or 63 pixels.
        const QRect filled = floodFill(image, {10, 9}, blue, red);
        QCOMPARE(filled, QRect(6, 6, 9, 7));
        QCOMPARE(count(image, red), 9 * 7);
        QCOMPARE(image.pixel(10, 9), red);
        QCOMPARE(image.pixel(0, 0), white);
    }

    // Each row: colours of the pictures (the first is the border) and the fill colour.
    void matchesThePlainFill_data()
    {
        // Qt Test calls this function first and then runs the test of the same name once per row.
        // The column names and types must match the QFETCH lines there.
        QTest::addColumn<int>("format");
        QTest::addColumn<QList<QRgb>>("colours");
        QTest::addColumn<QRgb>("fill");
        QTest::addColumn<int>("borderPercent");
        const QList<QRgb> palette{blue, red, white, paletteRgb(Green)};
        QTest::newRow("sparse border") << int(QImage::Format_RGB32) << palette << red << 15;
        QTest::newRow("dense border, mazes") << int(QImage::Format_RGB32) << palette << red << 45;
        // Three of the four entries are the fill colour, so the area is full of pixels that look
        // painted before the fill starts.
        QTest::newRow("fill colour everywhere")
            << int(QImage::Format_RGB32) << QList<QRgb>{blue, red, red, red} << red << 25;
        QTest::newRow("fill in the border colour")
            << int(QImage::Format_RGB32) << palette << blue << 30;
        // Border and fill have alpha below 255, so this row depends on colours being compared and
        // written with their alpha.
        QTest::newRow("ARGB32, translucent colours")
            << int(QImage::Format_ARGB32)
            << QList<QRgb>{qRgba(0, 0, 255, 80), qRgba(255, 0, 0, 0), white} << qRgba(255, 0, 0, 0)
            << 30;
    }
    void matchesThePlainFill()
    {
        QFETCH(int, format);
        QFETCH(QList<QRgb>, colours);
        QFETCH(QRgb, fill);
        QFETCH(int, borderPercent);
        // A fixed seed makes a failing trial repeat on the next run.
        QRandomGenerator random(20240611u + quint32(borderPercent));
        FloodFiller filler; // one filler for every fill: nothing may carry over
        for (int trial = 0; trial < 300; ++trial) {
            const QImage picture =
                randomPicture(random, QImage::Format(format), colours, borderPercent);
            const QPoint seed(int(random.bounded(picture.width())),
                              int(random.bounded(picture.height())));
            // QImage shares its data until one copy is written to, so both fills start from the
            // same picture and leave it unchanged.
            QImage expected = picture;
            std::vector<bool> painted;
            const QRect expectedRect = referenceFill(expected, seed, colours[0], fill, painted);
            QImage actual = picture;
            const QRect actualRect = filler.fill(actual, seed, colours[0], fill);
            QCOMPARE(actualRect, expectedRect);
            QCOMPARE(actual, expected);
            // The spans name every painted pixel once, and no other.
            for (const FloodFiller::Span& span : filler.spans()) {
                // Both ends of a span are inclusive. Each visit clears the pixel's mark, so a
                // pixel named by two spans fails at the second visit.
                for (int x = span.left; x <= span.right; ++x) {
                    const size_t i = size_t(span.y * picture.width() + x);
                    QVERIFY(painted[i]);
                    painted[i] = false;
                }
            }
            // A mark still set here is a painted pixel that no span named.
            QVERIFY(std::none_of(painted.begin(), painted.end(), [](bool p) { return p; }));
        }
    }

    void noLeakThroughDiagonalSteps()
    {
        // An 8-connected staircase separates the two halves for a 4-connected fill.
        QImage image = blank(10, 10);
        for (int i = 0; i < 10; ++i)
            image.setPixel(i, i, blue);
        // The seed lies above the diagonal, where x > y. Stepping from (5, 4) to (4, 5) would take
        // a diagonal move, which a 4-connected fill does not make.
        floodFill(image, {7, 1}, blue, red);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < y; ++x)
                QCOMPARE(image.pixel(x, y), white);
        QCOMPARE(image.pixel(9, 0), red);
    }

    void seedOnBorderOrOutsidePaintsNothing_data()
    {
        QTest::addColumn<QPoint>("seed");
        QTest::newRow("on the border") << QPoint(3, 3);
        QTest::newRow("left of the image") << QPoint(-1, 3);
        // The blank image has rows 0 to 29, so y = 30 is the first row outside.
        QTest::newRow("below the image") << QPoint(3, 30);
        QTest::newRow("far outside") << QPoint(100000, -100000);
    }
    void seedOnBorderOrOutsidePaintsNothing()
    {
        QFETCH(QPoint, seed);
        QImage image = blank();
        image.setPixel(3, 3, blue);
        const QImage before = image;
        QVERIFY(floodFill(image, seed, blue, red).isEmpty());
        QCOMPARE(image, before);
    }

    void fillColourAlreadyInsideTheArea()
    {
        // Pixels of the fill colour inside the area must not make the fill loop or stop.
        QImage image = blank(20, 20);
        // No pixel is blue here, so the whole image is one area and all 20 * 20 = 400 pixels must
        // end up red.
        for (int x = 0; x < 20; x += 3)
            image.setPixel(x, 10, red);
        const QRect filled = floodFill(image, {1, 1}, blue, red);
        QCOMPARE(filled, image.rect());
        QCOMPARE(count(image, red), 400);
    }

    void fillInTheBorderColour()
    {
        QImage image = blank(20, 20);
        for (int y = 0; y < 20; ++y)
            image.setPixel(10, y, blue);
        floodFill(image, {2, 2}, blue, blue);
        // Columns 0 to 9 are painted and column 10 was blue already: 11 columns of 20 pixels. The
        // right side stays white.
        QCOMPARE(count(image, blue), 11 * 20);
        QCOMPARE(image.pixel(15, 5), white);
    }

    void onePixelCircleHoldsTheFill()
    {
        // Sweep the radii the figure uses: the outline drawn by the raster must hold.
        Raster raster;
        // The steps of 3 give 89 circles, the last with radius 272.
        for (int r = 8; r <= 274; r += 3) {
            // Without this, red left by a larger fill or an earlier leak would be counted against
            // the current radius.
            raster.clear();
            raster.setDrawWidth(1);
            raster.circle(425, 325, float(r), Blue);
            raster.setFillStyle(Raster::FillStyle::Solid);
            raster.setFillColor(Red);
            raster.floodFill(425, 325, Blue);
            // Puts the style back so that the next circle is drawn as an outline only.
            raster.setFillStyle(Raster::FillStyle::Transparent);
            const QImage& image = raster.image();
            QCOMPARE(image.pixel(425, 325), red);
            for (int y = 0; y < image.height(); ++y) {
                // Reading a scan line as QRgb is valid only while the raster's image has 32 bits
                // per pixel.
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    // The extra pixel allows for rounding along the outline: at r = 8, red is
                    // accepted up to a distance of 9 from the centre.
                    if (line[x] == red && std::hypot(x - 425.0, y - 325.0) > r + 1.0)
                        QFAIL(qPrintable(
                            QStringLiteral("leak at r %1: (%2, %3)").arg(r).arg(x).arg(y)));
                }
            }
        }
    }

    void crossingLinesHoldTheFill()
    {
        Raster raster;
        raster.setDrawWidth(1);
        raster.circle(200, 200, 30, Red);
        // Both lines pass through the centre (200, 200) and reach beyond the circle, cutting it
        // into four sectors. Fill and border are both red, so the white probes below, not the red
        // one, show that the fill stayed in its sector.
        raster.line(140, 117.3f, 260, 282.7f, Red);
        raster.line(113.5f, 230, 286.5f, 170, Red);
        raster.setFillStyle(Raster::FillStyle::Solid);
        raster.setFillColor(Red);
        raster.floodFill(200, 180, Red); // upper sector between the two lines
        const QImage& image = raster.image();
        QCOMPARE(image.pixel(200, 180), red);
        QCOMPARE(image.pixel(200, 220), white); // the opposite sector
        QCOMPARE(image.pixel(180, 200), white); // the sectors beside it
        QCOMPARE(image.pixel(220, 200), white);
        QCOMPARE(image.pixel(200, 160), white); // outside the circle
    }
};

QTEST_MAIN(tst_floodfill)
#include "tst_floodfill.moc"
