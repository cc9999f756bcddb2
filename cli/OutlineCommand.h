#pragma once

#include "OutlineRequest.h"

#include <optional>
#include <span>
#include <string>

class TGrapEllipse;

// The exit codes of ellipse-outline.
enum ExitCode : int {
    kExitSuccess = 0,
    kExitFailure = 1, // a refused rectangle or an output that cannot be written
    kExitUsage = 2,
};

// The angle in radians the window turns by at track bar position `degrees`:
// (-degrees) * pi * (1/180) in long double, rounded to double. For a whole
// number it is bit for bit the window's angle.
double RotationAngle(double degrees);

// Builds the request's outline in `ellipse` as the window does (a fresh
// build, a turn unless the angle is 0, one export from phase 0) and returns
// its points, which live in the ellipse until its next export; or the
// one-line reason the rectangle gives no outline.
struct OutlinePoints {
    std::span<const TPoint> points;
    std::string refusal;
};
OutlinePoints ComputeOutline(const OutlineRequest& request, TGrapEllipse& ellipse);

// Runs a request: writes the outline to standard output or to the file, or a
// one-line message to standard error. Returns the exit code.
int RunOutlineCommand(const OutlineRequest& request);
