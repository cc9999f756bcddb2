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
#include <vector>

// The fast rotation against the plain long double loop, point for point. One
// test runs ten million seeded random points (fewer under ELLIPSE_TEST_WORK): random angles, angles at and a
// few ulps from multiples of 90 degrees, every angle of the track bar,
// centres up to the largest radius away and points anywhere in the int32
// plane, and a quarter of the scenarios aimed at the quarter turn's
// roundings. The other aims where the fast paths' proofs are tight (see
// AimedSource). Both also check that no slot past the count is written.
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
        s.angle = Pick(0, 1) == 0 ? TrackBarAngle(90 * quarters) : quarters * (std::numbers::pi / 2);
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
            return TrackBarAngle(Pick(0, 180));
        default:
            return std::uniform_real_distribution<double>(-7, 7)(m_rng);
        }
    }

    std::mt19937 m_rng;
};

// Scenarios aimed where the proofs of the fast paths are tight. The angles
// are a quarter turn (or none) off by +-2^-k, k = 15..45, and a few ulps
// around each: there every coordinate is an integer plus one small product
// t*d (t the tiny coefficient), which can be steered. Each point puts one
// coordinate's exact value next to a target: an integer (the first tier's
// margin) or the point above a large integer where rounding to double steps
// up (the second tier's and the quarter turn's thresholds), at a distance
// from 2^-14 down to 2^-75. Centres and targets lie near the int32
// extremes, where the double grid is coarsest, near +-2^30, near 0, or
// anywhere; offsets reach 2^32. Counts run from 1 to 17 (every length of the
// padded last group) and up to a whole chunk less a few points.
class AimedSource {
public:
    explicit AimedSource(std::uint32_t seed) : m_rng(seed) {}

    static std::vector<double> Angles()
    {
        std::vector<double> angles;
        for (int quarters = -2; quarters <= 3; ++quarters)
            for (int k = 15; k <= 45; ++k)
                for (const double sign : {-1.0, 1.0}) {
                    const double off = quarters * (std::numbers::pi / 2) + sign * std::ldexp(1.0, -k);
                    for (int ulps = -2; ulps <= 2; ++ulps)
                        angles.push_back(Ulps(off, ulps));
                }
        return angles;
    }

    Scenario Next(double angle, std::size_t count)
    {
        Scenario s;
        s.angle = angle;
        s.centre = {Coordinate(), Coordinate()};
        const long double c = std::cos(static_cast<long double>(angle));
        const long double sn = std::sin(static_cast<long double>(angle));
        s.points.resize(count);
        for (TPoint& p : s.points)
            p = Pick(0, 1) == 0 ? Aim(s.centre, c, -sn, s.centre.x) : Aim(s.centre, sn, c, s.centre.y);
        return s;
    }

    std::int32_t Pick(std::int32_t lo, std::int32_t hi)
    {
        return std::uniform_int_distribution<std::int32_t>(lo, hi)(m_rng);
    }

private:
    static double Ulps(double v, int ulps)
    {
        for (int i = 0; i < std::abs(ulps); ++i)
            v = std::nextafter(v, ulps < 0 ? -10.0 : 10.0);
        return v;
    }

    // A point whose coordinate base + a1*dx + a2*dy lands next to a target.
    // One coefficient t is tiny and the other is u = +-1 + du, du tiny or 0:
    // the offset along t sets the fraction to within |t|/2, and moving the
    // offset along u by j adds the integer +-j and the finer j*du.
    TPoint Aim(TPoint centre, long double a1, long double a2, std::int64_t base)
    {
        const bool tinyIsFirst = std::fabs(a1) < std::fabs(a2);
        const long double t = tinyIsFirst ? a1 : a2;
        const long double u = tinyIsFirst ? a2 : a1;
        const std::int64_t unitSign = u > 0 ? 1 : -1;
        const long double du = u - static_cast<long double>(unitSign); // exact
        const std::int64_t tinyCentre = tinyIsFirst ? centre.x : centre.y;
        const std::int64_t unitCentre = tinyIsFirst ? centre.y : centre.x;

        const std::int64_t target = Coordinate();
        const auto targetDouble = static_cast<double>(target);
        const long double step = Pick(0, 1) == 0 ? 0.0L : (std::nextafter(targetDouble, HUGE_VAL) - targetDouble) / 2.0L;
        const long double eps = (Pick(0, 1) == 0 ? -1 : 1)
            * std::ldexp(std::uniform_real_distribution<long double>(0.5L, 1.0L)(m_rng),
                         Pick(0, 1) == 0 ? -Pick(16, 50) : -Pick(14, 75));
        const long double fraction = step + eps;
        const long double whole = Pick(-2, 2);
        long double want = (whole + fraction) / t;
        if (std::fabs(want) > 0x1p32L)
            want = fraction / t;
        const std::int64_t dTiny = Fit(want, tinyCentre);
        std::int64_t dUnit = unitSign * (target - base);
        // The coordinate is base + unitSign*dUnit + f: find f's integer and
        // how far its fraction is off, and take that off with j*du.
        const long double f = du * static_cast<long double>(dUnit) + t * static_cast<long double>(dTiny);
        const long double off = f - std::round(f - fraction) - fraction;
        if (du != 0 && std::fabs(off / du) < 0x1p24L)
            dUnit -= std::llround(off / du);
        dUnit = Fit(static_cast<long double>(dUnit), unitCentre);
        const auto at = [](std::int64_t c, std::int64_t d) { return static_cast<std::int32_t>(c + d); };
        return tinyIsFirst ? TPoint{at(centre.x, dTiny), at(centre.y, dUnit)}
                           : TPoint{at(centre.x, dUnit), at(centre.y, dTiny)};
    }

    // The offset nearest `want` (or -want, if only that fits) that keeps
    // centre + offset inside int32.
    static std::int64_t Fit(long double want, std::int64_t centre)
    {
        const auto lo = static_cast<long double>(std::int64_t{INT32_MIN} - centre);
        const auto hi = static_cast<long double>(std::int64_t{INT32_MAX} - centre);
        if ((want < lo || want > hi) && -want >= lo && -want <= hi)
            want = -want;
        return std::llround(std::clamp(want, lo, hi));
    }

    std::int32_t Coordinate()
    {
        const std::int32_t near = std::int32_t{1} << Pick(0, 12);
        switch (Pick(0, 4)) {
        case 0:
            return INT32_MAX - Pick(0, near);
        case 1:
            return INT32_MIN + Pick(0, near);
        case 2:
            return (Pick(0, 1) == 0 ? -1 : 1) * ((1 << 30) + Pick(-near, near));
        case 3:
            return Pick(-near, near);
        default:
            return Pick(INT32_MIN, INT32_MAX);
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

class FastRotation : public ::testing::TestWithParam<RotatorRow> {
protected:
    void SetUp() override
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
    }

    // Rotates the scenario's points in a chunk and counts the points that
    // differ from the plain loop, or a written slot past the count.
    void Compare(const Scenario& s)
    {
        constexpr TPoint sentinel{0x5EED, -0x5EED};
        const std::size_t guard = std::min<std::size_t>(16, chunk->pt.size() - s.points.size());
        std::copy(s.points.begin(), s.points.end(), chunk->pt.begin());
        std::fill_n(chunk->pt.begin() + static_cast<std::ptrdiff_t>(s.points.size()), guard, sentinel);
        chunk->nCount = static_cast<std::int32_t>(s.points.size());
        GetParam().rotate(*chunk, s.centre, s.angle);
        Points expected = s.points;
        RotateReference(expected, s.centre, s.angle);
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (chunk->pt[i] != expected[i] && mismatches++ < 5)
                ADD_FAILURE() << std::hexfloat << "angle " << s.angle << std::defaultfloat << " centre "
                              << ::testing::PrintToString(s.centre) << " point "
                              << ::testing::PrintToString(s.points[i]) << " of " << s.points.size()
                              << ": got " << ::testing::PrintToString(chunk->pt[i]) << ", defined "
                              << ::testing::PrintToString(expected[i]);
        for (std::size_t i = 0; i < guard; ++i)
            if (chunk->pt[s.points.size() + i] != sentinel && mismatches++ < 5)
                ADD_FAILURE() << "slot " << s.points.size() + i << " past the count of " << s.points.size()
                              << " was written";
    }

    std::unique_ptr<TGrapBasic::structPtChunk> chunk = std::make_unique<TGrapBasic::structPtChunk>();
    long long mismatches = 0;
};

TEST_P(FastRotation, IsBitIdenticalToThePlainLoop)
{
    ScenarioSource source(271828);
    for (int n = 0; n < kScenarios; ++n)
        Compare(source.Next());
    EXPECT_EQ(mismatches, 0);
}

TEST_P(FastRotation, IsBitIdenticalWhereTheProofsAreTight)
{
    // The example that a weakened second-tier tolerance gets wrong.
    Compare({0x1.921fb34442d18p+0, {2147483646, 1258}, {{2147483647, 2070}}});
    AimedSource source(314159);
    const std::vector<double> angles = AimedSource::Angles();
    const auto count = static_cast<int>(angles.size());
    const auto stride = static_cast<std::size_t>(std::max(1, count / ScaledCount(count)));
    for (std::size_t n = 0; n < angles.size(); n += stride) {
        Compare(source.Next(angles[n], static_cast<std::size_t>(source.Pick(1, 17))));
        Compare(source.Next(angles[n], static_cast<std::size_t>(source.Pick(18, 1024))));
        Compare(source.Next(angles[n], static_cast<std::size_t>(source.Pick(18, 1024))));
        if (n % 199 == 0)
            Compare(source.Next(angles[n], static_cast<std::size_t>(TGrapBasic::CHUNK_POINTS - source.Pick(0, 7))));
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

INSTANTIATE_TEST_SUITE_P(Kernels, FastRotation, ::testing::ValuesIn(kRotators), RowName{});

} // namespace
