#pragma once

#include "GrapTypes.h"
#include "OutlineFormat.h"

#include <cstdint>
#include <string>

// Which of the ellipse's exports the command writes.
enum class OutlineExport {
    Decimated, // ExportDecimated(step): every step-th point
    All,       // ExportAll: every rasterized point
    Flipped,   // ExportFlipped(step) with the y axis flipped in a bitmap of flipHeight rows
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
