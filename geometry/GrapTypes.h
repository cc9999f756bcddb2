#pragma once

#include <cstdint>
#include <limits>

// Pixel coordinates of the bitmap: x grows to the right, y grows downward.
struct TPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle spanned by a drag. It is never normalised: width (Right - Left)
// and height (Bottom - Top) are signed and may be negative.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    friend bool operator==(const TRect&, const TRect&) = default;
};

// Clamps a wide value into the int32 range; used wherever a coordinate is
// formed in wider arithmetic and must be stored back without overflow.
constexpr std::int32_t SaturateToInt32(std::int64_t value)
{
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < lo ? lo : (value > hi ? hi : value));
}
