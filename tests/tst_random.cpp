// Long random sequences of user actions against the real window, checking after every
// action that the figure record and the window stay in a state the figure can show.
//
// RANDOM_ACTIONS sets the number of actions per seed, RANDOM_SEED one seed to run (or
// "random" for a fresh one); without RANDOM_SEED the fixed seeds below run, among them
// every seed that once found a fault.

#include "Canvas.h"
#include "CanvasFrame.h"
#include "FigureState.h"
#include "Form1.h"
#include "Geometry.h"
#include "TextInput.h"
#include "WindowPrinter.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <random>

namespace
{

// Names a learner might type, hostile ones included.
QStringList hostileNames()
{
    // The awkward cases are a null string, blanks only, a very long line, markup, control
    // characters, right-to-left text, emoji joined into one glyph, and a high surrogate with no
    // partner, which is not valid UTF-16.
    return {
        QString(),
        QStringLiteral("   "),
        QString(10000, QLatin1Char('W')),
        QStringLiteral("<b>x</b><img src=\"a.png\">"),
        QStringLiteral("a\tb\nc\rd") + QChar(0x01) + QChar(0x7f),
        QStringLiteral("שלום عالم"),
        QStringLiteral("😀👩‍👩‍👧"),
        QString(QChar(0xD800)) + QStringLiteral("lone"),
        QStringLiteral("山田 花子"),
    };
}

// Stands in for the name prompt and answers inside open() itself, so no dialog blocks the run. The
// names come from the session's own generator, so the seed fixes them along with the actions. It
// keeps only a reference, so the generator has to outlive it.
class ScriptedInput final : public TextInput
{
public:
    explicit ScriptedInput(std::mt19937_64& random) : random_(random) {}
    void open(const QString&, const QString&) override
    {
        const QStringList names = hostileNames();
        emit answered(names[int(random_() % names.size())]);
    }

private:
    std::mt19937_64& random_;
};

// Thrown by the checks and caught in randomActions(). QFAIL only returns from the function it
// stands in, so a check nested inside the session could not end the test with it.
struct Failure {
    QString what;
};

// Owns the window, the generator and the model of which mouse buttons are down. One generator
// feeds every choice, so adding, removing or reordering a draw changes all later actions of a
// seed.
class RandomSession
{
public:
    // devices() runs before form_ exists and hands out a reference to random_, so it may touch
    // random_ but nothing of the window.
    RandomSession(std::uint64_t seed, const QString& pdfPath)
        : random_(seed), form_(devices(pdfPath))
    {
        form_.show();
    }

    void run(long actions)
    {
        for (long i = 0; i < actions; ++i) {
            // Stored before the action runs, so a failure reports the index of the action that led
            // to it.
            action_ = i;
            act();
            check();
            if (i % 64 == 0)
                QCoreApplication::processEvents(); // let the canvas repaint what changed
            // 320 is a multiple of 64, so the screen is compared only in rounds that have just
            // processed events, the first at action 0.
            if (i % 320 == 0)
                checkScreen();
        }
    }

    long action() const { return action_; }
    QString lastAction() const { return last_; }

private:
    PrintDevices devices(const QString& pdfPath)
    {
        PrintDevices d;
        d.input = std::make_unique<ScriptedInput>(random_);
        // The callback takes the place of a print dialog: it directs the output to a PDF file and
        // answers at once. pdfPath is captured by value because the caller's string is a temporary
        // that is gone once the session is constructed.
        d.printer = std::make_unique<QtWindowPrinter>(
            [pdfPath](QPrinter& printer, const QtWindowPrinter::Chosen& chosen) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(pdfPath);
                chosen(true, {});
            });
        return d;
    }

    // Returns 0 to n - 1; n must be positive, since the remainder by 0 is undefined.
    int pick(int n) { return int(random_() % std::uint64_t(n)); }
    double uniform(double from, double to)
    {
        // The standard leaves this distribution's algorithm to the library, so a seed may give
        // other positions with another standard library.
        return std::uniform_real_distribution<double>(from, to)(random_);
    }

    // A third or more of the choices reuse exact coordinates from the state or lie on an axis
    // through O, because purely random points would almost never hit such ties and boundaries.
    QPointF position()
    {
        const FigureState& s = form_.state();
        switch (pick(12)) {
        case 0:
            return {s.px, s.py};
        case 1:
            return {s.ax, s.ay};
        case 2:
            return {s.bx, s.by};
        case 3:
            return {s.centerX, s.centerY};
        case 4:
            return {s.handleX, s.handleY};
        case 5:
            return {uniform(-50, 930), s.centerY}; // the horizontal through O
        case 6:
            return {s.centerX, uniform(-50, 700)}; // the vertical through O
        case 7: {
            // One pixel outside, the first and last columns, and one past the end, for a width of
            // 878.
            const double edges[] = {-1, 0, 877, 878};
            return {edges[pick(4)], uniform(0, 630)};
        }
        case 8:
            return {uniform(0, 878), pick(2) ? 0.0 : 629.0};
        case 9:
            return {pick(2) ? 1e6 : -1e6, pick(2) ? 1e6 : -1e6};
        case 10: // a radius-handle drag's band
            // With O at x = 425 this gives x from 495 to 705, so the implied radius of 70 to 280
            // overshoots both limits that check() enforces, 75 and 275.
            return {s.centerX + uniform(70, 280), uniform(0, 630)};
        default:
            return {uniform(0, 878), uniform(0, 630)}; // fractional
        }
    }

    void mouse(QEvent::Type type, Qt::MouseButton button, QPointF at)
    {
        // held_ changes before the event is built because Qt's buttons() includes the button on
        // its press and no longer includes it on its release.
        if (type == QEvent::MouseButtonPress)
            held_ |= button;
        else if (type == QEvent::MouseButtonRelease)
            held_ &= ~Qt::MouseButtons(button);
        Canvas* canvas = form_.controls().gamen;
        QMouseEvent event(type, at, canvas->mapToGlobal(at), button, held_, Qt::NoModifier);
        // sendEvent delivers synchronously, so the event can live on the stack and the state is
        // already updated when check() runs.
        QCoreApplication::sendEvent(canvas, &event);
    }

    // Out of 100 actions about 20 are presses, 50 moves, 12 releases and 18 clicks. Presses and
    // releases need not pair up: a button may be pressed twice, or released without having been
    // held.
    void act()
    {
        Controls& c = form_.controls();
        // The left button is listed twice, so it is drawn two times in five.
        const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                           Qt::MiddleButton, Qt::BackButton};
        const int kind = pick(100);
        if (kind < 20) {
            const Qt::MouseButton b = buttons[pick(5)];
            const QPointF at = position();
            last_ = QStringLiteral("press %1 at (%2, %3)").arg(int(b)).arg(at.x()).arg(at.y());
            mouse(QEvent::MouseButtonPress, b, at);
        } else if (kind < 70) {
            // Drags mostly move near the figure; sometimes far off.
            const QPointF at = pick(4) ? QPointF(uniform(100, 750), uniform(25, 625)) : position();
            last_ = QStringLiteral("move to (%1, %2)").arg(at.x()).arg(at.y());
            mouse(QEvent::MouseMove, Qt::NoButton, at);
        } else if (kind < 82) {
            // While something is held, three releases in four let go of the lowest held bit: with
            // left (1) and middle (4) down, 5 & -5 is 1, the left button. Otherwise any listed
            // button is released, held or not.
            const Qt::MouseButton b =
                held_ && pick(4) ? Qt::MouseButton(int(held_) & -int(held_)) : buttons[pick(5)];
            const QPointF at = position();
            last_ = QStringLiteral("release %1 at (%2, %3)").arg(int(b)).arg(at.x()).arg(at.y());
            mouse(QEvent::MouseButtonRelease, b, at);
        } else {
            // Every control, enabled or not; the exit button is tested on its own.
            QList<QAbstractButton*> controls;
            controls << c.Command1 << c.Command3 << c.Command4 << c.Command5 << c.Command7[0]
                     << c.Command7[1] << c.Check3 << c.Check4 << c.Check5 << c.Check2[0]
                     << c.Check2[1];
            for (QAbstractButton* b : c.Option1)
                controls << b;
            for (QAbstractButton* b : c.Option2)
                controls << b;
            for (QAbstractButton* b : c.Check1)
                controls << b;
            // One click in 200, which is roughly 15 prints in a run of 17000 actions.
            if (pick(200) == 0)
                controls = {c.Command6}; // printing is slow; keep it rare
            QAbstractButton* button = controls[pick(int(controls.size()))];
            last_ = QStringLiteral("click %1").arg(button->objectName());
            // click() does nothing on a disabled button, so such an action checks that the state
            // stays valid unchanged.
            button->click();
        }
    }

    void fail(const QString& what) { throw Failure{what}; }
    void expect(bool condition, const char* what)
    {
        if (!condition)
            fail(QString::fromUtf8(what));
    }
    void finite(double v, const char* what)
    {
        if (!std::isfinite(v))
            fail(QStringLiteral("%1 is not finite").arg(QString::fromUtf8(what)));
    }

    // Runs between actions, called directly from run() and not from a Qt slot, so a thrown Failure
    // never has to pass through Qt's event delivery.
    void check()
    {
        const FigureState& s = form_.state();
        // A NaN fails both comparisons, so it is caught here too.
        for (double angle : {s.angleA, s.angleB, s.angleP})
            expect(angle >= 0 && angle < 360, "an angle outside [0, 360)");
        expect(s.radius == 250 || (s.radius > 75 && s.radius < 275), "radius out of range");
        expect(s.handleX == s.centerX + s.radius, "handle x off the radius");
        // The y coordinate is compared after rounding to float, the x coordinate without it. For a
        // radius of 100.1, float(224.9) is not equal to the double 224.9, so dropping the cast
        // would reject valid states.
        expect(s.handleY == float(s.centerY - s.radius), "handle y off the radius");
        expect(s.centerX == 425 && s.centerY == 325, "O moved");
        // Exact equality is intended: the point is recomputed by pointOnCircle from the stored
        // angle, so a position that was moved without its angle, or the reverse, shows up however
        // small the difference.
        const auto onCircle = [&](double x, double y, double angle) {
            const Point p = pointOnCircle(s, angle);
            return x == p.x && y == p.y;
        };
        expect(onCircle(s.px, s.py, s.angleP), "P is not the point of its angle");
        expect(onCircle(s.ax, s.ay, s.angleA), "A is not the point of its angle");
        expect(onCircle(s.bx, s.by, s.angleB), "B is not the point of its angle");
        expect(!(s.memoMode && s.lineMode), "memo and line mode both on");
        for (Flag f : {s.memoMode, s.lineMode, s.penDown, s.lineDrawing, s.gridShown})
            expect(f == 0 || f == 1, "a flag that is not 0 or 1");
        expect(s.traceCount >= 0 && s.traceCount <= 5, "traceCount out of range");
        expect(s.lineSlot >= 0 && s.lineSlot <= 5, "lineSlot out of range");
        expect(s.dragTarget >= 0 && s.dragTarget <= 4, "dragTarget out of range");
        expect(s.turnsA == 0 || s.turnsA == -1, "turnsA out of range");
        expect(s.turnsB == 0 || s.turnsB == 1, "turnsB out of range");
        for (double v : {s.ax, s.ay, s.bx, s.by, s.px, s.py, s.lastX, s.lastY, s.handleX})
            finite(v, "a field");

        const Controls& c = form_.controls();
        // The rule goes one way only: a pen may be disabled in memo mode, but must not be enabled
        // outside it. The line colours below follow the same pattern.
        for (const QRadioButton* b : c.Option1)
            expect(!b->isEnabled() || s.memoMode == 1, "a pen enabled outside memo mode");
        for (const QRadioButton* b : c.Option2)
            expect(!b->isEnabled() || s.lineMode == 1, "a line colour enabled outside line mode");
        expect(c.options->checkedButton() != nullptr, "no option button selected");

        for (const auto& object : c.gamen->objects()) {
            const QRectF r = object->bounds();
            for (double v : {r.x(), r.y(), r.width(), r.height()})
                finite(v, "a figure object's place");
        }

        // The read-outs are the numbers of the current angles.
        const int central = expectedCentralReadout(s);
        expect(c.Label5[0]->text() == QString::number(central), "central read-out is stale");
        expect(c.Label5[1]->text() == halfText(central), "inscribed read-out is stale");
    }

    // The central read-out worked out apart from the figure's own arithmetic. Which arc AB
    // holds P follows from the points' places: the chord AB cuts the circle into the
    // counter-clockwise arc from A to B, on the chord's right on the screen, and the other
    // one; P on A or B, or A on B, counts as on the arc. The whole-degree angle from A to B
    // comes from the floored angles in integer arithmetic.
    static int expectedCentralReadout(const FigureState& s)
    {
        // Cross product of AB and AP, with y growing downwards. For A (675, 325), B (425, 75) and
        // P (175, 325) it is 0 - (-250)(-500) = -125000, so P is on the other arc; with B 90
        // degrees on from A the read-out is 90, and 270 for P between them.
        const double side = (s.bx - s.ax) * (s.py - s.ay) - (s.by - s.ay) * (s.px - s.ax);
        // Strictly less, because side is exactly 0 when P equals A or B, or A equals B. In that
        // last case fromAToB is 0 and the result is 360.
        const bool pOnTheOtherArc = side < 0;
        const int a = int(std::floor(s.angleA));
        const int b = int(std::floor(s.angleB));
        // The remainder takes the sign of b - a in C++, hence the added 360: from 350 to 10 gives
        // -340, then 20.
        const int fromAToB = ((b - a) % 360 + 360) % 360;
        return pOnTheOtherArc ? fromAToB : 360 - fromAToB;
    }

    // Half a whole number as the inscribed read-out writes it: "50", "50.5", "0.5".
    static QString halfText(int whole)
    {
        if (whole % 2 == 0)
            return QString::number(whole / 2);
        return QStringLiteral("%1.5").arg(whole / 2);
    }

    // What the window shows of the canvas equals a full repaint of it onto a cleared
    // image: an area a change failed to repaint shows as stale.
    void checkScreen()
    {
        Canvas* canvas = form_.controls().gamen;
        // Without this wait, a repaint that is merely pending would be counted as stale pixels.
        waitForCanvasRepaint(*canvas);
        QWidget* window = canvas->window();
        const QPoint at = canvas->mapTo(window, QPoint(0, 0));
        // The pixels are read from the screen because asking the widget to draw itself would
        // repaint it and hide the very areas being looked for. Both images use RGB32 so that they
        // can be compared directly.
        const QImage shown =
            window->windowHandle()
                ->screen()
                ->grabWindow(window->winId(), at.x(), at.y(), canvas->width(), canvas->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        QImage full(canvas->size(), QImage::Format_RGB32);
        // A colour that stands out makes any pixel that render() leaves unpainted count as a
        // difference.
        full.fill(Qt::magenta);
        QPainter painter(&full);
        canvas->render(painter, canvas->rect());
        // The painter has to be finished before the image it draws on is read.
        painter.end();
        expect(shown.size() == full.size(), "the canvas could not be read off the screen");
        if (shown != full) {
            int stale = 0;
            for (int y = 0; y < full.height(); ++y)
                for (int x = 0; x < full.width(); ++x)
                    stale += shown.pixel(x, y) != full.pixel(x, y);
            fail(QStringLiteral("the screen differs from a full repaint in %1 pixels").arg(stale));
        }
    }

    // Must stay declared before form_: members are built in this order and destroyed in reverse,
    // so the generator is there for as long as the window's ScriptedInput refers to it.
    std::mt19937_64 random_;
    Form1 form_;
    Qt::MouseButtons held_;
    long action_ = 0;
    QString last_;
};

long actionsPerSeed()
{
    bool ok = false;
    const long n = qEnvironmentVariable("RANDOM_ACTIONS").toLong(&ok);
    // An unset, non-numeric, zero or negative value falls back to 17000.
    return ok && n > 0 ? n : 17000;
}

} // namespace

class tst_random : public QObject
{
    Q_OBJECT
private slots:
    void randomActions_data()
    {
        QTest::addColumn<quint64>("seed");
        const QString chosen = qEnvironmentVariable("RANDOM_SEED");
        if (chosen == QStringLiteral("random")) {
            // Joins two 32-bit draws into one 64-bit seed. The row is named after it, so a failing
            // run can be repeated through RANDOM_SEED.
            const quint64 seed = std::random_device{}() * 4294967296ull + std::random_device{}();
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
        } else if (!chosen.isEmpty()) {
            QTest::newRow(qPrintable(chosen)) << chosen.toULongLong();
        } else {
            for (quint64 seed : {1ull, 2ull, 3ull})
                QTest::newRow(qPrintable(QString::number(seed))) << seed;
        }
    }
    void randomActions()
    {
        QFETCH(quint64, seed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Declared after dir, so the window is gone before the directory holding its PDF is
        // removed.
        RandomSession session(seed, dir.filePath(QStringLiteral("page.pdf")));
        const long actions = actionsPerSeed();
        try {
            session.run(actions);
        } catch (const Failure& f) {
            // The last two texts go into a single arg() call, so a percent sign inside one is not
            // taken for a placeholder of the other.
            QFAIL(qPrintable(QStringLiteral("seed %1, action %2 (%3): %4")
                                 .arg(seed)
                                 .arg(session.action())
                                 .arg(session.lastAction(), f.what)));
        }
        qInfo("seed %llu: %ld actions, no invariant broken", seed, actions);
    }
};

QTEST_MAIN(tst_random)
#include "tst_random.moc"
