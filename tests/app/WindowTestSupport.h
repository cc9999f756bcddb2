#pragma once

#include "Unit1.h"

#include <memory>
#include <numbers>
#include <vector>

// Helpers shared by the window's tests.

using Points = std::vector<TPoint>;

// The vertices of the window's current outline object (none without one).
inline Points OutlineOf(const TForm1& form)
{
    Points points;
    if (const VectorObjectItem* object = form.PaintView->Object(form.hobjOutline))
        for (const QPoint& p : object->Points())
            points.push_back({p.x(), p.y()});
    return points;
}

// The library's own build of a rectangle, turned as the window turns it at a
// track bar position (the angle formed as the window defines it); null for a
// rectangle the library refuses.
inline std::unique_ptr<TGrapEllipse> LibraryBuild(const TRect& rect, int position, bool recordDecisions = false)
{
    auto ellipse = std::make_unique<TGrapEllipse>(768);
    ellipse->SetRecordDecisions(recordDecisions);
    if (!ellipse->BuildFromRect(rect))
        return nullptr;
    if (position != 0) {
        const auto angle =
            static_cast<double>(static_cast<long double>(-position) * std::numbers::pi * (1.0L / 180));
        ellipse->Rotate(CentreOf(rect), angle);
    }
    return ellipse;
}

// What the library gives for a rectangle turned by a track bar position and
// exported at a step, starting from the decimation phase `skip`.
inline Points LibraryOutline(const TRect& rect, int position, int step, std::int32_t skip = 0)
{
    const auto ellipse = LibraryBuild(rect, position);
    if (!ellipse)
        return {};
    ellipse->nSkip = skip;
    ellipse->ExportDecimated(step);
    return {ellipse->ptDecimated.begin(), ellipse->ptDecimated.begin() + ellipse->nDecimated};
}

// Every rasterized point of that turned ellipse, as ExportAll gives them.
inline Points LibraryEveryPoint(const TRect& rect, int position)
{
    const auto ellipse = LibraryBuild(rect, position);
    if (!ellipse)
        return {};
    ellipse->ExportAll();
    return {ellipse->ptAll.begin(), ellipse->ptAll.begin() + ellipse->nAll};
}
