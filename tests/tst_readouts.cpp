#include "AngleMarks.h"
#include "AngleReadouts.h"
#include "Canvas.h"
#include "FigureDrag.h"
#include "Form1.h"
#include "Geometry.h"
#include "MemoPen.h"
#include "PointerRouting.h"
#include "Raster.h"
#include "Readouts.h"
#include "StraightLines.h"
#include "WindowOps.h"

#include <QLabel>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <tuple>

// The window's read-outs as a record of what was written to them, with both boxes unticked.
struct RecordingWindow final : FigureWindow {
    bool nonClearTicked() const override { return false; }
    bool arcBandTicked() const override { return false; }
    void setLabel5(int index, const QString& caption) override
    {
        // Entries keep the order of the calls, so comparing the whole list checks the count and
        // the order of writes as well as their text.
        writes << QStringLiteral("%1=%2").arg(index).arg(caption);
    }
    QStringList writes;
};

namespace
{

QString describe(const QRectF& r)
{
    return QStringLiteral("%1x%2 at %3,%4")
        .arg(r.width())
        .arg(r.height())
        .arg(r.left())
        .arg(r.top());
}

// The part of the window over region as the screen shows it at a whole scale: what grab
// gives on a screen of that device pixel ratio.
QImage shownAt(QWidget& window, const QRect& region, qreal scale)
{
    QImage image(region.size() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    window.render(&image, QPoint(), QRegion(region));
    return image;
}

} // namespace

class tst_readouts : public QObject
{
    Q_OBJECT
    // One window for the many rows that only write a caption and look at it.
    std::unique_ptr<Form1> window_;

private slots:
    void initTestCase()
    {
        window_ = std::make_unique<Form1>();
        for (QLabel* readout : window_->controls().Label5)
            readout->setVisible(true);
        for (QLabel* degreeSign : window_->controls().Label6)
            degreeSign->setVisible(true);
    }
    void cleanupTestCase() { window_.reset(); }

    // Every value from 0 to 360 in halves, as the read-outs write it, in both read-outs and
    // at every whole display scale: its line lies wholly in the label's box, the box beside
    // the canvas, not under it, no control above the label covers the glyphs, and the
    // window's pixels there show every bit of the caption's ink. Five figures, from 100.5,
    // are more than the designed font fits into the room beside the canvas.
    void readoutWhollyVisible_data()
    {
        QTest::addColumn<int>("readout");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<qreal>("scale");
        for (const int scale : {1, 2, 3}) {
            for (const int readout : {1, 0}) {
                for (int halves = 0; halves <= 720; ++halves) {
                    const QString caption = QString::fromStdString(readoutText(halves / 2.0));
                    QTest::addRow("%s %s at %d", readout == 1 ? "inscribed" : "central",
                                  qPrintable(caption), scale)
                        << readout << caption << qreal(scale);
                }
            }
        }
    }
    void readoutWhollyVisible()
    {
        QFETCH(int, readout);
        QFETCH(QString, caption);
        QFETCH(qreal, scale);
        Form1& window = *window_;
        QLabel* label = window.controls().Label5.at(size_t(readout));
        setCaption(label, caption); // as the read-outs are written
        QCOMPARE(label->text(), caption);

        // The line the label sets: its font's advance and height, aligned in the contents
        // less the margin.
        const QFontMetricsF metrics(label->font());
        const qreal margin = label->margin();
        const QRectF room =
            QRectF(label->contentsRect()).adjusted(margin, margin, -margin, -margin);
        const qreal advance = metrics.horizontalAdvance(caption);
        qreal left = room.left();
        if (label->alignment() & Qt::AlignRight)
            left = room.right() - advance;
        else if (label->alignment() & Qt::AlignHCenter)
            left += (room.width() - advance) / 2;
        qreal top = room.top();
        if (label->alignment() & Qt::AlignBottom)
            top = room.bottom() - metrics.height();
        else if (label->alignment() & Qt::AlignVCenter)
            top += (room.height() - metrics.height()) / 2;
        const QRectF line(left, top, advance, metrics.height());
        QVERIFY2(room.contains(line),
                 qPrintable(QStringLiteral("the line %1 is not within the label's room %2")
                                .arg(describe(line), describe(room))));

        // In the window: the label beside the canvas, and nothing stacked above it over the
        // glyphs (the canvas, the check box above, the degree sign).
        const QRect box = label->geometry();
        const QRect canvas = window.controls().gamen->geometry();
        QVERIFY2(!box.intersects(canvas),
                 qPrintable(QStringLiteral("the label at %1 lies under the canvas at %2")
                                .arg(describe(box), describe(canvas))));
        QVERIFY(window.rect().contains(box));
        const QRectF inkInWindow = metrics.tightBoundingRect(caption).translated(
            box.topLeft() + QPointF(left, top + metrics.ascent()));
        const QObjectList& stacked = window.children();
        for (qsizetype i = stacked.indexOf(label) + 1; i < stacked.size(); ++i) {
            auto* above = qobject_cast<QWidget*>(stacked[i]);
            if (!above || above->isHidden())
                continue;
            QVERIFY2(!inkInWindow.intersects(above->geometry()),
                     qPrintable(QStringLiteral("the ink %1 lies under %2 at %3")
                                    .arg(describe(inkInWindow), above->objectName(),
                                         describe(above->geometry()))));
        }

        // The caption painted alone, with room to spare on the left, against what the
        // window shows there: each pixel of its ink must be on the screen.
        const int spare = 40;
        const QRect region = box.adjusted(-spare, 0, 0, 0);
        const QImage shown = shownAt(window, region, scale);
        QImage painted(shown.size(), QImage::Format_RGB32);
        painted.setDevicePixelRatio(scale);
        const QRgb ground = label->palette().color(QPalette::Window).rgb();
        painted.fill(ground);
        {
            QPainter painter(&painted);
            painter.setFont(label->font());
            painter.setPen(label->palette().color(QPalette::WindowText));
            painter.drawText(room.translated(spare, 0), int(label->alignment()) | Qt::TextDontClip,
                             caption);
        }
        QRect inked;
        int missing = 0;
        QPoint firstMissing;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                const QRgb want = painted.pixel(x, y);
                if (want == ground)
                    continue;
                inked |= QRect(x, y, 1, 1);
                if (std::abs(qGray(want) - qGray(shown.pixel(x, y))) > 24 && missing++ == 0)
                    firstMissing = QPoint(x, y);
            }
        }
        QVERIFY2(!inked.isEmpty(), "the caption leaves no ink");
        const QRect labelPixels(QPoint(int(spare * scale), 0), box.size() * scale);
        QVERIFY2(labelPixels.contains(inked),
                 qPrintable(QStringLiteral("ink %1 reaches outside the label's pixels %2")
                                .arg(describe(inked), describe(labelPixels))));
        QVERIFY2(missing == 0,
                 qPrintable(QStringLiteral("%1 pixels of the caption's ink are not shown, the "
                                           "first at %2,%3 of the label's pixels %4")
                                .arg(missing)
                                .arg(firstMissing.x())
                                .arg(firstMissing.y())
                                .arg(describe(labelPixels))));
    }

    void readoutsFollowTheArcSideTest_data()
    {
        QTest::addColumn<double>("angleA");
        QTest::addColumn<double>("angleB");
        QTest::addColumn<double>("angleP");
        QTest::addColumn<int>("turnsA");
        QTest::addColumn<int>("turnsB");
        QTest::addColumn<QString>("central");
        QTest::addColumn<QString>("inscribed");
        QTest::newRow("initial figure") << 220.0 << 320.0 << 110.0 << 0 << 0 << "100"
                                        << "50";
        // P lies between A and B here, so the other arc counts: 360 - (320 - 220) = 260, and half
        // of that is 130.
        QTest::newRow("P on the arc from A to B") << 220.0 << 320.0 << 270.0 << 0 << 0 << "260"
                                                  << "130";
        // 219.9 floors to 219 and 320.1 to 320, which gives 101; flooring the raw difference of
        // 100.2 would give 100.
        QTest::newRow("angles floored before the difference")
            << 219.9 << 320.1 << 110.0 << 0 << 0 << "101"
            << "50.5";
        // When B is smaller than A the difference wraps: 60 - 300 + 360 = 120. P at 180 is off the
        // arc that runs from 300 through 0 to 60.
        QTest::newRow("A above B, P between") << 300.0 << 60.0 << 180.0 << 0 << 0 << "120"
                                              << "60";
        QTest::newRow("A above B, P at 0") << 300.0 << 60.0 << 0.0 << 0 << 0 << "240"
                                           << "120";
        QTest::newRow("turn counter of B changes nothing")
            << 220.0 << 10.0 << 110.0 << 0 << 1 << "150"
            << "75";
        QTest::newRow("without the turn") << 220.0 << 10.0 << 110.0 << 0 << 0 << "150"
                                          << "75";
        QTest::newRow("turn counter of A changes nothing")
            << 350.0 << 100.0 << 200.0 << -1 << 0 << "110"
            << "55";
        // Both floor to 100, so the difference is 0. Compare the row with A equal to B, where a
        // full turn is expected instead.
        QTest::newRow("A and B in the same degree") << 100.2 << 100.7 << 200.0 << 0 << 0 << "0"
                                                    << "0";
        QTest::newRow("half below one keeps its leading zero")
            << 10.0 << 11.0 << 200.0 << 0 << 0 << "1"
            << "0.5";
        QTest::newRow("A equal to B") << 150.0 << 150.0 << 10.0 << 0 << 0 << "360"
                                      << "180";
        // The arc includes its end points: P on A, like P on B in the next row, gives the 260
        // side.
        QTest::newRow("P exactly on A") << 220.0 << 320.0 << 220.0 << 0 << 0 << "260"
                                        << "130";
        QTest::newRow("P exactly on B") << 220.0 << 320.0 << 320.0 << 0 << 0 << "260"
                                        << "130";
        QTest::newRow("P at 0 counts as below A") << 220.0 << 320.0 << 0.0 << 0 << 0 << "100"
                                                  << "50";
    }
    void readoutsFollowTheArcSideTest()
    {
        QFETCH(double, angleA);
        QFETCH(double, angleB);
        QFETCH(double, angleP);
        QFETCH(int, turnsA);
        QFETCH(int, turnsB);
        QFETCH(QString, central);
        QFETCH(QString, inscribed);
        Form1 form;
        FigureState& s = form.state();
        s.angleA = angleA;
        s.angleB = angleB;
        s.angleP = angleP;
        s.turnsA = Integer(turnsA);
        s.turnsB = Integer(turnsB);
        // The marks choose the filler, so what they leave on the read-outs is what counts.
        form.angleMarks().drawAngleMarks();
        QCOMPARE(form.controls().Label5[0]->text(), central);
        QCOMPARE(form.controls().Label5[1]->text(), inscribed);
    }

    // A step fills the read-outs, then the marks fill them again by the arc-side test; the
    // labels are written once, at the end, with the marks' choice.
    void aStepWritesEachReadoutOnce_data()
    {
        QTest::addColumn<double>("angleP");
        QTest::addColumn<bool>("nested");
        QTest::addColumn<QString>("central");
        QTest::addColumn<QString>("inscribed");
        QTest::newRow("P outside the arc") << 110.0 << false << "100"
                                           << "50";
        QTest::newRow("P on the arc from A to B") << 270.0 << false << "260"
                                                  << "130";
        QTest::newRow("inside another step") << 270.0 << true << "260"
                                             << "130";
    }
    void aStepWritesEachReadoutOnce()
    {
        QFETCH(double, angleP);
        QFETCH(bool, nested);
        QFETCH(QString, central);
        QFETCH(QString, inscribed);
        FigureState s;
        // Without a form the figure has to be set by hand, and before the loop below, since
        // pointOnCircle takes this state.
        s.centerX = 425;
        s.centerY = 325;
        s.radius = 250;
        s.angleA = 220;
        s.angleB = 320;
        s.angleP = angleP;
        // The first tuple fixes the element type for the two braced entries. Each angle is copied,
        // while the pointers let the loop write the point's coordinates back into the state.
        for (auto [angle, x, y] : {std::tuple{s.angleA, &s.ax, &s.ay},
                                   {s.angleB, &s.bx, &s.by},
                                   {s.angleP, &s.px, &s.py}}) {
            const Point point = pointOnCircle(s, angle);
            *x = point.x;
            *y = point.y;
        }
        RecordingWindow window;
        const QStringList& writes = window.writes;
        AngleReadouts readouts({s, window});
        Raster raster;
        AngleMarks marks({s, raster, readouts, window});
        {
            // The optional makes the outer step conditional yet keeps it alive past the inner
            // block, so the inner step ends first.
            std::optional<AngleReadouts::Step> outer;
            if (nested)
                outer.emplace(readouts);
            {
                const AngleReadouts::Step step(readouts);
                // This fill gives 100 and 50. With P at 270 the marks then choose 260 and 130, and
                // the first pair must never reach the window.
                readouts.showAngles();
                marks.drawAngleMarks();
                QVERIFY(writes.isEmpty());
            }
            if (nested)
                QVERIFY2(writes.isEmpty(), "written before the outer step ended");
        }
        // One entry per label is the whole list, so a leftover or repeated write fails here too.
        QCOMPARE(writes, QStringList({"0=" + central, "1=" + inscribed}));
    }

    // The same through a real drag: mouse events on the shown canvas, through the pointer
    // routing to the drag, with the read-outs recorded. Each step writes what changed, once.
    void aDragStepWritesEachReadoutOnce_data()
    {
        QTest::addColumn<QList<double>>("path"); // P's angles after the press on P at 110
        QTest::addColumn<QStringList>("writes");
        QTest::newRow("P outside the arc") << QList<double>{120, 135, 150} << QStringList();
        QTest::newRow("P onto the arc from A to B and along it")
            << QList<double>{240, 255, 270, 285, 300} << QStringList({"0=260", "1=130"});
        QTest::newRow("P onto the arc and off again")
            << QList<double>{250, 280, 160} << QStringList({"0=260", "1=130", "0=100", "1=50"});
    }
    void aDragStepWritesEachReadoutOnce()
    {
        QFETCH(QList<double>, path);
        QFETCH(QStringList, writes);
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Canvas* canvas = form.controls().gamen;
        FigureState& s = form.state();
        Raster& raster = canvas->raster();
        RecordingWindow window;
        AngleReadouts readouts({s, window});
        AngleMarks marks({s, raster, readouts, window});
        FigureDrag drag({s, window, form.objects(), raster, readouts, marks, form.layout()});
        PointerRouting routing(
            {s, raster, form.objects().Shape1, marks, drag, form.memoPen(), form.straightLines()});
        // The canvas's pointer events go to this routing alone, while it lives.
        QObject wiring;
        QObject::disconnect(canvas, &Canvas::pointerDown, &form, nullptr);
        QObject::disconnect(canvas, &Canvas::pointerMove, &form, nullptr);
        QObject::disconnect(canvas, &Canvas::pointerUp, &form, nullptr);
        QObject::connect(canvas, &Canvas::pointerDown, &wiring,
                         [&](int button, float x, float y) { routing.pointerDown(button, x, y); });
        QObject::connect(canvas, &Canvas::pointerMove, &wiring,
                         [&](int, float x, float y) { routing.pointerMove(x, y); });
        QObject::connect(canvas, &Canvas::pointerUp, &wiring,
                         [&](int, float x, float y) { routing.pointerUp(x, y); });
        readouts.showAngles(); // what the window's read-outs show at the start
        QCOMPARE(window.writes, QStringList({"0=100", "1=50"}));
        window.writes.clear();
        const auto at = [&](double angle) {
            const Point p = pointAt(s, angle, 200);
            return QPoint(int(std::lround(p.x)), int(std::lround(p.y)));
        };
        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(int(s.px), int(s.py)));
        QCOMPARE(int(s.dragTarget), int(DragP));
        for (const double angle : path)
            QTest::mouseMove(canvas, at(angle));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(path.back()));
        QCOMPARE(int(s.dragTarget), int(DragNothing));
        QCOMPARE(window.writes, writes);
    }

    // Outside a step a fill is written at once, unless the labels already show it.
    void aFillIsWrittenOnceItChanges()
    {
        FigureState s;
        s.angleA = 220;
        s.angleB = 320;
        RecordingWindow window;
        // A non-const reference, because the list is emptied between fills to show what the next
        // one adds.
        QStringList& writes = window.writes;
        AngleReadouts readouts({s, window});
        readouts.showAngles();
        QCOMPARE(writes, QStringList({QStringLiteral("0=100"), QStringLiteral("1=50")}));
        writes.clear();
        readouts.showAngles();
        QVERIFY(writes.isEmpty());
        // The reflex fill changes both values, 360 - 100 = 260 and its half 130, so both labels
        // are written again.
        readouts.showAnglesReflex();
        QCOMPARE(writes, QStringList({QStringLiteral("0=260"), QStringLiteral("1=130")}));
    }

    void hiddenReadoutsHoldTheCurrentValue()
    {
        Form1 form;
        // isHidden() is true only for a widget hidden explicitly; isVisible() would be false for
        // every child here, as the form is never shown.
        QVERIFY(form.controls().Label5[0]->isHidden());
        QCOMPARE(form.controls().Label5[0]->text(), QStringLiteral("100"));
        QCOMPARE(form.controls().Label5[1]->text(), QStringLiteral("50"));
    }
};

QTEST_MAIN(tst_readouts)
#include "tst_readouts.moc"
