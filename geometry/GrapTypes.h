#pragma once

#include <cstdint>
#include <limits>
#include <numbers>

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

// Signed width and height of a rectangle, formed without overflow.
constexpr std::int64_t WidthOf(const TRect& r)
{
    return std::int64_t{r.Right} - r.Left;
}

constexpr std::int64_t HeightOf(const TRect& r)
{
    return std::int64_t{r.Bottom} - r.Top;
}

// The centre an ellipse is built and turned about: Left + (w >> 1) and
// Top + (h >> 1), the halves rounded toward minus infinity. It always lies
// between the corners, so it is an int32 point for any rectangle.
constexpr TPoint CentreOf(const TRect& r)
{
    return {static_cast<std::int32_t>(r.Left + (WidthOf(r) >> 1)),
            static_cast<std::int32_t>(r.Top + (HeightOf(r) >> 1))};
}

// The angle in radians the outline turns by at a track bar position of
// `degrees`: (-degrees) * pi * (1/180) in long double, rounded to double. A
// growing position turns the outline counter-clockwise on screen. 0 - degrees
// is the exact negation, except that 0 gives +0.
inline double RotationAngle(double degrees)
{
    return static_cast<double>((0.0L - degrees) * std::numbers::pi * (1.0L / 180));
}
