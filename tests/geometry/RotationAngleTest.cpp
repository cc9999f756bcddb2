#include "EllipseTestSupport.h"
#include "GrapTypes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <numbers>

namespace {

// Bit for bit the window's angle at every whole position, also beyond the
// track bar's 0 to 180; a product in double, or a division by 180 in long
// double, differs at hundreds of them.
TEST(RotationAngle, WholeDegreesAreTheWindowsAngleToTheBit)
{
    for (int position = -1000; position <= 1000; ++position) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(RotationAngle(position)),
                  std::bit_cast<std::uint64_t>(TrackBarAngle(position)))
            << "position " << position;
    }
}

TEST(RotationAngle, RealDegreesAreFormedInLongDouble)
{
    for (const double degrees : {12.5, -0.1, 1e-300, 359.999, 1e300}) {
        const auto expected =
            static_cast<double>(static_cast<long double>(-degrees) * std::numbers::pi * (1.0L / 180));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(RotationAngle(degrees)), std::bit_cast<std::uint64_t>(expected))
            << degrees;
    }
}

} // namespace
