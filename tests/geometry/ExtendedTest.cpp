#include "EllipseTestSupport.h"
#include "Extended.h"
#include "Rotation.h"
#include "X87TrackBarTrig.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <set>
#include <string>

// The rotation's arithmetic is the x87 extended format's, on every
// processor. On x86-64 the x87 unit is the judge of Extended; everywhere,
// rotations computed on x86-64 are (the golden rows, whose cosines and sines
// are given as the x87 values, so no C library is involved); and the cosines
// and sines themselves show where another C library's last bit differs.
namespace {

constexpr bool kX87 = LDBL_MANT_DIG == 64;

// Operands with 64-bit significands whose exponents lie close together or
// far apart, so that sums cancel, carry, round at a tie and lose everything
// below the larger operand.
class OperandSource {
public:
    explicit OperandSource(std::uint32_t seed) : m_rng(seed) {}

    long double Next()
    {
        std::uint64_t significand = m_rng() | std::uint64_t{1} << 63;
        if (Pick(0, 3) == 0)
            significand &= ~((std::uint64_t{1} << Pick(1, 62)) - 1); // short: ties in sums
        const auto magnitude = std::ldexp(static_cast<long double>(significand), Pick(-140, 20));
        return Pick(0, 1) == 0 ? magnitude : -magnitude;
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    std::mt19937_64 m_rng;
};

TEST(Extended, RoundsSumsDifferencesAndProductsAsTheX87Unit)
{
    if (!kX87)
        GTEST_SKIP() << "long double is not the x87 extended format here; the golden rows judge Extended";
    OperandSource source(314159);
    int mismatches = 0;
    for (int n = 0; n < 2'000'000; ++n) {
        const long double a = source.Next();
        const long double b = source.Next();
        const Extended ea = Extended::FromLongDouble(a);
        const Extended eb = Extended::FromLongDouble(b);
        const long double results[] = {(ea + eb).ToLongDouble(), (ea - eb).ToLongDouble(), (ea * eb).ToLongDouble()};
        const long double expected[] = {a + b, a - b, a * b};
        for (int op = 0; op < 3; ++op)
            if (results[op] != expected[op] && mismatches++ < 5)
                ADD_FAILURE() << std::hexfloat << "operation " << "+-*"[op] << " on " << a << ", " << b << ": got "
                              << results[op] << ", x87 " << expected[op];
        const double rounded = static_cast<double>(a);
        if (Extended::FromLongDouble(a).ToDouble() != rounded && mismatches++ < 5)
            ADD_FAILURE() << std::hexfloat << "to double: " << a;
    }
    EXPECT_EQ(mismatches, 0);
}

// A rotation computed on x86-64: the cosine and sine as the x87 values, a
// point about a centre, and the x87 result.
struct GoldenRow {
    std::string name;
    long double c;
    long double s;
    TPoint point;
    TPoint centre;
    TPoint expected;
};

class GoldenRotation : public ::testing::TestWithParam<GoldenRow> {};

TEST_P(GoldenRotation, MatchesTheX87Result)
{
    const GoldenRow& row = GetParam();
    EXPECT_EQ(rotation::RotatePointExact(row.point, row.centre.x, row.centre.y, row.c, row.s), row.expected);
}

// The quarter turns put a result just past the midpoint between two
// doubles: the x87 sum rounds onto the midpoint and the conversion to double
// then rounds down to the even integer, while a wider format (IEEE quad)
// stays above it and rounds up. Each of these rows comes out one higher when
// evaluated in IEEE quad directly.
const GoldenRow kGoldenRows[] = {
    {"HalfTurnAboutTheOrigin", -0x8p-3L, -0x8.d313198a2e03707p-56L, {-2048, 1857}, {0, 0}, {2048, -1856}},
    {"HalfTurnAboutOneMinusOne", -0x8p-3L, -0x8.d313198a2e03707p-56L, {-2046, 1856}, {1, -1}, {2048, -1857}},
    {"HalfTurnAboutThousandMinusThousand", -0x8p-3L, -0x8.d313198a2e03707p-56L, {-48, 857}, {1000, -1000}, {2048, -2857}},
    {"HalfTurnAboutAFarCentre", -0x8p-3L, -0x8.d313198a2e03707p-56L, {244866, -121600}, {123457, -123457},
     {2048, -125314}},
    {"HalfTurnAboutTheOriginInY", -0x8p-3L, -0x8.d313198a2e03707p-56L, {-1857, -2048}, {0, 0},
     {1857, 2048}},
    {"QuarterTurnAboutTheOrigin", 0x8.d313198a2e03707p-57L, -0x8p-3L, {3714, 2048}, {0, 0}, {2048, -3714}},
    {"QuarterTurnAboutOneMinusOne", 0x8.d313198a2e03707p-57L, -0x8p-3L, {3715, 2046}, {1, -1}, {2048, -3715}},
    {"QuarterTurnAboutOneMinusOneInY", 0x8.d313198a2e03707p-57L, -0x8p-3L, {2050, 3713}, {1, -1},
     {3715, -2050}},
    {"QuarterTurnAboutThreeMinusThreeInY", 0x8.d313198a2e03707p-57L, -0x8p-3L, {2054, 3711}, {3, -3},
     {3717, -2054}},
    {"QuarterTurnAboutThousandMinusThousand", 0x8.d313198a2e03707p-57L, -0x8p-3L, {4714, 48}, {1000, -1000}, {2048, -4714}},
    {"OneDegree", 0xf.ff604bfad7c4dcfp-4L, -0x8.ef8595c4ee8f202p-9L, {289121, -1122616}, {-78777, -724823},
     {282123, -1128976}},
    {"ThirtyDegrees", 0xd.db3d742c26555afp-4L, -0xf.ffffffffffff8d5p-5L, {161390, -4226}, {38313, 840515},
     {-277469, 47410}},
    {"FortyFiveDegrees", 0xb.504f333f9de6614p-4L, -0xb.504f333f9de62f5p-4L, {-1229367, 175891}, {-636895, -534605},
     {-553439, 386733}},
    {"HundredThirtySevenDegrees", -0xb.b39ff06434c0f89p-4L, -0xa.e9771cc64e15c09p-4L, {450218, -904731}, {44771, 43842},
     {-898679, 461071}},
    {"HundredSeventyNineDegrees", -0xf.ff604bfad7c4de7p-4L, -0x8.ef8595c4ee8446bp-9L, {-1206245, 1718839}, {-176331, 695940},
     {871279, -308828}},
};

INSTANTIATE_TEST_SUITE_P(ComputedOnX86, GoldenRotation, ::testing::ValuesIn(kGoldenRows), RowName{});

// cosl and sinl are not correctly rounded: glibc's x87 versions miss the
// nearest 64-bit value for about 3% of all angles, and another format's
// versions rounded to 64 bits (IEEE quad on arm64) give the nearest one.
// So off x86 a few track bar angles start from a cosine or sine one unit in
// the last place away from the x87 one. This test lists them; their outlines
// can differ from the x86 ones by a pixel where a point lies that close to a
// step of the rounding. Exact x87 cosines would take a reimplementation of
// the x87 C library's, which the rotation does not carry.
TEST(TrackBarAngles, CosineAndSineAreTheX87OnesExceptTheKnownLastBits)
{
    std::set<int> cosDiffer;
    std::set<int> sinDiffer;
    for (const TrackBarTrig& row : kX87TrackBarTrig) {
        const double angle = TrackBarAngle(row.position);
        const long double c = Extended::FromLongDouble(std::cos(static_cast<long double>(angle))).ToLongDouble();
        const long double s = Extended::FromLongDouble(std::sin(static_cast<long double>(angle))).ToLongDouble();
        // One unit in the last of 64 bits.
        const auto ulp = [](long double v) {
            int exponent = 0;
            static_cast<void>(std::frexp(v, &exponent));
            return std::ldexp(1.0L, exponent - 64);
        };
        if (c != row.c) {
            cosDiffer.insert(row.position);
            EXPECT_EQ(std::fabs(c - row.c), ulp(row.c)) << "cosine at " << row.position;
        }
        if (s != row.s) {
            sinDiffer.insert(row.position);
            EXPECT_EQ(std::fabs(s - row.s), ulp(row.s)) << "sine at " << row.position;
        }
    }
    if (kX87) {
        EXPECT_TRUE(cosDiffer.empty());
        EXPECT_TRUE(sinDiffer.empty());
    } else {
        EXPECT_EQ(cosDiffer, (std::set<int>{26, 83, 87, 88, 93, 95}));
        EXPECT_EQ(sinDiffer, (std::set<int>{172, 175, 179}));
    }
}

} // namespace
