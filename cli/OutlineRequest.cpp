#include "OutlineRequest.h"

#include "Grapellipse.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace {

std::string RectText(const TRect& r)
{
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + ","
        + std::to_string(r.Bottom);
}

// Why the library refused a rectangle it was given with width and height.
std::string RefusalReason(const TRect& rect)
{
    const std::int64_t rx = std::abs(WidthOf(rect) >> 1);
    const std::int64_t ry = std::abs(HeightOf(rect) >> 1);
    const std::string limit = std::to_string(TGrapEllipse::MAX_RADIUS);
    if (rx > TGrapEllipse::MAX_RADIUS)
        return "its horizontal radius " + std::to_string(rx) + " is above " + limit;
    if (ry > TGrapEllipse::MAX_RADIUS)
        return "its vertical radius " + std::to_string(ry) + " is above " + limit;
    return "its outline would leave the 32-bit coordinate range";
}

// The angle as the shortest decimal that reads back as the same double.
std::string DegreesText(double degrees)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, degrees).ptr;
    return std::string(text, end);
}

std::string NoWidthOrHeight(const TRect& rect)
{
    return "rectangle " + RectText(rect) + " has no " + (WidthOf(rect) == 0 ? "width" : "height")
        + ": it has no outline";
}

std::string FlipRefusal(const OutlineRequest& request)
{
    return "rectangle " + RectText(request.rect) + " flipped in a bitmap " + std::to_string(request.flipHeight)
        + " pixels high is refused: its outline would leave the 32-bit coordinate range";
}

std::string TurnRefusal(const OutlineRequest& request)
{
    return "rectangle " + RectText(request.rect) + " turned by " + DegreesText(request.angleDegrees)
        + " degrees is refused: its outline would leave the 32-bit coordinate range";
}

// TurnStaysInInt32 answers for rounding up. Rounding to the nearest integer
// gives the same or one less, so only the int32 minimum can be reached by a
// point that was saturated there: a turned outline with nearest rounding
// that has a point on it is refused (also in the rare case that the point
// truly lies there).
bool ReachesInt32Minimum(std::span<const TPoint> points, const TOutlineOptions& options)
{
    if (options.rounding != ERounding::Nearest)
        return false;
    constexpr std::int32_t kMinimum = std::numeric_limits<std::int32_t>::min();
    for (const TPoint& p : points)
        if (p.x == kMinimum || p.y == kMinimum)
            return true;
    return false;
}

bool ReachesInt32Minimum(const std::vector<TPoint>& points, std::int32_t count, const TOutlineOptions& options)
{
    return ReachesInt32Minimum(std::span(points.data(), static_cast<std::size_t>(count)), options);
}

} // namespace

namespace {

// ComputeOutline, or with `turn` false the same points before the turn (for
// the rounding offset, which compares each turned point with its exact
// value). Without a turn no flip is asked for.
OutlinePoints BuildAndExport(const OutlineRequest& request, TGrapEllipse& ellipse, bool turn)
{
    const TRect& rect = request.rect;
    if (WidthOf(rect) == 0 || HeightOf(rect) == 0)
        return {{}, NoWidthOrHeight(rect)};
    const TOutlineOptions& options = request.options;
    const TRect built = BuiltRect(request);
    ellipse.SetRecordDecisions(request.exportKind == OutlineExport::Steps);
    ellipse.SetRounding(options.rounding);
    if (!ellipse.BuildFromRect(built))
        return {{}, "rectangle " + RectText(rect) + " is refused: " + RefusalReason(built)};
    if (request.exportKind == OutlineExport::Steps)
        return {};
    const TPoint centre = CentreOf(built);
    if (options.axisPoints == EAxisPoints::Once)
        ellipse.DropAxisCopies(centre);
    const bool turned = turn && request.angleDegrees != 0;
    if (turned) {
        // The library saturates a turned point that leaves the int32 range;
        // such an outline is refused instead of written with clamped points.
        const double angle = RotationAngle(request.angleDegrees);
        if (!ellipse.TurnStaysInInt32(centre, angle))
            return {{}, TurnRefusal(request)};
        ellipse.Rotate(centre, angle);
    }
    OutlinePoints exported;
    switch (request.exportKind) {
    case OutlineExport::All:
        ellipse.ExportAll();
        exported = {{ellipse.ptAll.data(), static_cast<std::size_t>(ellipse.nAll)}, {}};
        break;
    case OutlineExport::Flipped:
        if (turn) {
            // The flip, HEIGHT - 1 - y, saturates past the int32 maximum for
            // a point far enough above 0: the points it would take are
            // looked at first (the same every N-th from the same phase), and
            // an outline that would lose one is refused.
            ellipse.ExportDecimated(request.step);
            const std::int64_t lowestAdmitted
                = std::int64_t{request.flipHeight} - 1 - std::numeric_limits<std::int32_t>::max();
            for (std::int32_t i = 0; i < ellipse.nDecimated; ++i) {
                if (ellipse.ptDecimated[static_cast<std::size_t>(i)].y < lowestAdmitted)
                    return {{}, FlipRefusal(request)};
            }
            if (turned && ReachesInt32Minimum(ellipse.ptDecimated, ellipse.nDecimated, options))
                return {{}, TurnRefusal(request)};
            ellipse.nSkip = 0;
            ellipse.ExportFlipped(request.step);
            return {{ellipse.ptFlipped.data(), static_cast<std::size_t>(ellipse.nFlipped)}, {}};
        }
        [[fallthrough]];
    case OutlineExport::Decimated:
    case OutlineExport::Steps:
        ellipse.ExportDecimated(request.step);
        exported = {{ellipse.ptDecimated.data(), static_cast<std::size_t>(ellipse.nDecimated)}, {}};
        break;
    }
    if (turned && ReachesInt32Minimum(exported.points, options))
        return {{}, TurnRefusal(request)};
    return exported;
}

// The direct method: the loop TraceTurnedEllipse traces (through OutlineOf,
// which normalises the rectangle first when rectAs asks), every step-th point
// of it from phase 0, then y -> (HEIGHT - 1) - y about the base the classic
// ExportFlipped uses. The tracer refuses a rectangle by giving no points, for
// the classic's reasons (no width or height, a radius above the cap) and
// where a pixel could leave the int32 plane, which it judges from the centre
// and the larger radius alone, whatever the angle: so its refusal names the
// rectangle, not the turn. A flip that would take a point past the int32
// range refuses the outline as the classic's does; no point is clamped.
OutlinePoints TraceAndThin(const OutlineRequest& request, std::vector<TPoint>& traced)
{
    const TRect& rect = request.rect;
    if (WidthOf(rect) == 0 || HeightOf(rect) == 0)
        return {{}, NoWidthOrHeight(rect)};
    traced = OutlineOf(rect, RequestAngle(request), request.options);
    if (traced.empty())
        return {{}, "rectangle " + RectText(rect) + " is refused: " + RefusalReason(BuiltRect(request))};
    // A step of 1 keeps every point, so the loop is kept as it is rather
    // than copied whole.
    if (request.exportKind != OutlineExport::All && request.step > 1) {
        std::int32_t phase = 0;
        traced = EveryNthOfLoop(traced, request.step, phase);
    }
    if (request.exportKind == OutlineExport::Flipped) {
        const std::int64_t base = SaturateToInt32(std::int64_t{request.flipHeight} - 1);
        constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
        for (const TPoint& p : traced) {
            if (base - p.y < lo || base - p.y > hi)
                return {{}, FlipRefusal(request)};
        }
        for (TPoint& p : traced)
            p.y = static_cast<std::int32_t>(base - p.y);
    }
    return {traced, {}};
}

} // namespace

TRect BuiltRect(const OutlineRequest& request)
{
    return request.options.rectAs == ERectAs::Normalised ? NormalisedRect(request.rect) : request.rect;
}

double RequestAngle(const OutlineRequest& request)
{
    return request.angleDegrees != 0 ? RotationAngle(request.angleDegrees) : 0.0;
}

OutlinePoints ComputeOutline(const OutlineRequest& request, TGrapEllipse& ellipse, std::vector<TPoint>& traced)
{
    if (request.options.method == EMethod::Direct && request.exportKind != OutlineExport::Steps)
        return TraceAndThin(request, traced);
    return BuildAndExport(request, ellipse, true);
}

OutlineMetrics MeasureRequest(const OutlineRequest& request, std::span<const TPoint> points)
{
    const TRect built = BuiltRect(request);
    const double angle = RequestAngle(request);
    OutlineMetrics metrics;
    metrics.quality = MeasureOutline(points, TTurnedEllipse::FromRect(built, angle));
    if (request.options.method == EMethod::Classic && request.options.rounding == ERounding::Up
        && request.angleDegrees != 0) {
        TGrapEllipse unturned(kCanvasHeight);
        const OutlinePoints before = BuildAndExport(request, unturned, false);
        metrics.roundingOffset = MeanRoundingOffset(before.points, CentreOf(built), angle, ERounding::Up);
    }
    return metrics;
}
