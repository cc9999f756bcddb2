#pragma once

#include "Unit1.h"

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

// What the library gives for a rectangle turned by a track bar position (the
// angle formed as the window defines it) and exported at a step, starting
// from the decimation phase `skip`.
inline Points LibraryOutline(const TRect& rect, int position, int step, std::int32_t skip = 0)
{
    TGrapEllipse ellipse(768);
    ellipse.nSkip = skip;
    if (!ellipse.BuildFromRect(rect))
        return {};
    if (position != 0) {
        const auto angle =
            static_cast<double>(static_cast<long double>(-position) * std::numbers::pi * (1.0L / 180));
        ellipse.Rotate(CentreOf(rect), angle);
    }
    ellipse.ExportDecimated(step);
    return {ellipse.ptDecimated.begin(), ellipse.ptDecimated.begin() + ellipse.nDecimated};
}
