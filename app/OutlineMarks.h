#pragma once

#include "OutlineDocument.h"
#include "OutlineQuality.h"
#include "QualityLayer.h"

#include <vector>

// What the pixel view marks on an outline to judge it, as the Quality panel
// asks: every pixel shaded by its signed distance from the true curve, the
// breaks and repeated pixels of the loop, and the raster the other method
// makes of the same rectangle and angle with the pixels where the two
// differ.
struct OutlineMarks {
    std::vector<ShadedCell> shading;
    std::vector<TBreak> breaks;
    std::vector<TRepeat> repeats;
    std::vector<TPoint> other;
    std::vector<TPoint> differing;

    struct Kinds {
        bool shading = false;
        bool joins = false;
        bool compare = false;
    };

    // The marks of every point of `snapshot` (with an outline) of the kinds
    // asked for, against `ellipse`, the curve it was made for.
    static OutlineMarks Of(const OutlineSnapshot& snapshot, const TTurnedEllipse& ellipse, Kinds kinds);
};
