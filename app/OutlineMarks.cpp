#include "OutlineMarks.h"

#include "OutlineOptions.h"

#include <algorithm>

// The other raster is the other method's, with the conventions that apply
// to it (the rectangle as dragged or normalised; rounding and axis points
// only for the classic), turned by the same angle; the differing pixels are
// those of either raster missing from the other.
OutlineMarks OutlineMarks::Of(const OutlineSnapshot& snapshot, const TTurnedEllipse& ellipse, Kinds kinds)
{
    OutlineMarks marks;
    if (!snapshot.request)
        return marks;
    const std::span<const TPoint> all = snapshot.all;
    if (kinds.shading) {
        marks.shading.reserve(all.size());
        for (const TPoint& p : all)
            marks.shading.push_back({p, DistanceToCurve(ellipse, p).signedDistance});
    }
    if (kinds.joins) {
        marks.breaks = BreaksOf(all);
        marks.repeats = RepeatsOf(all);
    }
    if (kinds.compare) {
        TOutlineOptions options = snapshot.conventions.options;
        options.method = options.method == EMethod::Classic ? EMethod::Direct : EMethod::Classic;
        if (options.method == EMethod::Direct) {
            options.rounding = ERounding::Up;
            options.axisPoints = EAxisPoints::Twice;
        }
        marks.other = OutlineOf(snapshot.request->rect, snapshot.angle, options);
        marks.differing = PixelsOnlyIn(all, marks.other);
        std::vector<TPoint> onlyOther = PixelsOnlyIn(marks.other, all);
        marks.differing.insert(marks.differing.end(), onlyOther.begin(), onlyOther.end());
    }
    return marks;
}
