#include "AngleMarks.h"

#include "AngleMarkPlan.h"
#include "AngleReadouts.h"
#include "Palette.h"
#include "Raster.h"

#include <vector>

namespace
{

void drawSegment(Raster& raster, const AngleMarkPlan::Segment& l, int color)
{
    raster.line(float(l.x1), float(l.y1), float(l.x2), float(l.y2), color);
}

} // namespace

void AngleMarks::drawAngleMarks()
{
    const FigureState& s = c_.state;
    Raster& r = c_.raster;
    using Fill = Raster::FillStyle;
    const auto ox = float(s.centerX);
    const auto oy = float(s.centerY);

    // Every mark is outlined 1 pixel wide; the width stays 1 afterwards.
    r.setDrawWidth(1);
    // Directions, colours and seeds; the read-outs follow the arc-side test.
    const AngleMarkPlan plan = planAngleMarks(s);
    if (plan.pOutside)
        c_.readouts.showAngles();
    else
        c_.readouts.showAnglesReflex();
    const int central = plan.centralColor;
    const int inscribed = plan.inscribedColor;
    // A sector too thin to hold a pixel has no seed and is not filled.
    const bool fillAtO = plan.seedAtO.has_value();
    // Named values rather than a structured binding, which the browser's compiler cannot
    // capture in the lambdas below.
    const AngleMarkPlan::Seed seedO = plan.seedAtO.value_or(AngleMarkPlan::Seed{});
    const int seedOx = seedO.x;
    const int seedOy = seedO.y;

    // The radius lines, the arc band and the central mark. They depend on A, B,
    // the circle and the arc-side test but not on P, so while P moves a clean canvas gets
    // the same pixels here at every step; the key is everything they read.
    const bool band = c_.window.arcBandTicked();
    const float outer = float(double(s.radius) - 1);
    const float inner = float(double(s.radius) - 8);
    const std::vector<double> key{ox,
                                  oy,
                                  float(s.ax),
                                  float(s.ay),
                                  float(s.bx),
                                  float(s.by),
                                  double(band),
                                  outer,
                                  inner,
                                  double(central),
                                  double(plan.bandColor),
                                  double(fillAtO),
                                  double(seedOx),
                                  double(seedOy)};
    r.paintCached(key, [&] {
        // The radius lines bound the sectors at O.
        r.line(ox, oy, float(s.ax), float(s.ay), central);
        r.line(ox, oy, float(s.bx), float(s.by), central);

        // The arc band: the sector inside radius - 1, made white again inside
        // radius - 8.
        if (band) {
            r.circle(ox, oy, outer, central);
            r.setFillStyle(Fill::Solid);
            r.setFillColor(plan.bandColor);
            if (fillAtO)
                r.floodFill(seedOx, seedOy, central);
            r.setFillStyle(Fill::Transparent);
            r.circle(ox, oy, outer, White);
            r.circle(ox, oy, inner, central);
            r.setFillStyle(Fill::Solid);
            r.setFillColor(White);
            if (fillAtO)
                r.floodFill(seedOx, seedOy, central);
            r.setFillStyle(Fill::Transparent);
            r.circle(ox, oy, inner, White);
        }

        // The central mark.
        r.circle(ox, oy, 30, central);
        r.setFillStyle(Fill::Solid);
        r.setFillColor(central);
        if (fillAtO)
            r.floodFill(seedOx, seedOy, central);

        // Its edges and the radius lines become white.
        r.setFillStyle(Fill::Transparent);
        r.circle(ox, oy, 30, White);
        r.line(ox, oy, float(s.ax), float(s.ay), White);
        r.line(ox, oy, float(s.bx), float(s.by), White);
    });

    // The inscribed mark: the two lines through P cut the circle at P into four
    // sectors, and the seed lies in the one inside the angle APB. With P on A or B there
    // is no such angle and no mark.
    r.setFillColor(inscribed);
    if (!plan.markAtP)
        return;
    const auto px = float(s.px);
    const auto py = float(s.py);
    drawSegment(r, plan.lineTowardsA, inscribed);
    drawSegment(r, plan.lineTowardsB, inscribed);
    r.circle(px, py, 30, inscribed);
    r.setFillStyle(Fill::Solid);
    if (plan.seedAtP)
        r.floodFill(plan.seedAtP->x, plan.seedAtP->y, inscribed);

    // Its edges become white.
    r.setFillStyle(Fill::Transparent);
    r.circle(px, py, 30, White);
    drawSegment(r, plan.lineTowardsA, White);
    drawSegment(r, plan.lineTowardsB, White);
}
