/*
 * Repeats one fixed round of drags on a single window and reads the resident size after each
 * round. Growth is counted from the end of the first round, which leaves out what the first drags
 * allocate once. The figures are only printed; no limit is applied to them.
 */
#include "DragMemory.h"

#include "BenchWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace
{

// One round of every kind of drag, a frame after each step; returns the number of steps.
int dragRound(BenchWindow& window, int round)
{
    // A live reference: each press below takes its point where the earlier drags left it.
    const FigureState& s = window.form().state();
    int steps = 0;
    const auto step = [&](QPointF to) {
        window.move(to);
        ++steps;
    };
    // Off in round 0 and on in round 1, so two rounds cover both.
    window.setArcBand(round % 2 == 1);
    window.press({s.px, s.py});
    for (const QPointF& p : oneTurn(s))
        step(p);
    window.release();
    window.press({s.ax, s.ay});
    // Alternates between 350 and 10 degrees, so each step after the first crosses the 0 direction.
    for (int i = 0; i < 20; ++i)
        step(pointerAt(s, i % 2 ? 10 : 350));
    window.release();
    window.press({s.bx, s.by});
    // Runs through 0 as well: 357 gives 357.5 and 360 gives 0.5.
    for (int degree = 300; degree < 420; degree += 3)
        step(pointerAt(s, degree % 360 + 0.5));
    window.release();
    window.press({s.handleX, s.handleY});
    for (int r = 80; r < 275; r += 5)
        step({s.centerX + r, 0});
    window.release();
    return steps;
}

} // namespace

int runDragMemory(double seconds)
{
    using Clock = std::chrono::steady_clock;
    BenchWindow window;
    const long atStart = residentKilobytes();
    std::printf("rss_after_startup_kb=%ld\n", atStart);
    std::fflush(stdout);

    const long framesAtStart = window.frames();
    const auto start = Clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    long afterFirstRound = 0, peak = atStart;
    int rounds = 0, steps = 0;
    // Two rounds at least, so the growth after the first one is always measured.
    while (elapsed() < seconds || rounds < 2) {
        steps += dragRound(window, rounds++);
        const long now = residentKilobytes();
        // Sampled once a round; a rise that is gone again by the round's end is not seen.
        peak = std::max(peak, now);
        if (rounds == 1)
            afterFirstRound = now;
    }
    const long atEnd = residentKilobytes();
    std::printf("rss_after_first_round_kb=%ld rss_peak_kb=%ld rss_end_kb=%ld "
                "growth_since_first_round_kb=%ld rounds=%d steps=%d frames=%ld seconds=%.1f\n",
                afterFirstRound, peak, atEnd, atEnd - afterFirstRound, rounds, steps,
                window.frames() - framesAtStart, elapsed());
    return 0;
}
