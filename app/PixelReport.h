#pragma once

#include "OutlineDocument.h"

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

// What the outline holds at one bitmap pixel, for the status bar at high
// zoom: its indices among every point of the loop, its indices among the
// polyline's vertices, the midpoint steps that plotted it (with p, while the
// decision record is at hand) and its distance from the true curve (when
// asked for).
//
// The step of loop index i comes from the classic loop's layout: every
// plotted step stores one point in each quadrant, and the loop runs through
// quadrant 0 backward, 1 forward, 2 backward and 3 forward, n points each,
// so index i is step n - 1 - i, i - n, 3n - 1 - i or i - 3n. That holds
// while the loop has exactly four points per recorded step.
struct PixelReport {
    Q_DECLARE_TR_FUNCTIONS(PixelReport)

public:
    TPoint pixel{};
    std::vector<std::size_t> indices;
    std::size_t pointCount = 0;
    std::vector<std::size_t> vertices;
    std::size_t vertexCount = 0;
    std::vector<std::size_t> steps;
    std::optional<double> distance;

    // At most this many indices of each kind are listed.
    static constexpr std::size_t MAX_LISTED = 8;

    static PixelReport Of(const OutlineSnapshot& snapshot, TPoint pixel, bool withDistance);
    // One line, for instance "(16, 3): points 0, 95 of 96 · vertex 0 of 48 ·
    // step 0, p = −332 · d = +0.125 px"; empty where the pixel holds no point.
    QString Text(const TDecisionRecord* record) const;
};
