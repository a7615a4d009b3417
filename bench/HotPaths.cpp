// The shares of the real-path figures on the offscreen platform: each handler step with the
// raster painting it recorded but no repaint of the widget, and the repaint of the whole
// canvas, each measured on a
// real window driven through the routing and the controls. Every path is measured interleaved with
// the floor, one copy of the whole background picture, and reports its cost in copies as the
// counter "copies"; the ratio line in main.cpp reads those counters back by benchmark name.
#include "BenchWindow.h"

#include "Canvas.h"
#include "Grid.h"
#include "PointerRouting.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <string>

namespace
{

// The floor: one copy of the whole background picture into an image like the persistent
// one, row by row as a clear copies. Each path measures it again just
// before and just after its own steps, so the two see the machine equally busy; in between no copy
// runs, as a copy next to a step would push the step's data out of the caches.
class Floor
{
public:
    explicit Floor(const Raster& raster)
        : background_(raster.background()),
          target_(background_.width(), background_.height(), background_.format())
    {
        target_.fill(Qt::red);
        sample();
    }
    void copyOnce()
    {
        const int bytes = background_.bytesPerLine();
        for (int y = 0; y < background_.height(); ++y) {
            const uchar* from = background_.constScanLine(y);
            std::copy(from, from + bytes, target_.scanLine(y));
        }
        benchmark::DoNotOptimize(target_.constBits());
        benchmark::ClobberMemory();
    }
    // Runs path under the benchmark's timer and under the floor's clock.
    template <class Path> void measurePath(Path&& path)
    {
        const double start = cpuSeconds();
        path();
        pathSeconds_ += cpuSeconds() - start;
        ++steps_;
    }
    void report(benchmark::State& state)
    {
        sample();
        std::sort(copies_.begin(), copies_.end());
        const double floor = copies_[copies_.size() / 2];
        if (floor > 0 && steps_ > 0)
            state.counters["copies"] = pathSeconds_ / double(steps_) / floor;
        // The floor itself, in microseconds, to see how busy the machine was.
        state.counters["floor_us"] = floor * 1e6;
    }

private:
    // Warm copies, the cheapest a copy gets.
    void sample()
    {
        copyOnce();
        for (int i = 0; i < 15; ++i) {
            const double start = cpuSeconds();
            copyOnce();
            copies_.push_back(cpuSeconds() - start);
        }
    }
    // The processor time of the whole process: Qt hands large blits to worker threads.
    static double cpuSeconds()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }

    const QImage& background_;
    QImage target_;
    std::vector<double> copies_;
    double pathSeconds_ = 0;
    long steps_ = 0;
};

Raster& rasterOf(BenchWindow& window)
{
    return window.form().controls().gamen->raster();
}

// Paints the raster operations the step recorded, as the next frame does before it
// repaints the widget.
void paintRecorded(BenchWindow& window)
{
    rasterOf(window).image();
}

// Between two steps, outside the timing: the frame of the last step as the event loop
// paints it, which leaves the caches as a step finds them in the program.
void betweenSteps(benchmark::State& state, BenchWindow& window)
{
    state.PauseTiming();
    window.waitForFrame();
    state.ResumeTiming();
}

void FullCopy(benchmark::State& state)
{
    BenchWindow window;
    Floor floor(rasterOf(window));
    for (auto _ : state)
        floor.copyOnce();
}
BENCHMARK(FullCopy);

// One step of dragging P at radius 274, sweeping a whole turn, with the arc band off or on.
void DragP(benchmark::State& state)
{
    BenchWindow window;
    window.setRadius(274);
    window.setArcBand(state.range(0) != 0);
    Floor floor(rasterOf(window));
    const FigureState& s = window.form().state();
    const std::vector<QPointF> turn = oneTurn(s);
    window.press({s.px, s.py});
    PointerRouting& routing = window.form().pointerRouting();
    size_t i = 0;
    for (auto _ : state) {
        betweenSteps(state, window);
        const QPointF p = turn[i++ % turn.size()];
        floor.measurePath([&] {
            routing.pointerMove(float(p.x()), float(p.y()));
            paintRecorded(window);
        });
    }
    window.release();
    floor.report(state);
}
BENCHMARK(DragP)->ArgName("band")->Arg(0)->Arg(1);

// One step of dragging A, each step across the 0-degree direction.
void DragAAcrossZero(benchmark::State& state)
{
    BenchWindow window;
    Floor floor(rasterOf(window));
    const FigureState& s = window.form().state();
    const QPointF sides[2] = {pointerAt(s, 350), pointerAt(s, 10)};
    window.press({s.ax, s.ay});
    window.move(sides[0]);
    PointerRouting& routing = window.form().pointerRouting();
    size_t i = 1;
    for (auto _ : state) {
        betweenSteps(state, window);
        const QPointF p = sides[i++ % 2];
        floor.measurePath([&] {
            routing.pointerMove(float(p.x()), float(p.y()));
            paintRecorded(window);
        });
    }
    window.release();
    floor.report(state);
}
BENCHMARK(DragAAcrossZero);

// One accepted step of the radius handle: a full layout of the figure.
void DragHandle(benchmark::State& state)
{
    BenchWindow window;
    Floor floor(rasterOf(window));
    const FigureState& s = window.form().state();
    window.press({s.handleX, s.handleY});
    PointerRouting& routing = window.form().pointerRouting();
    const float xs[2] = {float(s.centerX + 273), float(s.centerX + 274)};
    size_t i = 0;
    for (auto _ : state) {
        betweenSteps(state, window);
        const float x = xs[i++ % 2];
        floor.measurePath([&] {
            routing.pointerMove(x, 0);
            paintRecorded(window);
        });
    }
    window.release();
    floor.report(state);
}
BENCHMARK(DragHandle);

// One segment of the thick eraser, the memo pen of width 20, while memo mode is on: the
// pointer goes round O in steps of about 17 pixels.
void MemoSegment(benchmark::State& state)
{
    BenchWindow window;
    Form1& form = window.form();
    form.controls().Command3->click(); // memo mode on, with the thin red pen
    form.controls().Option1[7]->setChecked(true);
    window.waitForFrame();
    if (rasterOf(window).drawWidth() != 20) {
        state.SkipWithError("the thick eraser did not set the width 20");
        return;
    }
    Floor floor(rasterOf(window));
    const FigureState& s = form.state();
    std::vector<QPointF> path;
    for (int degree = 0; degree < 360; degree += 5)
        path.push_back(pointerAt(s, degree + 0.5));
    PointerRouting& routing = form.pointerRouting();
    routing.pointerDown(Canvas::LeftButton, float(path[0].x()), float(path[0].y()));
    size_t i = 1;
    for (auto _ : state) {
        betweenSteps(state, window);
        const QPointF p = path[i++ % path.size()];
        floor.measurePath([&] {
            routing.pointerMove(float(p.x()), float(p.y()));
            paintRecorded(window);
        });
    }
    routing.pointerUp(float(s.lastX), float(s.lastY));
    floor.report(state);
}
BENCHMARK(MemoSegment);

// Everything shown that the canvas can show above the image: the band, the auxiliary
// line and the grid.
void showEverything(BenchWindow& window)
{
    window.setRadius(274);
    window.setArcBand(true);
    window.form().controls().Check4->setChecked(true);
    window.form().grid().toggleGrid();
    window.waitForFrame();
}

// One repaint of the whole canvas, image and every figure object, into an off-screen
// image of the canvas's format.
void CanvasRepaint(benchmark::State& state)
{
    BenchWindow window;
    showEverything(window);
    Floor floor(rasterOf(window));
    Canvas& canvas = *window.form().controls().gamen;
    QImage target(canvas.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        floor.measurePath([&] {
            QPainter painter(&target);
            canvas.render(painter, canvas.rect());
        });
        benchmark::DoNotOptimize(target.constBits());
    }
    floor.report(state);
}
BENCHMARK(CanvasRepaint);

// The same through the widget's own paint path and the window's backing store.
void CanvasRepaintWidget(benchmark::State& state)
{
    BenchWindow window;
    showEverything(window);
    Floor floor(rasterOf(window));
    Canvas& canvas = *window.form().controls().gamen;
    for (auto _ : state) {
        floor.measurePath([&] { canvas.repaint(); });
    }
    floor.report(state);
}
BENCHMARK(CanvasRepaintWidget);

} // namespace
