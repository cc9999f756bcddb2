#pragma once

#include "GrapTypes.h"
#include "OutlineFormat.h"

#include <cstdint>
#include <span>
#include <string>

class TGrapEllipse;

// Which of the ellipse's exports the command writes.
enum class OutlineExport {
    Decimated, // ExportDecimated(step): every step-th point
    All,       // ExportAll: every rasterized point
    Flipped,   // ExportFlipped(step) with the y axis flipped in a bitmap of flipHeight rows
    Steps,     // the decision table of the build (k,region,x,y,p,move) instead of points
};

// One run of ellipse-outline, as its arguments describe it.
struct OutlineRequest {
    TRect rect;
    std::int32_t step = 1;
    double angleDegrees = 0;
    OutlineExport exportKind = OutlineExport::Decimated;
    std::int32_t flipHeight = 0;
    OutlineFormat format = OutlineFormat::Csv;
    std::string outputFile; // empty: standard output
};

// Builds the request's outline in `ellipse` as the window does (a fresh
// build, a turn unless the angle is 0, one export from phase 0) and returns
// its points, which live in the ellipse until its next export; or the
// one-line reason the rectangle gives no outline. For Steps the build records
// its decisions (ellipse.Decisions()) and no points are exported.
struct OutlinePoints {
    std::span<const TPoint> points;
    std::string refusal;
};
OutlinePoints ComputeOutline(const OutlineRequest& request, TGrapEllipse& ellipse);
