#include "OutlineRequest.h"

#include "Grapellipse.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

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

} // namespace

OutlinePoints ComputeOutline(const OutlineRequest& request, TGrapEllipse& ellipse)
{
    const TRect& rect = request.rect;
    if (WidthOf(rect) == 0 || HeightOf(rect) == 0) {
        return {{}, "rectangle " + RectText(rect) + " has no " + (WidthOf(rect) == 0 ? "width" : "height")
                        + ": it has no outline"};
    }
    ellipse.SetRecordDecisions(request.exportKind == OutlineExport::Steps);
    if (!ellipse.BuildFromRect(rect))
        return {{}, "rectangle " + RectText(rect) + " is refused: " + RefusalReason(rect)};
    if (request.exportKind == OutlineExport::Steps)
        return {};
    if (request.angleDegrees != 0) {
        // The library saturates a turned point that leaves the int32 range;
        // such an outline is refused instead of written with clamped points.
        const double angle = RotationAngle(request.angleDegrees);
        if (!ellipse.TurnStaysInInt32(CentreOf(rect), angle)) {
            return {{}, "rectangle " + RectText(rect) + " turned by " + DegreesText(request.angleDegrees)
                            + " degrees is refused: its outline would leave the 32-bit coordinate range"};
        }
        ellipse.Rotate(CentreOf(rect), angle);
    }
    switch (request.exportKind) {
    case OutlineExport::All:
        ellipse.ExportAll();
        return {{ellipse.ptAll.data(), static_cast<std::size_t>(ellipse.nAll)}, {}};
    case OutlineExport::Flipped: {
        // The flip, HEIGHT - 1 - y, saturates past the int32 maximum for a
        // point far enough above 0: the points it would take are looked at
        // first (the same every N-th from the same phase), and an outline
        // that would lose one is refused.
        ellipse.ExportDecimated(request.step);
        const std::int64_t lowestAdmitted
            = std::int64_t{request.flipHeight} - 1 - std::numeric_limits<std::int32_t>::max();
        for (std::int32_t i = 0; i < ellipse.nDecimated; ++i) {
            if (ellipse.ptDecimated[static_cast<std::size_t>(i)].y < lowestAdmitted) {
                return {{}, "rectangle " + RectText(rect) + " flipped in a bitmap " + std::to_string(request.flipHeight)
                                + " pixels high is refused: its outline would leave the 32-bit coordinate range"};
            }
        }
        ellipse.nSkip = 0;
        ellipse.ExportFlipped(request.step);
        return {{ellipse.ptFlipped.data(), static_cast<std::size_t>(ellipse.nFlipped)}, {}};
    }
    case OutlineExport::Decimated:
    case OutlineExport::Steps:
        break;
    }
    ellipse.ExportDecimated(request.step);
    return {{ellipse.ptDecimated.data(), static_cast<std::size_t>(ellipse.nDecimated)}, {}};
}
