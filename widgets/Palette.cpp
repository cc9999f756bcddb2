/*
 * Maps a distance from the ideal curve to a colour on the scale's three stops, blending the red,
 * green and blue channels linearly between the two stops that enclose it.
 */
#include "Palette.h"

#include <algorithm>
#include <cmath>

QColor Palette::DistanceColor(double distance)
{
    const double d = std::isnan(distance) ? DISTANCE_FAR : std::min(std::fabs(distance), DISTANCE_FAR);
    const bool first = d <= DISTANCE_MIDDLE;
    const QColor& from = first ? DISTANCE_NEAR_COLOR : DISTANCE_MIDDLE_COLOR;
    const QColor& to = first ? DISTANCE_MIDDLE_COLOR : DISTANCE_FAR_COLOR;
    // For example, d = 1.125 falls past the middle stop, so t = (1.125 - 0.75) / 0.75 = 0.5, which
    // gives (64, 128, 96), halfway between the middle and far colours.
    const double t = first ? d / DISTANCE_MIDDLE : (d - DISTANCE_MIDDLE) / (DISTANCE_FAR - DISTANCE_MIDDLE);
    const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}
