#include "ZoomLadder.h"

#include <algorithm>

namespace {

// A factor this close to a rung counts as on it, so that a zoom formed by
// arithmetic elsewhere still steps to the neighbouring rung.
constexpr double kSameRung = 1e-9;

} // namespace

double ZoomLadder::StepUp(double zoom)
{
    const auto above = std::find_if(FACTORS.begin(), FACTORS.end(),
                                    [zoom](double f) { return f > zoom * (1 + kSameRung); });
    return above == FACTORS.end() ? FACTORS.back() : *above;
}

double ZoomLadder::StepDown(double zoom)
{
    const auto below = std::find_if(FACTORS.rbegin(), FACTORS.rend(),
                                    [zoom](double f) { return f < zoom * (1 - kSameRung); });
    return below == FACTORS.rend() ? FACTORS.front() : *below;
}

double ZoomLadder::Step(double zoom, int steps)
{
    constexpr int rungs = static_cast<int>(FACTORS.size());
    steps = std::clamp(steps, -rungs, rungs);
    for (; steps > 0; --steps)
        zoom = StepUp(zoom);
    for (; steps < 0; ++steps)
        zoom = StepDown(zoom);
    return zoom;
}
