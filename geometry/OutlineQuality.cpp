#include "OutlineQuality.h"

#include "Rotation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

TTurnedEllipse TTurnedEllipse::FromRect(const TRect& rect, double angle)
{
    const TPoint centre = CentreOf(rect);
    return {static_cast<double>(centre.x), static_cast<double>(centre.y),
            static_cast<double>(std::abs(WidthOf(rect) >> 1)), static_cast<double>(std::abs(HeightOf(rect) >> 1)),
            angle};
}

namespace {

using Real = long double;

// The nearest point of the axis-aligned ellipse X^2/a^2 + Y^2/b^2 = 1 with
// a >= b >= 0 to (px, py), px and py >= 0: the vector (dx, dy) from it to the
// point, and the signed distance.
struct Local {
    Real dx;
    Real dy;
    Real d;
};

Local NearestInQuadrant(Real a, Real b, Real px, Real py)
{
    if (b == 0) { // a segment on the X axis (a point if a = 0): no inside
        const Real dx = std::max(Real{0}, px - a);
        return {dx, py, std::sqrt(dx * dx + py * py)};
    }
    const Real D = a * a - b * b;
    if (py == 0) {
        // On the major axis: the vertex, unless the point lies inside the
        // curvature centre a - b^2/a, where the nearest points are off the
        // axis (either of two mirror images; the one above is taken).
        if (D == 0 || a * px >= D)
            return {px - a, 0, px - a};
        const Real x0 = a * a * px / D;
        const Real ratio = x0 / a;
        const Real y0 = b * std::sqrt(std::max(Real{0}, 1 - ratio * ratio));
        return {px - x0, -y0, -std::sqrt((px - x0) * (px - x0) + y0 * y0)};
    }
    if (px == 0) // on the minor axis: its vertex is nearest, as a >= b
        return {0, py - b, py - b};
    // The nearest point q satisfies p = q + t*(qx/a^2, qy/b^2), t > 0
    // outside. With u = t + b^2 > 0 that is qx = a^2 px/(u + D),
    // qy = b^2 py/u, and q on the curve is the root of
    // F(u) = (A/(u + D))^2 + (B/u)^2 - 1, A = a px, B = b py, which falls and
    // is convex for u > 0. F >= 0 at max(B, A - D) (a term is 1 there) and
    // F <= 0 at hypot(A, B): the root is bracketed, and Newton's method kept
    // inside the bracket (bisecting where it would leave it) converges from
    // either side. The first guess takes the point's scale
    // rho = sqrt((px/a)^2 + (py/b)^2) and the gradient N = (px/a^2, py/b^2):
    // t ~ (rho - 1) rho^2 / |N|^2, close for points near the curve. Then
    // p - q = (px t/(u + D), py t/u) comes without cancellation, and its
    // length is the distance.
    const Real A = a * px;
    const Real B = b * py;
    const auto newton = [&]<class T>(T x, T xLo, T xHi, T tolerance, int limit) {
        const auto tA = static_cast<T>(A);
        const auto tB = static_cast<T>(B);
        const auto tD = static_cast<T>(D);
        for (int i = 0; i < limit; ++i) {
            const T e = 1 / (x + tD);
            const T g = 1 / x;
            const T ae = tA * e;
            const T bg = tB * g;
            const T f = ae * ae + bg * bg - 1;
            if (f == 0)
                break;
            if (f > 0)
                xLo = x;
            else
                xHi = x;
            T next = x - f / (-2 * (ae * ae * e + bg * bg * g));
            if (!(next >= xLo && next <= xHi))
                next = xLo + (xHi - xLo) / 2;
            const T step = next > x ? next - x : x - next;
            x = next;
            if (step <= x * tolerance)
                break;
        }
        return x;
    };
    // Most of the way in double, to a relative 2^-50.
    const auto dA = static_cast<double>(A);
    const auto dB = static_cast<double>(B);
    const auto dD = static_cast<double>(D);
    const auto dpx = static_cast<double>(px);
    const auto dpy = static_cast<double>(py);
    const auto da = static_cast<double>(a);
    const auto db = static_cast<double>(b);
    const double lo = std::max(dB, dA - dD);
    const double hi = std::sqrt(dA * dA + dB * dB);
    const double nx = dpx / (da * da);
    const double ny = dpy / (db * db);
    const double rho2 = (dpx / da) * (dpx / da) + (dpy / db) * (dpy / db);
    const double rho = std::sqrt(rho2);
    double guess = (rho - 1) * rho2 / (nx * nx + ny * ny) + db * db;
    if (!(guess >= lo && guess <= hi))
        guess = lo + (hi - lo) / 2;
    Real u = newton(guess, lo, hi, 0x1p-50, 200);
    // Then one Newton step in long double, which squares the relative error
    // far below 2^-64 (the root is simple). Its step needs only a few
    // correct digits, so it is divided in double; e = 1/(u + D) and g = 1/u
    // come from one division, and are carried to the new u to first order
    // (the second-order term is below 2^-100 of them).
    const Real inverse = 1 / (u * (u + D));
    Real e = u * inverse;
    Real g = (u + D) * inverse;
    const Real ae = A * e;
    const Real bg = B * g;
    const Real f = ae * ae + bg * bg - 1;
    const double slope = static_cast<double>(-2 * (ae * ae * e + bg * bg * g));
    const Real step = static_cast<double>(f) / -slope;
    if (std::fabs(step) <= u * 0x1p-40L) {
        e -= e * e * step;
        g -= g * g * step;
        u += step;
    } else { // the double stage did not converge: finish in long double
        u = newton(u, Real{lo}, Real{hi}, Real{0x1p-62L}, 200);
        e = 1 / (u + D);
        g = 1 / u;
    }
    const Real t = u - b * b;
    const Real dx = px * t * e;
    const Real dy = py * t * g;
    const Real length = std::sqrt(dx * dx + dy * dy);
    return {dx, dy, t < 0 ? -length : length};
}

struct Frame {
    Real cx;
    Real cy;
    Real c;
    Real s;
    Real a;
    Real b;
    bool swap; // the Y radius is the larger: axes exchanged
};

Frame FrameOf(const TTurnedEllipse& e)
{
    Frame f{e.cx, e.cy, 1, 0, std::fabs(Real{e.rx}), std::fabs(Real{e.ry}), false};
    if (std::isfinite(e.angle)) {
        f.c = std::cos(static_cast<Real>(e.angle));
        f.s = std::sin(static_cast<Real>(e.angle));
    }
    if (f.a < f.b) {
        std::swap(f.a, f.b);
        f.swap = true;
    }
    return f;
}

TCurveDistance DistanceIn(const Frame& f, const TPoint& p)
{
    // Into the ellipse's frame: the turn takes (X, Y) to (cX - sY, sX + cY).
    const Real u = p.x - f.cx;
    const Real v = p.y - f.cy;
    Real X = f.c * u + f.s * v;
    Real Y = f.c * v - f.s * u;
    if (f.swap)
        std::swap(X, Y);
    const Local n = NearestInQuadrant(f.a, f.b, std::fabs(X), std::fabs(Y));
    Real dX = std::signbit(X) ? -n.dx : n.dx;
    Real dY = std::signbit(Y) ? -n.dy : n.dy;
    if (f.swap)
        std::swap(dX, dY);
    return {static_cast<double>(n.d), static_cast<double>(f.c * dX - f.s * dY),
            static_cast<double>(f.s * dX + f.c * dY)};
}

// Pixels as 64-bit keys that sort by row, then column: both coordinates as
// offsets from the smallest of the pixels the frame was made for, x in the
// low `xBits` bits. Offsets span at most 2^32 - 1, so a key always fits, and
// two pixels have the same key exactly when they are the same pixel.
struct KeyFrame {
    std::int64_t minX = 0;
    std::int64_t minY = 0;
    int xBits = 0;
    int allBits = 0;

    std::uint64_t KeyOf(const TPoint& p) const
    {
        return (static_cast<std::uint64_t>(p.y - minY) << xBits) | static_cast<std::uint64_t>(p.x - minX);
    }
    TPoint PixelOf(std::uint64_t key) const
    {
        const std::uint64_t xMask = xBits == 0 ? 0 : (~std::uint64_t{0} >> (64 - xBits));
        return {static_cast<std::int32_t>(minX + static_cast<std::int64_t>(key & xMask)),
                static_cast<std::int32_t>(minY + static_cast<std::int64_t>(key >> xBits))};
    }
};

// The frame for every pixel of both spans (the second may be empty).
KeyFrame FrameFor(std::span<const TPoint> a, std::span<const TPoint> b = {})
{
    KeyFrame frame;
    const TPoint* first = !a.empty() ? &a[0] : (!b.empty() ? &b[0] : nullptr);
    if (first == nullptr)
        return frame;
    std::int64_t minX = first->x;
    std::int64_t minY = first->y;
    std::int64_t maxX = minX;
    std::int64_t maxY = minY;
    for (const std::span<const TPoint> points : {a, b})
        for (const TPoint& p : points) {
            minX = std::min<std::int64_t>(minX, p.x);
            maxX = std::max<std::int64_t>(maxX, p.x);
            minY = std::min<std::int64_t>(minY, p.y);
            maxY = std::max<std::int64_t>(maxY, p.y);
        }
    const auto bitsOf = [](std::uint64_t v) {
        int bits = 0;
        while (bits < 64 && (v >> bits) != 0)
            ++bits;
        return bits;
    };
    frame.minX = minX;
    frame.minY = minY;
    frame.xBits = bitsOf(static_cast<std::uint64_t>(maxX - minX));
    frame.allBits = frame.xBits + bitsOf(static_cast<std::uint64_t>(maxY - minY));
    return frame;
}

// The keys of `points` in `frame`, sorted: least significant digit first,
// 16 bits a pass, only over the bits used (four passes at most, and two or
// three for any outline the rasterizer makes), so linear in the points.
std::vector<std::uint64_t> SortedKeys(std::span<const TPoint> points, const KeyFrame& frame)
{
    std::vector<std::uint64_t> keys(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        keys[i] = frame.KeyOf(points[i]);
    std::vector<std::uint64_t> other(keys.size());
    std::vector<std::size_t> count(std::size_t{1} << 16);
    for (int shift = 0; shift < frame.allBits; shift += 16) {
        std::fill(count.begin(), count.end(), 0);
        for (const std::uint64_t k : keys)
            ++count[(k >> shift) & 0xFFFF];
        std::size_t sum = 0;
        for (std::size_t& c : count)
            sum += std::exchange(c, sum);
        for (const std::uint64_t k : keys)
            other[count[(k >> shift) & 0xFFFF]++] = k;
        keys.swap(other);
    }
    return keys;
}

std::int64_t ChebyshevStep(const TPoint& a, const TPoint& b)
{
    return std::max(std::abs(std::int64_t{b.x} - a.x), std::abs(std::int64_t{b.y} - a.y));
}

} // namespace

TCurveDistance DistanceToCurve(const TTurnedEllipse& ellipse, const TPoint& p)
{
    return DistanceIn(FrameOf(ellipse), p);
}

TOutlineQuality MeasureJoins(std::span<const TPoint> outline)
{
    TOutlineQuality q;
    q.points = static_cast<std::int64_t>(outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const TPoint& a = outline[i];
        const TPoint& b = outline[i + 1 < outline.size() ? i + 1 : 0];
        const std::int64_t jump = ChebyshevStep(a, b);
        q.largestJump = std::max(q.largestJump, jump);
        q.breaks += jump > 1;
    }
    const std::vector<std::uint64_t> keys = SortedKeys(outline, FrameFor(outline));
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t j = i + 1;
        while (j < keys.size() && keys[j] == keys[i])
            ++j;
        ++q.distinctPixels;
        if (j - i > 1) {
            ++q.repeatedPixels;
            q.extraOccurrences += static_cast<std::int64_t>(j - i - 1);
        }
        i = j;
    }
    return q;
}

std::vector<TBreak> BreaksOf(std::span<const TPoint> loop)
{
    std::vector<TBreak> breaks;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const TPoint& a = loop[i];
        const TPoint& b = loop[i + 1 < loop.size() ? i + 1 : 0];
        if (ChebyshevStep(a, b) > 1)
            breaks.push_back({a, b});
    }
    return breaks;
}

// The sorted keys give each repeated pixel and its count; one pass over the
// loop in order then finds each one's first appearance by a binary search
// among the repeated keys alone (few, for any real outline), so the whole is
// linear in the loop but for that search.
std::vector<TRepeat> RepeatsOf(std::span<const TPoint> loop)
{
    const KeyFrame frame = FrameFor(loop);
    const std::vector<std::uint64_t> keys = SortedKeys(loop, frame);
    std::vector<std::uint64_t> repeatedKeys;
    std::vector<std::int64_t> counts;
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t j = i + 1;
        while (j < keys.size() && keys[j] == keys[i])
            ++j;
        if (j - i > 1) {
            repeatedKeys.push_back(keys[i]);
            counts.push_back(static_cast<std::int64_t>(j - i));
        }
        i = j;
    }
    std::vector<TRepeat> repeats;
    repeats.reserve(repeatedKeys.size());
    std::vector<bool> listed(repeatedKeys.size(), false);
    for (std::size_t i = 0; i < loop.size() && repeats.size() < repeatedKeys.size(); ++i) {
        const std::uint64_t key = frame.KeyOf(loop[i]);
        const auto it = std::lower_bound(repeatedKeys.begin(), repeatedKeys.end(), key);
        if (it == repeatedKeys.end() || *it != key)
            continue;
        const auto k = static_cast<std::size_t>(it - repeatedKeys.begin());
        if (!listed[k]) {
            listed[k] = true;
            repeats.push_back({loop[i], counts[k]});
        }
    }
    return repeats;
}

// Both sets' keys in one frame, sorted; the difference of the two sorted
// sequences, each key taken once, is the answer in row order.
std::vector<TPoint> PixelsOnlyIn(std::span<const TPoint> a, std::span<const TPoint> b)
{
    const KeyFrame frame = FrameFor(a, b);
    const std::vector<std::uint64_t> keysA = SortedKeys(a, frame);
    const std::vector<std::uint64_t> keysB = SortedKeys(b, frame);
    std::vector<TPoint> only;
    std::size_t j = 0;
    for (std::size_t i = 0; i < keysA.size(); ++i) {
        const std::uint64_t key = keysA[i];
        if (i > 0 && keysA[i - 1] == key)
            continue;
        while (j < keysB.size() && keysB[j] < key)
            ++j;
        if (j == keysB.size() || keysB[j] != key)
            only.push_back(frame.PixelOf(key));
    }
    return only;
}

// Sums in long double: over six million terms a double sum could lose
// digits the means are quoted with.
TOutlineQuality MeasureOutline(std::span<const TPoint> outline, const TTurnedEllipse& ellipse)
{
    TOutlineQuality q = MeasureJoins(outline);
    if (outline.empty())
        return q;
    const Frame frame = FrameOf(ellipse);
    Real sumAbs = 0;
    Real sumSquares = 0;
    Real sumSigned = 0;
    Real sumX = 0;
    Real sumY = 0;
    double maxAbs = 0;
    for (const TPoint& p : outline) {
        const TCurveDistance d = DistanceIn(frame, p);
        const double magnitude = std::fabs(d.signedDistance);
        maxAbs = std::max(maxAbs, magnitude);
        sumAbs += magnitude;
        sumSquares += Real{magnitude} * magnitude;
        sumSigned += d.signedDistance;
        sumX += d.offsetX;
        sumY += d.offsetY;
    }
    const auto n = static_cast<Real>(outline.size());
    q.maxAbs = maxAbs;
    q.meanAbs = static_cast<double>(sumAbs / n);
    q.rms = static_cast<double>(std::sqrt(sumSquares / n));
    q.meanSigned = static_cast<double>(sumSigned / n);
    q.meanOffsetX = static_cast<double>(sumX / n);
    q.meanOffsetY = static_cast<double>(sumY / n);
    return q;
}

TRoundingOffset MeanRoundingOffset(std::span<const TPoint> unturned, const TPoint& centre, double angle,
                                   ERounding rounding)
{
    if (unturned.empty() || !std::isfinite(angle))
        return {};
    const long double c = std::cos(static_cast<long double>(angle));
    const long double s = std::sin(static_cast<long double>(angle));
    const double cx = centre.x;
    const double cy = centre.y;
    Real sumX = 0;
    Real sumY = 0;
    for (const TPoint& p : unturned) {
        const rotation::TurnedArguments v = rotation::TurnedArgumentsExact(p, cx, cy, c, s);
        const bool up = rounding == ERounding::Up;
        const std::int32_t x = up ? rotation::CeilToInt32(v.x) : rotation::NearestToInt32(v.x);
        const std::int32_t y = up ? rotation::CeilToInt32(v.y) : rotation::NearestToInt32(v.y);
        sumX += x - Real{v.x};
        sumY += y - Real{v.y};
    }
    const auto n = static_cast<Real>(unturned.size());
    return {static_cast<double>(sumX / n), static_cast<double>(sumY / n)};
}
