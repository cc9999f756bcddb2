#include "EllipseTestSupport.h"
#include "Grapbasic.h"
#include "Rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>

// The fast rotation against the plain long double loop, point for point, on
// ten million seeded random points (fewer under ELLIPSE_TEST_WORK): random angles, angles at and a few ulps
// from multiples of 90 degrees, every angle of the track bar, centres up to
// the largest radius away and points anywhere in the int32 plane, and a
// quarter of the scenarios aimed at the quarter turn's roundings.
namespace {

const int kScenarios = ScaledCount(2000);
constexpr int kPointsPerScenario = 5000;
constexpr std::int32_t kMax = 1048576;

struct Scenario {
    double angle;
    TPoint centre;
    Points points;
};

class ScenarioSource {
public:
    explicit ScenarioSource(std::uint32_t seed) : m_rng(seed) {}

    Scenario Next()
    {
        if (Pick(0, 3) == 0)
            return QuarterTurn();
        Scenario s;
        s.angle = Angle();
        const bool anywhere = Pick(0, 19) == 0;
        const std::int32_t base = anywhere ? 0 : Pick(-(1 << 30), 1 << 30);
        s.centre = {base + Pick(-kMax, kMax), base + Pick(-kMax, kMax)};
        if (Pick(0, 49) == 0)
            s.centre = {Pick(INT32_MIN, INT32_MAX), Pick(INT32_MIN, INT32_MAX)};
        s.points.resize(kPointsPerScenario);
        for (TPoint& p : s.points)
            p = anywhere ? TPoint{Pick(INT32_MIN, INT32_MAX), Pick(INT32_MIN, INT32_MAX)}
                         : TPoint{base + Pick(-kMax, kMax), base + Pick(-kMax, kMax)};
        return s;
    }

private:
    // A turn by a multiple of 90 degrees (or a few ulps off one), where each
    // result is an integer K plus a residual far below one: the points are
    // aimed so that K is small (where the residual can survive the roundings)
    // and their offsets from the centre are large (large residuals), about
    // centres of every size (the grid of the first rounding).
    Scenario QuarterTurn()
    {
        Scenario s;
        const int quarters = Pick(-8, 8);
        s.angle = Pick(0, 1) == 0 ? static_cast<double>(static_cast<long double>(-90 * quarters) * std::numbers::pi *
                                                        (1.0L / 180))
                                  : quarters * (std::numbers::pi / 2);
        for (int i = Pick(-4, 4); i != 0; i -= i > 0 ? 1 : -1)
            s.angle = std::nextafter(s.angle, i > 0 ? 10.0 : -10.0);
        const std::int32_t bits = Pick(0, 2) == 0 ? 8 : Pick(0, 1) == 0 ? 20 : 31;
        s.centre = {Around(0, bits), Around(0, bits)};
        s.points.resize(kPointsPerScenario);
        for (TPoint& p : s.points)
            p = {Aimed(s.centre.x, s.centre.y), Aimed(s.centre.y, s.centre.x)};
        return s;
    }

    // A coordinate whose image under some quarter turn about (own, other)
    // lies near 0, or anywhere.
    std::int32_t Aimed(std::int32_t own, std::int32_t other)
    {
        const std::int64_t targets[] = {0, 2LL * own, std::int64_t{own} + other, std::int64_t{own} - other};
        const int pick = Pick(0, 4);
        return pick == 4 ? Pick(INT32_MIN, INT32_MAX) : Around(targets[pick], 12);
    }

    // target plus an offset of random sign and log-uniform size below 2^bits,
    // inside int32.
    std::int32_t Around(std::int64_t target, std::int32_t bits)
    {
        const std::int64_t offset = (std::int64_t{1} << Pick(0, bits)) - 1;
        const std::int64_t v = target + (Pick(0, 1) == 0 ? -1 : 1) * Pick(0, static_cast<std::int32_t>(offset));
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    }

    std::int32_t Pick(std::int32_t lo, std::int32_t hi)
    {
        return std::uniform_int_distribution<std::int32_t>(lo, hi)(m_rng);
    }

    double Angle()
    {
        const double quarter = Pick(-8, 8) * (std::numbers::pi / 2);
        switch (Pick(0, 4)) {
        case 0:
            return quarter;
        case 1: { // a few ulps off a multiple of 90 degrees
            double a = quarter;
            const int ulps = Pick(-4, 4);
            for (int i = 0; i < std::abs(ulps); ++i)
                a = std::nextafter(a, ulps < 0 ? -10.0 : 10.0);
            return a;
        }
        case 2: // the window's angles
            return static_cast<double>(static_cast<long double>(-Pick(0, 180)) * std::numbers::pi * (1.0L / 180));
        default:
            return std::uniform_real_distribution<double>(-7, 7)(m_rng);
        }
    }

    std::mt19937 m_rng;
};

using Rotator = std::function<void(TGrapBasic::structPtChunk&, const TPoint&, double)>;

// Rotates with one of the kernels alone.
Rotator Kernel(rotation::FastKernel kernel)
{
    return [kernel](TGrapBasic::structPtChunk& chunk, const TPoint& centre, double angle) {
        const long double c = std::cos(static_cast<long double>(angle));
        const long double s = std::sin(static_cast<long double>(angle));
        kernel(chunk.pt.data(), chunk.nCount, centre.x, centre.y, c, s);
    };
}

struct RotatorRow {
    const char* name;
    Rotator rotate;
    const char* needs; // a processor feature, or null

    friend void PrintTo(const RotatorRow& row, std::ostream* os) { *os << row.name; }
};

class FastRotation : public ::testing::TestWithParam<RotatorRow> {};

TEST_P(FastRotation, IsBitIdenticalToThePlainLoop)
{
    const char* needs = GetParam().needs;
#if defined(__x86_64__)
    if (needs != nullptr && !(std::string(needs) == "avx2 and fma"
                                  ? __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")
                                  : __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")))
        GTEST_SKIP() << "this processor has no " << needs;
#else
    if (needs != nullptr)
        GTEST_SKIP() << "not an x86-64 processor";
#endif
    auto chunk = std::make_unique<TGrapBasic::structPtChunk>();
    ScenarioSource source(271828);
    long long mismatches = 0;
    for (int n = 0; n < kScenarios; ++n) {
        Scenario s = source.Next();
        std::copy(s.points.begin(), s.points.end(), chunk->pt.begin());
        chunk->nCount = static_cast<std::int32_t>(s.points.size());
        GetParam().rotate(*chunk, s.centre, s.angle);
        Points expected = s.points;
        RotateReference(expected, s.centre, s.angle);
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (chunk->pt[i] != expected[i] && mismatches++ < 5)
                ADD_FAILURE() << "angle " << s.angle << " centre " << ::testing::PrintToString(s.centre) << " point "
                              << ::testing::PrintToString(s.points[i]) << ": got "
                              << ::testing::PrintToString(chunk->pt[i]) << ", defined "
                              << ::testing::PrintToString(expected[i]);
    }
    EXPECT_EQ(mismatches, 0);
}

const RotatorRow kRotators[] = {
    {"RotateChunk", &TGrapBasic::RotateChunk, nullptr},
    {"Portable", Kernel(&rotation::RotatePortable), nullptr},
#if defined(ELLIPSE_X86_KERNELS) && defined(__x86_64__)
    {"Sse2Kernel", Kernel(&rotation::RotateFastSse2), nullptr},
    {"Avx2Kernel", Kernel(&rotation::RotateFastAvx2), "avx2 and fma"},
    {"Avx512Kernel", Kernel(&rotation::RotateFastAvx512), "avx512f and avx512dq"},
#endif
};

INSTANTIATE_TEST_SUITE_P(TenMillionPoints, FastRotation, ::testing::ValuesIn(kRotators), RowName{});

} // namespace
