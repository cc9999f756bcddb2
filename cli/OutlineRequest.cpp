#include "OutlineRequest.h"

#include "Grapellipse.h"

#include <cstdlib>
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
    if (request.angleDegrees != 0)
        ellipse.Rotate(CentreOf(rect), RotationAngle(request.angleDegrees));
    switch (request.exportKind) {
    case OutlineExport::All:
        ellipse.ExportAll();
        return {{ellipse.ptAll.data(), static_cast<std::size_t>(ellipse.nAll)}, {}};
    case OutlineExport::Flipped:
        ellipse.ExportFlipped(request.step);
        return {{ellipse.ptFlipped.data(), static_cast<std::size_t>(ellipse.nFlipped)}, {}};
    case OutlineExport::Decimated:
    case OutlineExport::Steps:
        break;
    }
    ellipse.ExportDecimated(request.step);
    return {{ellipse.ptDecimated.data(), static_cast<std::size_t>(ellipse.nDecimated)}, {}};
}
