#include "Extended.h"

#include <bit>
#include <cmath>

// Each operation forms its exact result in 128 bits, or the top 127 bits and
// a sticky flag for what an addition shifts out, and rounds that once. The
// product of two 64-bit significands fits 128 bits exactly. A sum aligns the
// larger operand at bit 126; the smaller loses bits only when it sits more
// than 63 places lower, and then the result keeps at least 125 bits, so the
// flag still lies below the rounding position. A difference with a lost
// part takes one unit more off and sets the flag, as the true value lies
// strictly between the two.

Extended Extended::Round(bool negative, std::int32_t exponent, UInt128 magnitude, bool sticky)
{
    Extended r;
    if (magnitude == 0)
        return r;
    const auto high = static_cast<std::uint64_t>(magnitude >> 64);
    const int width = high != 0 ? 128 - std::countl_zero(high)
                                : 64 - std::countl_zero(static_cast<std::uint64_t>(magnitude));
    r.m_negative = negative;
    if (width <= 64) {
        r.m_significand = static_cast<std::uint64_t>(magnitude) << (64 - width);
        r.m_exponent = exponent - (64 - width);
        return r;
    }
    const int shift = width - 64;
    std::uint64_t kept = static_cast<std::uint64_t>(magnitude >> shift);
    const UInt128 rest = magnitude & ((UInt128{1} << shift) - 1);
    const UInt128 half = UInt128{1} << (shift - 1);
    const bool above = rest > half || (rest == half && sticky);
    const bool tie = rest == half && !sticky;
    r.m_exponent = exponent + shift;
    if (above || (tie && (kept & 1) != 0)) {
        if (kept == UINT64_MAX) {
            kept = std::uint64_t{1} << 63;
            ++r.m_exponent;
        } else {
            ++kept;
        }
    }
    r.m_significand = kept;
    return r;
}

Extended Extended::FromDouble(double v)
{
    return FromLongDouble(v);
}

Extended Extended::FromLongDouble(long double v)
{
    Extended r;
    if (v == 0)
        return r;
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(v), &exponent);
    // fraction * 2^64 is in [2^63, 2^64): its integer part and the rest.
    const long double scaled = std::ldexp(fraction, 64);
    const long double whole = std::trunc(scaled);
    const long double rest = scaled - whole;
    const auto kept = static_cast<std::uint64_t>(whole);
    return Round(v < 0, exponent - 64 - 1, UInt128{kept} << 1 | (rest >= 0.5L ? 1 : 0), rest != 0 && rest != 0.5L);
}

double Extended::ToDouble() const
{
    const double magnitude = std::ldexp(static_cast<double>(m_significand), m_exponent);
    return m_negative ? -magnitude : magnitude;
}

long double Extended::ToLongDouble() const
{
    const long double magnitude = std::ldexp(static_cast<long double>(m_significand), m_exponent);
    return m_negative ? -magnitude : magnitude;
}

Extended operator*(const Extended& a, const Extended& b)
{
    return Extended::Round(a.m_negative != b.m_negative, a.m_exponent + b.m_exponent,
                           Extended::UInt128{a.m_significand} * b.m_significand, false);
}

Extended operator+(const Extended& a, const Extended& b)
{
    if (b.m_significand == 0)
        return a;
    if (a.m_significand == 0)
        return b;
    const bool aLarger = a.m_exponent != b.m_exponent ? a.m_exponent > b.m_exponent
                                                      : a.m_significand >= b.m_significand;
    const Extended& large = aLarger ? a : b;
    const Extended& small = aLarger ? b : a;
    const Extended::UInt128 top = Extended::UInt128{large.m_significand} << 63;
    Extended::UInt128 low = Extended::UInt128{small.m_significand} << 63;
    // Normalised significands: the larger value has the larger (or same) exponent.
    const std::int64_t gap = std::int64_t{large.m_exponent} - small.m_exponent;
    bool sticky = false;
    if (gap >= 127) {
        low = 0;
        sticky = true;
    } else if (gap > 0) {
        sticky = (low & ((Extended::UInt128{1} << gap) - 1)) != 0;
        low >>= gap;
    }
    const std::int32_t exponent = large.m_exponent - 63;
    if (large.m_negative == small.m_negative)
        return Extended::Round(large.m_negative, exponent, top + low, sticky);
    return Extended::Round(large.m_negative, exponent, top - low - (sticky ? 1 : 0), sticky);
}

Extended operator-(const Extended& a, const Extended& b)
{
    Extended negated = b;
    negated.m_negative = !b.m_negative;
    return a + negated;
}
