#include "DirectRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using Real = long double;

// An exact binary number: sign, magnitude (32-bit words, least significant
// first) and exponent, the value being magnitude * 2^exponent. Every finite
// long double and every int64 converts exactly, and sums and products are
// exact, so a polynomial in them is evaluated without any rounding. It is
// the fallback of the filtered signs below and runs rarely; its words are
// few (the values span at most a few thousand bits even for the tiniest
// sine a double angle can have).
class Exact {
public:
    static Exact Of(std::int64_t v)
    {
        Exact r;
        std::uint64_t m = v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        r.negative = v < 0;
        while (m != 0) {
            r.words.push_back(static_cast<std::uint32_t>(m));
            m >>= 32;
        }
        return r;
    }

    static Exact Of(Real v)
    {
        Exact r;
        if (v == 0)
            return r;
        r.negative = v < 0;
        int e = 0;
        Real m = std::frexp(std::fabs(v), &e);
        std::vector<std::uint32_t> high;
        while (m != 0) {
            m = std::ldexp(m, 32);
            e -= 32;
            const auto w = static_cast<std::uint32_t>(m);
            high.push_back(w);
            m -= static_cast<Real>(w);
        }
        r.words.assign(high.rbegin(), high.rend());
        r.exponent = e;
        r.Trim();
        return r;
    }

    int Sign() const { return words.empty() ? 0 : (negative ? -1 : 1); }

    Exact operator-() const
    {
        Exact r = *this;
        if (!r.words.empty())
            r.negative = !r.negative;
        return r;
    }

    friend Exact operator*(const Exact& x, const Exact& y)
    {
        Exact r;
        if (x.words.empty() || y.words.empty())
            return r;
        r.words.assign(x.words.size() + y.words.size(), 0);
        for (std::size_t i = 0; i < x.words.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < y.words.size(); ++j) {
                const std::uint64_t t = std::uint64_t{x.words[i]} * y.words[j] + r.words[i + j] + carry;
                r.words[i + j] = static_cast<std::uint32_t>(t);
                carry = t >> 32;
            }
            r.words[i + y.words.size()] = static_cast<std::uint32_t>(carry);
        }
        r.exponent = x.exponent + y.exponent;
        r.negative = x.negative != y.negative;
        r.Trim();
        return r;
    }

    friend Exact operator+(const Exact& x, const Exact& y)
    {
        if (x.words.empty())
            return y;
        if (y.words.empty())
            return x;
        const std::int64_t e = std::min(x.exponent, y.exponent);
        const std::vector<std::uint32_t> xm = x.Shifted(x.exponent - e);
        const std::vector<std::uint32_t> ym = y.Shifted(y.exponent - e);
        Exact r;
        r.exponent = e;
        if (x.negative == y.negative) {
            r.words = AddMagnitudes(xm, ym);
            r.negative = x.negative;
        } else {
            const int order = CompareMagnitudes(xm, ym);
            if (order == 0)
                return Exact{};
            r.words = order > 0 ? SubtractMagnitudes(xm, ym) : SubtractMagnitudes(ym, xm);
            r.negative = order > 0 ? x.negative : y.negative;
        }
        r.Trim();
        return r;
    }

    friend Exact operator-(const Exact& x, const Exact& y) { return x + (-y); }

private:
    void Trim()
    {
        while (!words.empty() && words.back() == 0)
            words.pop_back();
        if (words.empty())
            negative = false;
    }

    std::vector<std::uint32_t> Shifted(std::int64_t bits) const
    {
        const auto wordShift = static_cast<std::size_t>(bits / 32);
        const auto bitShift = static_cast<unsigned>(bits % 32);
        std::vector<std::uint32_t> out(words.size() + wordShift + 1, 0);
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::uint64_t wide = std::uint64_t{words[i]} << bitShift;
            out[i + wordShift] |= static_cast<std::uint32_t>(wide);
            out[i + wordShift + 1] |= static_cast<std::uint32_t>(wide >> 32);
        }
        return out;
    }

    static std::vector<std::uint32_t> AddMagnitudes(const std::vector<std::uint32_t>& x,
                                                    const std::vector<std::uint32_t>& y)
    {
        std::vector<std::uint32_t> out(std::max(x.size(), y.size()) + 1, 0);
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i + 1 < out.size(); ++i) {
            const std::uint64_t t = (i < x.size() ? x[i] : 0) + std::uint64_t{i < y.size() ? y[i] : 0} + carry;
            out[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        out.back() = static_cast<std::uint32_t>(carry);
        return out;
    }

    static int CompareMagnitudes(const std::vector<std::uint32_t>& x, const std::vector<std::uint32_t>& y)
    {
        const std::size_t n = std::max(x.size(), y.size());
        for (std::size_t i = n; i-- > 0;) {
            const std::uint32_t xi = i < x.size() ? x[i] : 0;
            const std::uint32_t yi = i < y.size() ? y[i] : 0;
            if (xi != yi)
                return xi > yi ? 1 : -1;
        }
        return 0;
    }

    // x - y for x >= y.
    static std::vector<std::uint32_t> SubtractMagnitudes(const std::vector<std::uint32_t>& x,
                                                         const std::vector<std::uint32_t>& y)
    {
        std::vector<std::uint32_t> out(x.size(), 0);
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const std::uint64_t yi = (i < y.size() ? y[i] : 0) + borrow;
            borrow = x[i] < yi ? 1 : 0;
            out[i] = static_cast<std::uint32_t>((std::uint64_t{x[i]} + (borrow << 32)) - yi);
        }
        return out;
    }

    bool negative = false;
    std::int64_t exponent = 0;
    std::vector<std::uint32_t> words;
};

thread_local std::int64_t g_exactFallbacks = 0;

// The floating filters. Each filtered quantity is a short sum of products
// of exact inputs (integers below 2^42 and c and s), whose rounding error is
// below 10 units in the last place of the sum of the absolute values of its
// terms. In long double, 64 epsilon (128 units) leaves a wide margin; the
// double stage, which runs first, also carries c and s and 4 a^2 b^2
// rounded to double (one more rounding each) and gets 1024 epsilon. The
// tiny absolute term covers underflow (each operation that underflows is off
// by less than the smallest subnormal). It is a normal number: a subnormal
// operand costs the x87 unit a microcode assist per operation, which made
// the whole trace ten times slower.
template <class T>
struct Filter {
    static constexpr T kTolerance =
        (sizeof(T) > sizeof(double) ? 64 : 1024) * std::numeric_limits<T>::epsilon();
    static constexpr T kTiny = 64 * std::numeric_limits<T>::min();

    static int Sign(T value, T magnitude)
    {
        const T bound = kTolerance * magnitude + kTiny;
        if (value > bound)
            return 1;
        if (value < -bound)
            return -1;
        return 0; // undecided
    }
};

int FilteredSign(Real value, Real magnitude)
{
    return Filter<Real>::Sign(value, magnitude);
}

// The conic's inputs in one floating type.
template <class T>
struct Coefficients {
    T c, s, a2, b2, fourA2B2;

    // The sign of 4F at (p, q), or 0 where it is not certain.
    int F(std::int64_t p, std::int64_t q) const
    {
        const T rp = static_cast<T>(p);
        const T rq = static_cast<T>(q);
        const T u = c * rp + s * rq;
        const T v = c * rq - s * rp;
        const T mu = std::fabs(c * rp) + std::fabs(s * rq);
        const T mv = std::fabs(c * rq) + std::fabs(s * rp);
        return Filter<T>::Sign(b2 * u * u + a2 * v * v - fourA2B2, b2 * mu * mu + a2 * mv * mv + fourA2B2);
    }

    // The sign of F_x (alongX) or F_y at (p, q), or 0: b^2 u c - a^2 v s and
    // b^2 u s + a^2 v c.
    int Gradient(std::int64_t p, std::int64_t q, bool alongX) const
    {
        const T rp = static_cast<T>(p);
        const T rq = static_cast<T>(q);
        const T u = c * rp + s * rq;
        const T v = c * rq - s * rp;
        const T mu = std::fabs(c * rp) + std::fabs(s * rq);
        const T mv = std::fabs(c * rq) + std::fabs(s * rp);
        const T cu = alongX ? c : s;
        const T cv = alongX ? -s : c;
        return Filter<T>::Sign(b2 * u * cu + a2 * v * cv, b2 * mu * std::fabs(cu) + a2 * mv * std::fabs(cv));
    }
};

// The turned conic F = b^2 u^2 + a^2 v^2 - a^2 b^2 with u = c dx + s dy,
// v = -s dx + c dy, and what the tracer asks of it. Points are given by
// doubled offsets (p, q) = (2 dx, 2 dy) from the centre, so half-integer
// offsets are integers; every sign is decided by the double filter, else by
// the long double one, else exactly (the extents and cuts by long double
// and exactly only).
class Conic {
public:
    Conic(std::int64_t a, std::int64_t b, Real c, Real s)
        : m_a2(static_cast<Real>(a * a))
        , m_b2(static_cast<Real>(b * b))
        , m_4a2b2(4 * m_a2 * m_b2)
        , m_k(c * c + s * s)
        , m_A(m_b2 * c * c + m_a2 * s * s)
        , m_B(2 * c * s * (m_b2 - m_a2))
        , m_C(m_b2 * s * s + m_a2 * c * c)
        , m_ab(static_cast<Real>(a) * static_cast<Real>(b))
        , m_double{static_cast<double>(c), static_cast<double>(s), static_cast<double>(m_a2),
                   static_cast<double>(m_b2), static_cast<double>(m_4a2b2)}
        , m_long{c, s, m_a2, m_b2, m_4a2b2}
        , m_AD(static_cast<double>(m_A))
        , m_BD(static_cast<double>(m_B))
        , m_CD(static_cast<double>(m_C))
        , m_kD(static_cast<double>(m_k))
        , m_abD(static_cast<double>(m_ab))
        , m_ec(Exact::Of(c))
        , m_es(Exact::Of(s))
        , m_ea2(Exact::Of(a * a))
        , m_eb2(Exact::Of(b * b))
        , m_ek(m_ec * m_ec + m_es * m_es)
        , m_eA(m_eb2 * m_ec * m_ec + m_ea2 * m_es * m_es)
        , m_eB(Exact::Of(std::int64_t{2}) * m_ec * m_es * (m_eb2 - m_ea2))
        , m_eC(m_eb2 * m_es * m_es + m_ea2 * m_ec * m_ec)
    {
    }

    // The signs of 4F, of F_x and of F_y at (p, q).
    int F(std::int64_t p, std::int64_t q, bool filtered = true) const
    {
        if (filtered) {
            int sign = m_double.F(p, q);
            if (sign == 0)
                sign = m_long.F(p, q);
            if (sign != 0)
                return sign;
            ++g_exactFallbacks;
        }
        const Exact ep = Exact::Of(p);
        const Exact eq = Exact::Of(q);
        const Exact u = m_ec * ep + m_es * eq;
        const Exact v = m_ec * eq - m_es * ep;
        return (m_eb2 * u * u + m_ea2 * v * v - Exact::Of(std::int64_t{4}) * m_ea2 * m_eb2).Sign();
    }

    int Fx(std::int64_t p, std::int64_t q) const { return Gradient(p, q, true); }
    int Fy(std::int64_t p, std::int64_t q) const { return Gradient(p, q, false); }

    // Whether the column at offset dx meets the curve: k^2 dx^2 <= C with
    // k = c^2 + s^2 (the curve spans |dx| <= sqrt(C)/k); rows likewise with A.
    bool ColumnMeets(std::int64_t dx) const { return SpanSign(dx, m_C, m_eC) >= 0; }
    bool RowMeets(std::int64_t dy) const { return SpanSign(dy, m_A, m_eA) >= 0; }

    // Whether the column at offset dx is at or right of the topmost point,
    // dx >= B / (2 k sqrt(A)); whether the row at offset dy is at or above
    // the rightmost point, dy <= -B / (2 k sqrt(C)).
    bool AtOrRightOfTop(std::int64_t dx) const { return RootSumSign(dx, m_A, m_eA, -m_B, -m_eB) >= 0; }
    bool AtOrAboveRight(std::int64_t dy) const { return RootSumSign(dy, m_C, m_eC, m_B, m_eB) <= 0; }

    // Floating estimates of where the curve crosses a column or row (the
    // smaller root with lower, else the larger): starting points only.
    double ColumnRoot(std::int64_t dx, bool lower) const
    {
        const auto x = static_cast<double>(dx);
        const double root = 2 * m_abD * std::sqrt(std::max(0.0, m_CD - m_kD * m_kD * x * x));
        return (-m_BD * x + (lower ? -root : root)) / (2 * m_CD);
    }
    double RowRoot(std::int64_t dy, bool lower) const
    {
        const auto y = static_cast<double>(dy);
        const double root = 2 * m_abD * std::sqrt(std::max(0.0, m_AD - m_kD * m_kD * y * y));
        return (-m_BD * y + (lower ? -root : root)) / (2 * m_AD);
    }
    Real HalfWidth() const { return std::sqrt(m_C) / m_k; }
    Real HalfHeight() const { return std::sqrt(m_A) / m_k; }
    Real TopDx() const { return m_B / (2 * m_k * std::sqrt(m_A)); }
    Real RightDy() const { return -m_B / (2 * m_k * std::sqrt(m_C)); }

    int Gradient(std::int64_t p, std::int64_t q, bool alongX, bool filtered = true) const
    {
        if (filtered) {
            const int sign = FilteredGradient(p, q, alongX);
            if (sign != 0)
                return sign;
            ++g_exactFallbacks;
        }
        const Exact ep = Exact::Of(p);
        const Exact eq = Exact::Of(q);
        const Exact eu = m_ec * ep + m_es * eq;
        const Exact ev = m_ec * eq - m_es * ep;
        const Exact ecu = alongX ? m_ec : m_es;
        const Exact ecv = alongX ? -m_es : m_ec;
        return (m_eb2 * eu * ecu + m_ea2 * ev * ecv).Sign();
    }

private:
    int FilteredGradient(std::int64_t p, std::int64_t q, bool alongX) const
    {
        const int sign = m_double.Gradient(p, q, alongX);
        return sign != 0 ? sign : m_long.Gradient(p, q, alongX);
    }

    // The sign of bound - k^2 d^2.
    int SpanSign(std::int64_t d, Real bound, const Exact& exactBound) const
    {
        const Real rd = static_cast<Real>(d);
        const Real square = m_k * m_k * rd * rd;
        const int sign = FilteredSign(bound - square, bound + square);
        if (sign != 0)
            return sign;
        ++g_exactFallbacks;
        const Exact ed = Exact::Of(d);
        return (exactBound - m_ek * m_ek * ed * ed).Sign();
    }

    // The sign of 2 k d sqrt(R) + q.
    int RootSumSign(std::int64_t d, Real R, const Exact& eR, Real q, const Exact& eq) const
    {
        const Real p = 2 * m_k * static_cast<Real>(d);
        const Real root = std::sqrt(R);
        const int sign = FilteredSign(p * root + q, std::fabs(p) * root + std::fabs(q));
        if (sign != 0)
            return sign;
        ++g_exactFallbacks;
        const Exact ep = Exact::Of(std::int64_t{2}) * m_ek * Exact::Of(d);
        const int sp = ep.Sign();
        const int sq = eq.Sign();
        if (sp >= 0 && sq >= 0)
            return (sp > 0 || sq > 0) ? 1 : 0;
        if (sp <= 0 && sq <= 0)
            return -1;
        return sp * (ep * ep * eR - eq * eq).Sign();
    }

    Real m_a2, m_b2, m_4a2b2, m_k, m_A, m_B, m_C, m_ab;
    Coefficients<double> m_double;
    Coefficients<Real> m_long;
    double m_AD, m_BD, m_CD, m_kD, m_abD;
    Exact m_ec, m_es, m_ea2, m_eb2, m_ek, m_eA, m_eB, m_eC;
};

// Whether q is the corner of an L: one unit step along an axis from prev,
// one along the other axis to next. Such a corner is what a crossing of a
// row and one of a column rounded to different pixels leave where the curve
// runs near a diagonal, and it is dropped. A droppable corner of another
// shape needs a turn back within a pixel, which only a thin tip makes; it is
// kept, as dropping it would eat the tip away pixel by pixel.
bool LCorner(const TPoint& prev, const TPoint& q, const TPoint& next)
{
    const std::int64_t ax = std::abs(std::int64_t{q.x} - prev.x);
    const std::int64_t ay = std::abs(std::int64_t{q.y} - prev.y);
    const std::int64_t bx = std::abs(std::int64_t{next.x} - q.x);
    const std::int64_t by = std::abs(std::int64_t{next.y} - q.y);
    return ax + ay == 1 && bx + by == 1 && ax != bx;
}

// Appends a pixel unless it repeats the last one, dropping the last one if
// it becomes an L corner. The two neighbours of a dropped corner are then a
// diagonal step apart, which no L contains, so neither is dropped after it:
// every dropped pixel keeps both its 4-neighbours in the loop.
void Append(std::vector<TPoint>& out, const TPoint& p)
{
    if (!out.empty() && out.back() == p)
        return;
    if (out.size() >= 2 && LCorner(out[out.size() - 2], out.back(), p))
        out.pop_back();
    out.push_back(p);
}

// Closes a loop: drops the copies of the first pixel at the end and the L
// corners the join makes, at the end first, so that the start stays where
// it is where it can.
void CloseLoop(std::vector<TPoint>& loop)
{
    while (loop.size() > 1 && loop.back() == loop.front())
        loop.pop_back();
    for (bool changed = true; changed && loop.size() > 4;) {
        changed = false;
        if (LCorner(loop[loop.size() - 2], loop.back(), loop.front())) {
            loop.pop_back();
            changed = true;
        } else if (LCorner(loop.back(), loop.front(), loop[1])) {
            loop.erase(loop.begin());
            changed = true;
        }
    }
}

TPoint Pixel(std::int64_t x, std::int64_t y)
{
    return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

// Emits two sequences of crossings in curve order: `count1` column
// crossings and `count2` row crossings, merging them by `columnFirst`.
template <class Column, class Row, class ColumnFirst>
void Merge(std::vector<TPoint>& out, std::int64_t x0, std::int64_t x1, std::int64_t xStep, std::int64_t y0,
           std::int64_t y1, std::int64_t yStep, Column&& column, Row&& row, ColumnFirst&& columnFirst)
{
    const auto within = [](std::int64_t v, std::int64_t end, std::int64_t step) {
        return step > 0 ? v <= end : v >= end;
    };
    std::int64_t x = x0;
    std::int64_t y = y0;
    while (within(x, x1, xStep) && within(y, y1, yStep)) {
        if (columnFirst(x, y)) {
            Append(out, column(x));
            x += xStep;
        } else {
            Append(out, row(y));
            y += yStep;
        }
    }
    for (; within(x, x1, xStep); x += xStep)
        Append(out, column(x));
    for (; within(y, y1, yStep); y += yStep)
        Append(out, row(y));
}

// From an estimate k of a crossing, on to the pixel whose two midpoints on
// the line (the half-integer offsets 2k - 1 and 2k + 1, in halves) bracket
// it: `reached(q)` tells whether the crossing lies at or beyond q, seen from
// the side `upward` says the line is walked from.
template <class Reached>
std::int64_t Settle(std::int64_t k, const Reached& reached, bool upward)
{
    if (upward) {
        while (!reached(2 * k + 1))
            ++k;
        while (reached(2 * k - 1))
            --k;
    } else {
        while (!reached(2 * k - 1))
            --k;
        while (reached(2 * k + 1))
            ++k;
    }
    return k;
}

// The ellipse with both radii at least 1, in offsets from its integer
// centre (y down), doubled where a midpoint is meant so that every point
// asked about has integer coordinates. Its pixels are the crossings of the
// curve with the pixel-centre lines (the columns x = X and rows y = Y),
// each rounded to the nearer pixel centre on its line, taken in curve order:
// where |dy/dx| <= 1 the column crossings are the midpoint rule's choices
// (the sign of F at (X, k + 1/2) tells on which side of the midpoint the
// curve passes), where |dy/dx| >= 1 the row crossings are, so the octant
// changes with no decision of its own, and the other crossings round to the
// same pixels or to the join pixels. A midpoint exactly on the curve
// (F = 0) counts as inside: the outer of the two pixels is chosen. Between
// two consecutive crossings the curve stays in one unit cell of the
// pixel-centre lattice and both round to corners of that cell, so
// consecutive pixels are 8-neighbours however thin the ellipse; where its
// sides pass within a pixel of each other (within about a / (8 b^2) of a
// tip, a the major radius) both round to the same pixels and the loop goes
// out and back along them. Each pixel is within 1/2 of the curve point it
// was rounded from, and each point of the curve within sqrt(2) of a chosen
// corner of its cell, plus 1 where that corner was dropped as an L corner.
// The curve is cut at its rightmost, topmost, leftmost and bottommost
// points into four arcs, taken in that order (counter-clockwise on the
// screen, from the rightmost point); along each, x and y are monotone, every
// column or row in its range is crossed once on a known branch (the smaller
// or larger root of the column's quadratic in y, likewise for rows), a pixel
// can only repeat right after itself and the only droppable corners are L
// corners, which is why the loop is simple where the sides are apart. A
// column X comes before a row Y when the lattice point (X, Y) lies on the
// arc's far side of the row's crossing, which the signs of F and F_x at
// (X, Y) tell; a root compares with a value t by the signs of F and of the
// gradient component at t (t is beyond the larger root when F > 0 and
// F_y > 0, and so on); the cuts are irrational, and a test against one is
// the sign of p sqrt(R) + q, decided by comparing p^2 R with q^2. So every
// decision is the sign of a polynomial in integers and c and s, taken from
// the filters where they are certain and from exact binary arithmetic
// otherwise, which has no width limit: every radius up to DIRECT_MAX_RADIUS
// is traced exactly (the limit keeps the doubled offsets, below 2^23,
// exact in double, and matches the classic's).
std::vector<TPoint> TraceEllipse(std::int64_t cx, std::int64_t cy, std::int64_t a, std::int64_t b, Real c, Real s)
{
    const Conic f(a, b, c, s);
    const auto nearest = [](Real v) { return static_cast<std::int64_t>(std::llround(v)); };
    const auto nearestD = [](double v) { return static_cast<std::int64_t>(std::llround(v)); };

    // Extent: the outermost columns and rows that meet the curve.
    std::int64_t right = nearest(f.HalfWidth());
    while (f.ColumnMeets(right + 1))
        ++right;
    while (!f.ColumnMeets(right))
        --right;
    std::int64_t bottom = nearest(f.HalfHeight());
    while (f.RowMeets(bottom + 1))
        ++bottom;
    while (!f.RowMeets(bottom))
        --bottom;
    // The first column at or right of the top, the last row at or above the
    // rightmost point; by the symmetry about the centre, -topCol is the last
    // column at or left of the bottom and -rightRow the first row at or
    // below the leftmost point.
    std::int64_t topCol = std::clamp(nearest(f.TopDx()), -right, right + 1);
    while (topCol > -right && f.AtOrRightOfTop(topCol - 1))
        --topCol;
    while (topCol <= right && !f.AtOrRightOfTop(topCol))
        ++topCol;
    std::int64_t rightRow = std::clamp(nearest(f.RightDy()), -bottom - 1, bottom);
    while (rightRow < bottom && f.AtOrAboveRight(rightRow + 1))
        ++rightRow;
    while (rightRow >= -bottom && !f.AtOrAboveRight(rightRow))
        --rightRow;

    // Rounded crossings, all in offsets from the centre. Each finds the
    // pixel whose two midpoints on the line bracket the root, from a
    // floating estimate.
    const auto columnPixel = [&](std::int64_t dx, bool upper) {
        // Whether the root lies at or below t = q/2 (upper) or at or above.
        const auto reached = [&](std::int64_t q) {
            const bool outside = f.F(2 * dx, q) > 0;
            return upper ? !(outside && f.Fy(2 * dx, q) < 0) : !(outside && f.Fy(2 * dx, q) > 0);
        };
        return Pixel(cx + dx, cy + Settle(nearestD(f.ColumnRoot(dx, upper)), reached, upper));
    };
    const auto rowPixel = [&](std::int64_t dy, bool left) {
        const auto reached = [&](std::int64_t p) {
            const bool outside = f.F(p, 2 * dy) > 0;
            return left ? !(outside && f.Fx(p, 2 * dy) < 0) : !(outside && f.Fx(p, 2 * dy) > 0);
        };
        return Pixel(cx + Settle(nearestD(f.RowRoot(dy, left)), reached, left), cy + dy);
    };

    std::vector<TPoint> out;
    out.reserve(static_cast<std::size_t>(4 * (right + bottom) + 8));
    // Arc 1, rightmost to topmost: x and y fall; upper roots of columns,
    // right roots of rows. Column X first when X > x_right(Y).
    Merge(
        out, right, topCol, -1, std::min(rightRow, bottom), -bottom, -1,
        [&](std::int64_t dx) { return columnPixel(dx, true); }, [&](std::int64_t dy) { return rowPixel(dy, false); },
        [&](std::int64_t dx, std::int64_t dy) { return f.F(2 * dx, 2 * dy) > 0 && f.Fx(2 * dx, 2 * dy) > 0; });
    // Arc 2, topmost to leftmost: x falls, y grows; upper roots, left roots.
    // Column X first when X > x_left(Y).
    Merge(
        out, topCol - 1, -right, -1, -bottom, std::min(-rightRow - 1, bottom), 1,
        [&](std::int64_t dx) { return columnPixel(dx, true); }, [&](std::int64_t dy) { return rowPixel(dy, true); },
        [&](std::int64_t dx, std::int64_t dy) { return f.F(2 * dx, 2 * dy) < 0 || f.Fx(2 * dx, 2 * dy) > 0; });
    // Arc 3, leftmost to bottommost: x and y grow; lower roots, left roots.
    // Column X first when X < x_left(Y).
    Merge(
        out, -right, -topCol, 1, std::max(-rightRow, -bottom), bottom, 1,
        [&](std::int64_t dx) { return columnPixel(dx, false); }, [&](std::int64_t dy) { return rowPixel(dy, true); },
        [&](std::int64_t dx, std::int64_t dy) { return f.F(2 * dx, 2 * dy) > 0 && f.Fx(2 * dx, 2 * dy) < 0; });
    // Arc 4, bottommost to rightmost: x grows, y falls; lower roots, right
    // roots. Column X first when X < x_right(Y).
    Merge(
        out, -topCol + 1, right, 1, bottom, std::max(rightRow + 1, -bottom), -1,
        [&](std::int64_t dx) { return columnPixel(dx, false); }, [&](std::int64_t dy) { return rowPixel(dy, false); },
        [&](std::int64_t dx, std::int64_t dy) { return f.F(2 * dx, 2 * dy) < 0 || f.Fx(2 * dx, 2 * dy) < 0; });
    CloseLoop(out);
    return out;
}

// The segment from -r e to +r e about the centre (a radius of 0 flattens
// the ellipse onto its other axis), traced the same way: its crossings with
// the pixel-centre lines in order from the end at +r e to the other, each
// rounded to the nearer pixel centre on its line (a crossing half-way goes
// to the smaller coordinate), then back. Like the classic loop it starts at
// the turned right extreme, (a, 0) turned, going toward -v (up at 0
// degrees): the end +r e where b = 0, the centre where a = 0. The
// crossing of column X is at y = cy + e_y dx / e_x; it lies at or below t
// when sgn(e_x) (e_y 2dx - e_x 2(t - cy)) <= 0, a sign decided like those of
// the ellipse. A line the segment runs along is not crossed.
class Segment {
public:
    Segment(Real ex, Real ey)
        : m_ex(ex)
        , m_ey(ey)
        , m_eex(Exact::Of(ex))
        , m_eey(Exact::Of(ey))
    {
    }

    // The sign of e_y p - e_x q.
    int Side(std::int64_t p, std::int64_t q) const
    {
        const Real rp = static_cast<Real>(p);
        const Real rq = static_cast<Real>(q);
        const int sign = FilteredSign(m_ey * rp - m_ex * rq, std::fabs(m_ey * rp) + std::fabs(m_ex * rq));
        if (sign != 0)
            return sign;
        ++g_exactFallbacks;
        return (m_eey * Exact::Of(p) - m_eex * Exact::Of(q)).Sign();
    }

    // Whether |d| <= r |e_component|.
    bool Within(std::int64_t d, std::int64_t r, bool alongX) const
    {
        const Real e = alongX ? m_ex : m_ey;
        const Real rd = static_cast<Real>(d);
        const Real rr = static_cast<Real>(r);
        const int sign = FilteredSign(rr * rr * e * e - rd * rd, rr * rr * e * e + rd * rd);
        if (sign != 0)
            return sign > 0;
        ++g_exactFallbacks;
        const Exact ee = alongX ? m_eex : m_eey;
        const Exact er = Exact::Of(r);
        const Exact ed = Exact::Of(d);
        return (er * er * ee * ee - ed * ed).Sign() >= 0;
    }

    Real m_ex, m_ey;

private:
    Exact m_eex, m_eey;
};

std::vector<TPoint> TraceSegment(std::int64_t cx, std::int64_t cy, std::int64_t r, Real ex, Real ey, bool fromCentre)
{
    const Segment seg(ex, ey);
    const auto nearest = [](Real v) { return static_cast<std::int64_t>(std::llround(v)); };
    const int sx = ex > 0 ? 1 : (ex < 0 ? -1 : 0);
    const int sy = ey > 0 ? 1 : (ey < 0 ? -1 : 0);
    // The extent in columns and rows (none along a line the segment runs on).
    std::int64_t xr = -1;
    if (sx != 0) {
        xr = nearest(static_cast<Real>(r) * std::fabs(ex));
        while (seg.Within(xr + 1, r, true))
            ++xr;
        while (xr >= 0 && !seg.Within(xr, r, true))
            --xr;
    }
    std::int64_t yr = -1;
    if (sy != 0) {
        yr = nearest(static_cast<Real>(r) * std::fabs(ey));
        while (seg.Within(yr + 1, r, false))
            ++yr;
        while (yr >= 0 && !seg.Within(yr, r, false))
            --yr;
    }
    // Travel from the end at +e toward -e (d = 1: the direction is -e).
    const int d = 1;
    const std::int64_t stepX = -d * sx;
    const std::int64_t stepY = -d * sy;
    const auto columnPixel = [&](std::int64_t dx) {
        // The root at or below t = q/2: sgn(e_x) Side(2dx, q) <= 0.
        const auto atOrBelow = [&](std::int64_t q) { return sx * seg.Side(2 * dx, q) <= 0; };
        std::int64_t k = nearest(seg.m_ey * static_cast<Real>(dx) / seg.m_ex);
        while (!atOrBelow(2 * k + 1))
            ++k;
        while (atOrBelow(2 * k - 1))
            --k;
        return Pixel(cx + dx, cy + k);
    };
    const auto rowPixel = [&](std::int64_t dy) {
        // The root at or left of t = p/2: sgn(e_y) Side(p, 2dy) >= 0.
        const auto atOrLeft = [&](std::int64_t p) { return sy * seg.Side(p, 2 * dy) >= 0; };
        std::int64_t m = nearest(seg.m_ex * static_cast<Real>(dy) / seg.m_ey);
        while (!atOrLeft(2 * m + 1))
            ++m;
        while (atOrLeft(2 * m - 1))
            --m;
        return Pixel(cx + m, cy + dy);
    };
    std::vector<TPoint> out;
    out.reserve(static_cast<std::size_t>(2 * (xr + yr) + 6));
    const std::int64_t x0 = stepX > 0 ? -xr : xr;
    const std::int64_t y0 = stepY > 0 ? -yr : yr;
    // Column X comes before row Y when, travelling, x reaches X while y has
    // not yet reached Y: the crossing's y is short of Y.
    // A direction without crossings gets the empty range from 0 to -1.
    Merge(
        out, stepX == 0 ? 0 : x0, stepX == 0 ? -1 : (stepX > 0 ? xr : -xr), stepX == 0 ? 1 : stepX,
        stepY == 0 ? 0 : y0, stepY == 0 ? -1 : (stepY > 0 ? yr : -yr), stepY == 0 ? 1 : stepY,
        columnPixel, rowPixel, [&](std::int64_t dx, std::int64_t dy) {
            const int side = sx * seg.Side(2 * dx, 2 * dy); // > 0: the crossing lies below Y
            return stepY > 0 ? side < 0 : side > 0;
        });
    if (out.empty())
        out.push_back(Pixel(cx, cy));
    const std::size_t forward = out.size();
    for (std::size_t i = forward - 1; i-- > 1;)
        out.push_back(out[i]);
    if (fromCentre) {
        // The centre is a crossing of its column and its row, so its pixel
        // is on the way out.
        const auto centre = std::find(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(forward), Pixel(cx, cy));
        std::rotate(out.begin(), centre, out.end());
    }
    return out;
}

} // namespace

namespace direct_raster {

int ConicSign(std::int64_t a, std::int64_t b, long double c, long double s, std::int64_t p, std::int64_t q,
              bool filtered)
{
    return Conic(a, b, c, s).F(p, q, filtered);
}

int GradientSign(std::int64_t a, std::int64_t b, long double c, long double s, std::int64_t p, std::int64_t q,
                 bool alongX, bool filtered)
{
    return Conic(a, b, c, s).Gradient(p, q, alongX, filtered);
}

std::vector<TPoint> TraceConic(std::int64_t a, std::int64_t b, long double c, long double s)
{
    if (a == 0 && b == 0)
        return {TPoint{}};
    if (a == 0)
        return TraceSegment(0, 0, b, -s, c, true);
    if (b == 0)
        return TraceSegment(0, 0, a, c, s, false);
    return TraceEllipse(0, 0, a, b, c, s);
}

std::int64_t ExactFallbacks()
{
    return g_exactFallbacks;
}

void ResetExactFallbacks()
{
    g_exactFallbacks = 0;
}

} // namespace direct_raster

bool TraceAdmits(const TRect& rect)
{
    const std::int64_t w = WidthOf(rect);
    const std::int64_t h = HeightOf(rect);
    if (w == 0 || h == 0)
        return false;
    const std::int64_t a = std::abs(w >> 1);
    const std::int64_t b = std::abs(h >> 1);
    if (a > DIRECT_MAX_RADIUS || b > DIRECT_MAX_RADIUS)
        return false;
    const TPoint centre = CentreOf(rect);
    // Every pixel lies within 1/2 of the curve, and the curve within
    // max(a, b) (1 + 2^-60) of the centre.
    const std::int64_t reach = std::max(a, b) + 2;
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return centre.x - reach >= lo && centre.x + reach <= hi && centre.y - reach >= lo && centre.y + reach <= hi;
}

std::vector<TPoint> TraceTurnedEllipse(const TRect& rect, double angle)
{
    if (!TraceAdmits(rect))
        return {};
    const std::int64_t a = std::abs(WidthOf(rect) >> 1);
    const std::int64_t b = std::abs(HeightOf(rect) >> 1);
    const TPoint centre = CentreOf(rect);
    Real c = 1;
    Real s = 0;
    if (std::isfinite(angle)) {
        c = std::cos(static_cast<Real>(angle));
        s = std::sin(static_cast<Real>(angle));
    }
    if (a == 0 && b == 0)
        return {centre};
    if (a == 0)
        return TraceSegment(centre.x, centre.y, b, -s, c, true);
    if (b == 0)
        return TraceSegment(centre.x, centre.y, a, c, s, false);
    return TraceEllipse(centre.x, centre.y, a, b, c, s);
}
