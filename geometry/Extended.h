#pragma once

#include <cstdint>

// A number with the x87 extended format's 64-bit significand, for processors
// whose long double is another format (IEEE quad on arm64, for example):
// every operation rounds its exact result once to 64 bits, to nearest with
// ties to even, as the x87 unit does at its default precision. The exponent
// is unbounded: the rotation's values (below 2^35, and never finer than its
// cosines and sines) stay far inside the x87 range, where it neither
// overflows nor produces denormals.
class Extended {
public:
    Extended() = default;

    // Exact.
    static Extended FromDouble(double v);
    // Rounded to 64 bits (exact where v has no more).
    static Extended FromLongDouble(long double v);

    // Rounded once to double, to nearest with ties to even.
    double ToDouble() const;
    long double ToLongDouble() const;

    friend Extended operator+(const Extended& a, const Extended& b);
    friend Extended operator-(const Extended& a, const Extended& b);
    friend Extended operator*(const Extended& a, const Extended& b);

private:
    __extension__ using UInt128 = unsigned __int128;

    // The value (-1)^negative * significand * 2^exponent, rounded to 64 bits;
    // `sticky` says that a positive amount below the magnitude's lowest bit
    // was cut off, which only happens where the magnitude has more than 65
    // bits.
    static Extended Round(bool negative, std::int32_t exponent, UInt128 magnitude, bool sticky);

    // Normalised: the top bit of the significand is set, or the value is 0.
    std::uint64_t m_significand = 0;
    std::int32_t m_exponent = 0;
    bool m_negative = false;
};
