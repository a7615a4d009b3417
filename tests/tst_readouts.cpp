#include "AngleMarks.h"
#include "AngleReadouts.h"
#include "Canvas.h"
#include "FigureDrag.h"
#include "Form1.h"
#include "Geometry.h"
#include "MemoPen.h"
#include "PointerRouting.h"
#include "Raster.h"
#include "StraightLines.h"

#include <QLabel>
#include <QTest>

#include <cmath>
#include <optional>
#include <tuple>

// The window's read-outs as a record of what was written to them, with both boxes unticked.
struct RecordingWindow final : FigureWindow {
    bool nonClearTicked() const override { return false; }
    bool arcBandTicked() const override { return false; }
    void setLabel5(int index, const QString& caption) override
    {
        writes << QStringLiteral("%1=%2").arg(index).arg(caption);
    }
    QStringList writes;
};

class tst_readouts : public QObject
{
    Q_OBJECT
private slots:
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
        QTest::newRow("P on the arc from A to B") << 220.0 << 320.0 << 270.0 << 0 << 0 << "260"
                                                  << "130";
        QTest::newRow("angles floored before the difference")
            << 219.9 << 320.1 << 110.0 << 0 << 0 << "101"
            << "50.5";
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
        QTest::newRow("A and B in the same degree") << 100.2 << 100.7 << 200.0 << 0 << 0 << "0"
                                                    << "0";
        QTest::newRow("half below one keeps its leading zero")
            << 10.0 << 11.0 << 200.0 << 0 << 0 << "1"
            << "0.5";
        QTest::newRow("A equal to B") << 150.0 << 150.0 << 10.0 << 0 << 0 << "360"
                                      << "180";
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
        s.centerX = 425;
        s.centerY = 325;
        s.radius = 250;
        s.angleA = 220;
        s.angleB = 320;
        s.angleP = angleP;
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
            std::optional<AngleReadouts::Step> outer;
            if (nested)
                outer.emplace(readouts);
            {
                const AngleReadouts::Step step(readouts);
                readouts.showAngles();
                marks.drawAngleMarks();
                QVERIFY(writes.isEmpty());
            }
            if (nested)
                QVERIFY2(writes.isEmpty(), "written before the outer step ended");
        }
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
        QStringList& writes = window.writes;
        AngleReadouts readouts({s, window});
        readouts.showAngles();
        QCOMPARE(writes, QStringList({QStringLiteral("0=100"), QStringLiteral("1=50")}));
        writes.clear();
        readouts.showAngles();
        QVERIFY(writes.isEmpty());
        readouts.showAnglesReflex();
        QCOMPARE(writes, QStringList({QStringLiteral("0=260"), QStringLiteral("1=130")}));
    }

    void hiddenReadoutsHoldTheCurrentValue()
    {
        Form1 form;
        QVERIFY(form.controls().Label5[0]->isHidden());
        QCOMPARE(form.controls().Label5[0]->text(), QStringLiteral("100"));
        QCOMPARE(form.controls().Label5[1]->text(), QStringLiteral("50"));
    }
};

QTEST_MAIN(tst_readouts)
#include "tst_readouts.moc"
