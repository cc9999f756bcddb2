// Peak memory of the largest admitted ellipse, built, turned and exported
// (step 1, the largest export), against its point data: the stored points
// plus one export array.
#include "Grapellipse.h"
#include "ProcStatus.h"

#include <cstdio>
#include <numbers>
#include <string>

namespace {

} // namespace

int main()
{
    constexpr std::int32_t r = TGrapEllipse::MAX_RADIUS;
    TGrapEllipse ellipse(768);
    const long before = StatusKiB("VmRSS");
    ellipse.BuildFromRect({0, 0, 2 * r, 2 * r});
    ellipse.Rotate({r, r}, -30 * std::numbers::pi / 180);
    ellipse.ExportDecimated(1);
    const long peak = StatusKiB("VmHWM");

    long points = 0;
    for (const auto& list : ellipse.listQuadrant)
        points += ellipse.CountList(list);
    const double pointDataKiB = 2.0 * static_cast<double>(points) * sizeof(TPoint) / 1024;
    const double usedKiB = static_cast<double>(peak - before);
    std::printf("points %ld, point data %.1f MiB, peak above the empty ellipse %.1f MiB, ratio %.3f\n", points,
                pointDataKiB / 1024, usedKiB / 1024, usedKiB / pointDataKiB);
    return 0;
}
