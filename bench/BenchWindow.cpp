/*
 * Drives a shown Form1 the way a pointer would and counts the canvas's paint events. An event
 * filter on the canvas raises a flag at each paint event; waitForFrame() lowers it, then turns the
 * event loop until it is up again. move() and setArcBand() end with that wait, while press() and
 * release() return at once. The free functions turn a figure angle into a pointer position and
 * read the process's memory.
 */
#include "BenchWindow.h"

#include "Canvas.h"
#include "PointerRouting.h"

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <cmath>
#include <fstream>
#include <string>

class BenchWindow::FrameWatch : public QObject
{
public:
    bool painted = false;
    long frames = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted = true;
            ++frames;
        }
        // The event goes on to the canvas: returning true here would swallow it and nothing would
        // be painted.
        return QObject::eventFilter(watched, event);
    }
};

BenchWindow::BenchWindow()
    : form_(std::make_unique<Form1>()), watch_(std::make_unique<FrameWatch>())
{
    // Installed before show(), so that the first frame is counted and the wait below can see it.
    form_->controls().gamen->installEventFilter(watch_.get());
    form_->show();
    waitForFrame();
}

BenchWindow::~BenchWindow() = default;

long BenchWindow::frames() const
{
    return watch_->frames;
}

void BenchWindow::waitForFrame()
{
    // The paint event runs inside the processEvents call that sees it, so the frame is
    // complete when the flag is up. When nothing changed no frame comes: the loop ends
    // once the queue stays empty. The timer keeps a broken platform from hanging.
    watch_->painted = false;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QElapsedTimer timer;
    timer.start();
    int idle = 0;
    // A pass that handled events resets idle, so only three empty passes in a row end the wait
    // early.
    while (!watch_->painted && idle < 3 && timer.elapsed() < 5000)
        idle = dispatcher->processEvents(QEventLoop::AllEvents) ? 0 : idle + 1;
}

void BenchWindow::press(QPointF at)
{
    form_->pointerRouting().pointerDown(Canvas::LeftButton, float(at.x()), float(at.y()));
}

void BenchWindow::move(QPointF to)
{
    form_->pointerRouting().pointerMove(float(to.x()), float(to.y()));
    waitForFrame();
}

void BenchWindow::release()
{
    const FigureState& s = form_->state();
    form_->pointerRouting().pointerUp(float(s.lastX), float(s.lastY));
}

void BenchWindow::setArcBand(bool on)
{
    form_->controls().Check5->setChecked(on);
    waitForFrame();
}

void BenchWindow::setRadius(float radius)
{
    const FigureState& s = form_->state();
    press({s.handleX, s.handleY});
    move({s.centerX + radius, s.centerY - radius});
    release();
}

QPointF pointerAt(const FigureState& s, double theta, double distance)
{
    // The inverse of the figure's pointer angle, half-plane by half-plane.
    const bool leftOfO = theta > 90 && theta < 270;
    // Folds theta into -90 to 90 degrees. For 120, a is -60 degrees and the point lies 100 left of
    // O and 173 above at distance 200; for 350, a is -10 degrees, right of O and below.
    const double a = (theta - (leftOfO ? 180 : theta > 270 ? 360 : 0)) * 3.14 / 180;
    if (leftOfO)
        return {s.centerX - distance * std::cos(a), s.centerY + distance * std::sin(a)};
    return {s.centerX + distance * std::cos(a), s.centerY - distance * std::sin(a)};
}

std::vector<QPointF> oneTurn(const FigureState& s)
{
    std::vector<QPointF> positions;
    // The half degree keeps the positions off 90 and 270, where the pointer is straight above or
    // below O.
    for (int degree = 0; degree < 360; ++degree)
        positions.push_back(pointerAt(s, degree + 0.5));
    return positions;
}

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        // Skips the rest of a line that is not wanted. Without the file or the key the loop runs
        // out and the result is -1.
        status.ignore(1 << 12, '\n');
    }
    return -1;
}
