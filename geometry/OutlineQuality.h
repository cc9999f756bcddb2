#pragma once

#include "GrapTypes.h"
#include "OutlineOptions.h"

#include <cstdint>
#include <span>
#include <vector>

// How far an outline strays from the ellipse it stands for, and how it is
// joined. Coordinates are the bitmap's: pixel (x, y) has its centre at
// (x, y), and so does the rasterizer's centre (cx, cy); the window draws both
// shifted by half a pixel, which changes no distance.

// The true ellipse an outline stands for: centre, radii (not negative) and
// the angle in radians it is turned by, turning +x toward +y as the rotation
// does.
struct TTurnedEllipse {
    double cx = 0;
    double cy = 0;
    double rx = 0;
    double ry = 0;
    double angle = 0;

    // The ellipse the rasterizer builds from `rect`: centre CentreOf(rect),
    // radii |w >> 1| and |h >> 1|, turned by `angle`.
    static TTurnedEllipse FromRect(const TRect& rect, double angle);
};

// The nearest point of the curve to a pixel centre.
struct TCurveDistance {
    // Signed Euclidean distance: negative inside, positive outside. A
    // degenerate ellipse (a radius of 0, a segment or a point) has no inside.
    double signedDistance = 0;
    // The vector from the nearest curve point to the pixel centre, in bitmap
    // coordinates; its length is |signedDistance|.
    double offsetX = 0;
    double offsetY = 0;
};

TCurveDistance DistanceToCurve(const TTurnedEllipse& ellipse, const TPoint& p);

struct TOutlineQuality {
    std::int64_t points = 0;
    // Over the points: the largest, mean and root mean square of |d|, the
    // mean of d (its bias) and the mean offset vector from the curve.
    double maxAbs = 0;
    double meanAbs = 0;
    double rms = 0;
    double meanSigned = 0;
    double meanOffsetX = 0;
    double meanOffsetY = 0;
    // Pairs of consecutive points, the last and the first included, that are
    // not 8-neighbours (Chebyshev distance above 1), and the largest
    // Chebyshev distance between consecutive points.
    std::int64_t breaks = 0;
    std::int64_t largestJump = 0;
    // Pixels stored more than once, the occurrences beyond the first of
    // each, and the pixels told apart.
    std::int64_t repeatedPixels = 0;
    std::int64_t extraOccurrences = 0;
    std::int64_t distinctPixels = 0;
};

// Every measure of an outline, given in outline order, against `ellipse`.
TOutlineQuality MeasureOutline(std::span<const TPoint> outline, const TTurnedEllipse& ellipse);

// Only the joins: breaks, largest jump, repeats and distinct pixels (the
// distance fields stay 0).
TOutlineQuality MeasureJoins(std::span<const TPoint> outline);

// A break of a loop: two consecutive points, in loop order (the last and
// the first included, as `from` = last, `to` = first), that are not
// 8-neighbours.
struct TBreak {
    TPoint from;
    TPoint to;

    friend bool operator==(const TBreak&, const TBreak&) = default;
};

// A pixel a loop stores more than once, and how many times (2 or more).
struct TRepeat {
    TPoint pixel;
    std::int64_t count = 0;

    friend bool operator==(const TRepeat&, const TRepeat&) = default;
};

// Every break of `loop`, in loop order; as many as MeasureJoins counts.
std::vector<TBreak> BreaksOf(std::span<const TPoint> loop);

// Every pixel `loop` stores more than once, in the order of its first
// appearance; as many as MeasureJoins' repeatedPixels, their counts less one
// summing to its extraOccurrences. Linear in the loop but for a binary search
// among the repeated pixels.
std::vector<TRepeat> RepeatsOf(std::span<const TPoint> loop);

// The distinct pixels of `a` that are not in `b`, sorted by row (y), then
// column (x). Linear in both (the pixels are sorted by radix).
std::vector<TPoint> PixelsOnlyIn(std::span<const TPoint> a, std::span<const TPoint> b);

// The mean of (rounded - exact) over the turned coordinates of `unturned`
// about `centre` by `angle`: exact is the double the rotation rounds (see
// rotation::TurnedArgumentsExact), rounded is what the rotation makes of it with
// `rounding`.
struct TRoundingOffset {
    double meanX = 0;
    double meanY = 0;
};

TRoundingOffset MeanRoundingOffset(std::span<const TPoint> unturned, const TPoint& centre, double angle,
                                   ERounding rounding = ERounding::Up);
