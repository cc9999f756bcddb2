#pragma once

#include <array>

// The fixed zoom factors the wheel and the zoom keys step through, from 1/16x
// to 32x. It contains 1x, so from any factor, also one off the ladder (after
// fitting the canvas) or at either end, whole steps lead back to exactly 100%.
class ZoomLadder {
public:
    static constexpr std::array<double, 19> FACTORS = {
        1.0 / 16, 1.0 / 12, 1.0 / 8, 1.0 / 6, 1.0 / 4, 1.0 / 3, 1.0 / 2, 2.0 / 3, 1.0, 1.5,
        2.0,      3.0,      4.0,     6.0,     8.0,     12.0,    16.0,    24.0,    32.0};

    // The next factor above `zoom` (the largest when there is none).
    static double StepUp(double zoom);
    // The next factor below `zoom` (the smallest when there is none).
    static double StepDown(double zoom);
    // `steps` rungs up (positive) or down (negative) from `zoom`.
    static double Step(double zoom, int steps);
};
