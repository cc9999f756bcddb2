#pragma once

#include "GrapTypes.h"
#include "OutlineFormat.h"
#include "OutlineOptions.h"
#include "OutlineQuality.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class TGrapEllipse;

// The height of the bitmap the outline is built for when it is not flipped:
// the window's canvas.
inline constexpr std::int32_t kCanvasHeight = 768;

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
    // How the outline is made; every default is the classic outline.
    TOutlineOptions options;
    // Write the outline's measures (as JSON) instead of its points.
    bool metrics = false;
};

// Builds the request's outline in `ellipse` as the window does (a fresh
// build, a turn unless the angle is 0, one export from phase 0) and returns
// its points, which live in the ellipse until its next export; or the
// one-line reason the rectangle gives no outline. For Steps the build records
// its decisions (ellipse.Decisions()) and no points are exported.
//
// The options are applied as OutlineOf applies them: the rounding set before
// the build, the rectangle normalised first for ERectAs::Normalised (the
// centre is then that rectangle's), the axis copies dropped before the turn.
// With the default options the calls are the window's.
//
// With EMethod::Direct (and any export but Steps, whose table is the classic
// build's) the ellipse is not used: the outline is OutlineOf the rectangle
// with the request's options, traced into `traced`, where the points then
// live; it is thinned by EveryNthOfLoop from phase 0, the phase the classic's
// fresh export starts from, and flipped as ExportFlipped flips.
struct OutlinePoints {
    std::span<const TPoint> points;
    std::string refusal;
};
OutlinePoints ComputeOutline(const OutlineRequest& request, TGrapEllipse& ellipse, std::vector<TPoint>& traced);

// The angle in radians the request's outline is turned by: RotationAngle of
// its degrees, and 0 for 0 degrees (the classic then does not turn at all).
double RequestAngle(const OutlineRequest& request);

// The rectangle the ellipse is inscribed in: the request's, normalised when
// its options say so.
TRect BuiltRect(const OutlineRequest& request);

// The measures of the request's outline (the points ComputeOutline gives,
// which must be those of this request) against the rasterizer's true ellipse
// for the rectangle as built, turned by the same angle. For rounding up and
// a turn, also the mean offset of the turned coordinates from their exact
// values, over the same points (before any turn they are built again in a
// second ellipse); the direct method rounds no turned coordinates, so it has
// none.
struct OutlineMetrics {
    TOutlineQuality quality;
    std::optional<TRoundingOffset> roundingOffset;
};
OutlineMetrics MeasureRequest(const OutlineRequest& request, std::span<const TPoint> points);
