/*
 * Tests the outline encoder, which renders a point list as CSV, JSON or SVG text. OutlineText
 * returns the whole text at once, while EncodeOutline hands the same text to a sink in blocks and
 * stops at the first block the sink refuses; the tests require the joined blocks to equal
 * OutlineText exactly. The JSON header names the flip and only those options that differ from the
 * classic ones, whereas the metrics record always names the classic switches unless the method is
 * direct. Number formatting, reading the angle back and finding a format by name or file extension
 * are tested here too.
 */
#include "EllipseTestSupport.h"
#include "OutlineEncoder.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// The 8 x 4 ellipse at step 2: ten points.
const Points kTen = {{7, 1}, {5, 0}, {4, 0}, {2, 0}, {0, 2}, {1, 3}, {3, 4}, {4, 4}, {6, 4}, {8, 2}};
// The fields are rect, step and angle in that order; flip and options are left out, so the JSON
// header keeps its classic form.
const OutlineInfo kInfo{{0, 0, 8, 4}, 2, 30};

TEST(OutlineText, Csv)
{
    // CSV puts an "x,y" header first, then one line per point in the given order, each ending in a
    // newline; an empty list gives only the header.
    EXPECT_EQ(OutlineText(OutlineFormat::Csv, kInfo, kTen),
              "x,y\n7,1\n5,0\n4,0\n2,0\n0,2\n1,3\n3,4\n4,4\n6,4\n8,2\n");
    EXPECT_EQ(OutlineText(OutlineFormat::Csv, kInfo, {}), "x,y\n");
}

TEST(OutlineText, Json)
{
    EXPECT_EQ(OutlineText(OutlineFormat::Json, kInfo, kTen),
              "{\"rect\":[0,0,8,4],\"step\":2,\"angle\":30,\"points\":[[7,1],[5,0],[4,0],[2,0],[0,2],[1,3],[3,4],"
              "[4,4],[6,4],[8,2]]}\n");
    // The int32 extremes and a fractional angle are written as given, and an empty point list
    // becomes an empty JSON array.
    EXPECT_EQ(OutlineText(OutlineFormat::Json, {{-5, 7, -2147483648, 2147483647}, 30, -12.25}, {}),
              "{\"rect\":[-5,7,-2147483648,2147483647],\"step\":30,\"angle\":-12.25,\"points\":[]}\n");
}

TEST(OutlineText, Svg)
{
    // The canvas stays 1024 x 768 whatever the rectangle is, and points are written unclipped even
    // when they fall far outside it; the polygon is shifted by half a unit in each direction.
    EXPECT_EQ(OutlineText(OutlineFormat::Svg, kInfo, Points{{7, 1}, {-5, 0}, {4, 2147483647}}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1024\" height=\"768\" viewBox=\"0 0 1024 768\">\n"
              "<rect width=\"1024\" height=\"768\" fill=\"white\"/>\n"
              "<polygon fill=\"none\" stroke=\"red\" stroke-width=\"4\" transform=\"translate(0.5 0.5)\" "
              "points=\"7,1 -5,0 4,2147483647\"/>\n"
              "</svg>\n");
}

// The JSON header records the flip and each option that is not the
// classic's, after the angle and in that order; a classic, unflipped outline
// keeps the header it always had.
struct JsonHeaderRow {
    const char* name;
    OutlineInfo info;
    const char* header; // the text before "points"

    friend void PrintTo(const JsonHeaderRow& row, std::ostream* os) { *os << row.name; }
};

class JsonHeader : public ::testing::TestWithParam<JsonHeaderRow> {};

TEST_P(JsonHeader, RecordsWhatShapedThePoints)
{
    const JsonHeaderRow& row = GetParam();
    // Every row shares the same one-point tail, so a mismatch can only come from the header.
    EXPECT_EQ(OutlineText(OutlineFormat::Json, row.info, Points{{1, 2}}),
              std::string(row.header) + "\"points\":[[1,2]]}\n");
}

// Options written out with their classic values must give the same header as options left out, so
// the encoder compares each value with the classic one rather than checking whether it was given.
INSTANTIATE_TEST_SUITE_P(
    FlipAndOptions, JsonHeader,
    ::testing::Values(
        JsonHeaderRow{"Classic", {{0, 0, 8, 4}, 2, 30}, "{\"rect\":[0,0,8,4],\"step\":2,\"angle\":30,"},
        JsonHeaderRow{"ClassicOptionsGivenOutright",
                      {{0, 0, 8, 4}, 2, 30, std::nullopt, {ERounding::Up, ERectAs::Dragged, EAxisPoints::Twice}},
                      "{\"rect\":[0,0,8,4],\"step\":2,\"angle\":30,"},
        JsonHeaderRow{"Flipped", {{0, 0, 8, 4}, 2, 30, 768}, "{\"rect\":[0,0,8,4],\"step\":2,\"angle\":30,\"flip\":768,"},
        JsonHeaderRow{"FlippedInTheTallestBitmap", {{0, 0, 8, 4}, 1, 0, 2147483647},
                      "{\"rect\":[0,0,8,4],\"step\":1,\"angle\":0,\"flip\":2147483647,"},
        JsonHeaderRow{"RoundingNearest", {{0, 0, 8, 4}, 1, 0, std::nullopt, {ERounding::Nearest}},
                      "{\"rect\":[0,0,8,4],\"step\":1,\"angle\":0,\"rounding\":\"nearest\","},
        JsonHeaderRow{"RectNormalised",
                      {{0, 0, 8, 4}, 1, 0, std::nullopt, {ERounding::Up, ERectAs::Normalised}},
                      "{\"rect\":[0,0,8,4],\"step\":1,\"angle\":0,\"rect_as\":\"normalised\","},
        JsonHeaderRow{"AxisPointsOnce",
                      {{0, 0, 8, 4}, 1, 0, std::nullopt, {ERounding::Up, ERectAs::Dragged, EAxisPoints::Once}},
                      "{\"rect\":[0,0,8,4],\"step\":1,\"angle\":0,\"axis_points\":\"once\","},
        JsonHeaderRow{"FlippedWithEveryOption",
                      {{8, 4, 0, 0}, 3, -1.5, 100, {ERounding::Nearest, ERectAs::Normalised, EAxisPoints::Once}},
                      "{\"rect\":[8,4,0,0],\"step\":3,\"angle\":-1.5,\"flip\":100,\"rounding\":\"nearest\","
                      "\"rect_as\":\"normalised\",\"axis_points\":\"once\","},
        JsonHeaderRow{"ClassicMethodGivenOutright",
                      {{0, 0, 8, 4}, 2, 30, std::nullopt,
                       {ERounding::Up, ERectAs::Dragged, EAxisPoints::Twice, EMethod::Classic}},
                      "{\"rect\":[0,0,8,4],\"step\":2,\"angle\":30,"},
        JsonHeaderRow{"Direct",
                      {{0, 0, 8, 4}, 2, 30, std::nullopt,
                       {ERounding::Up, ERectAs::Dragged, EAxisPoints::Twice, EMethod::Direct}},
                      "{\"rect\":[0,0,8,4],\"step\":2,\"angle\":30,\"method\":\"direct\","},
        // Switches of the classic turn left set in the window do not shape
        // a traced outline, so they are not named.
        JsonHeaderRow{"DirectWithClassicSwitchesLeftSet",
                      {{0, 0, 8, 4}, 2, 30, std::nullopt,
                       {ERounding::Nearest, ERectAs::Dragged, EAxisPoints::Once, EMethod::Direct}},
                      "{\"rect\":[0,0,8,4],\"step\":2,\"angle\":30,\"method\":\"direct\","},
        JsonHeaderRow{"DirectFlippedNormalised",
                      {{8, 4, 0, 0}, 3, -1.5, 100, {ERounding::Up, ERectAs::Normalised, EAxisPoints::Twice, EMethod::Direct}},
                      "{\"rect\":[8,4,0,0],\"step\":3,\"angle\":-1.5,\"flip\":100,\"rect_as\":\"normalised\","
                      "\"method\":\"direct\","}),
    RowName{});

TEST(OutlineMetricsText, NamesTheRequestAndEveryMeasure)
{
    TOutlineQuality quality;
    quality.points = 724;
    quality.maxAbs = 1.5;
    quality.meanAbs = 0.1;
    quality.rms = 0.25;
    quality.meanSigned = -0.125;
    quality.meanOffsetX = 1e-22;
    quality.meanOffsetY = -0.0;
    quality.breaks = 104;
    quality.largestJump = 2;
    quality.repeatedPixels = 32;
    quality.extraOccurrences = 33;
    quality.distinctPixels = 691;
    const OutlineInfo info{{100, 100, 400, 300}, 1, 30};
    // The measures come in a fixed order and are shared by all three records; a tiny value and a
    // negative zero keep their own text ("1e-22", "-0").
    const std::string measures = "\"count\":724,\"distinct\":691,\"max_abs\":1.5,\"mean_abs\":0.1,\"rms\":0.25,"
                                 "\"bias\":-0.125,\"mean_offset\":{\"x\":1e-22,\"y\":-0},"
                                 "\"breaks\":{\"count\":104,\"largest_jump\":2},"
                                 "\"repeats\":{\"pixels\":32,\"extra\":33}";
    // Unlike the outline header, the metrics record names rounding, rect_as and axis_points even
    // at their classic values; rounding_offset is added at the end only when one is passed.
    EXPECT_EQ(OutlineMetricsText(info, quality, TRoundingOffset{0.5, -0.25}),
              "{\"rect\":[100,100,400,300],\"step\":1,\"angle\":30,\"rounding\":\"up\",\"rect_as\":\"dragged\","
              "\"axis_points\":\"twice\","
                  + measures + ",\"rounding_offset\":{\"x\":0.5,\"y\":-0.25}}\n");
    const OutlineInfo optioned{{1, 2, 3, 4}, 5, -0.5, std::nullopt,
                               {ERounding::Nearest, ERectAs::Normalised, EAxisPoints::Once}};
    EXPECT_EQ(OutlineMetricsText(optioned, quality, std::nullopt),
              "{\"rect\":[1,2,3,4],\"step\":5,\"angle\":-0.5,\"rounding\":\"nearest\",\"rect_as\":\"normalised\","
              "\"axis_points\":\"once\","
                  + measures + "}\n");
    // The direct trace rounds no turned coordinate and keeps each axis pixel
    // once: its record names the rectangle and the method instead.
    const OutlineInfo direct{{1, 2, 3, 4}, 5, -0.5, std::nullopt,
                             {ERounding::Up, ERectAs::Normalised, EAxisPoints::Twice, EMethod::Direct}};
    // For the direct method, rounding and axis_points are dropped, but rect_as is kept and method
    // is added.
    EXPECT_EQ(OutlineMetricsText(direct, quality, std::nullopt),
              "{\"rect\":[1,2,3,4],\"step\":5,\"angle\":-0.5,\"rect_as\":\"normalised\",\"method\":\"direct\","
                  + measures + "}\n");
}

TEST(OutlineMetricsText, NumbersThatAreNotFiniteAreNull)
{
    // JSON has no NaN or infinity, so every non-finite value becomes null.
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(JsonNumber(-std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(JsonNumber(0.1), "0.1");
    // The largest double needs all 17 significant digits to read back as the same value.
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::max()), "1.7976931348623157e+308");
}

// The angle is written as the shortest text that reads back as the same
// double, whatever it is.
TEST(OutlineText, AngleReadsBackExactly)
{
    std::mt19937_64 random(7);
    std::vector<double> angles = {0.0, -0.0, 1.0, -45.0, 400.0, 0.1, 1e300, -4.9e-324,
                                  std::numeric_limits<double>::max(), std::numbers::pi};
    // Raw 64-bit patterns include subnormals, NaNs and infinities; the non-finite ones are skipped
    // below because JSON cannot hold them.
    for (int k = 0; k < 200; ++k)
        angles.push_back(std::bit_cast<double>(random()));
    for (const double angle : angles) {
        if (!std::isfinite(angle))
            continue;
        const std::string text = OutlineText(OutlineFormat::Json, {{}, 1, angle}, {});
        // The 8 skips the eight characters of "\"angle\":", so the slice holds only the number.
        const std::size_t start = text.find("\"angle\":") + 8;
        const std::size_t end = text.find(",\"points\"");
        double read = 0;
        const auto result = std::from_chars(text.data() + start, text.data() + end, read);
        EXPECT_EQ(result.ptr, text.data() + end) << text;
        // Comparing bits rather than values makes -0.0 and 0.0 count as different, so the sign of
        // zero must survive.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(angle)) << text;
    }
}

// Large outlines arrive in blocks of at most kOutlineBlockBytes that join
// into the same text, with every int32 written right.
TEST(EncodeOutline, BlocksJoinIntoTheText)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<std::int32_t> any(std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
    // 200000 random points make the text long enough to need more than two blocks.
    Points points(200000);
    for (TPoint& p : points)
        p = {any(random), any(random)};
    // INT32_MIN has the longest decimal form, 11 characters with its sign, so at least one point
    // tests the widest number.
    points[0] = {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
    for (const OutlineFormat format : OUTLINE_FORMATS) {
        std::string joined;
        std::size_t blocks = 0;
        // The sink returns true to ask for the next block.
        ASSERT_TRUE(EncodeOutline(format, kInfo, points, [&](std::string_view block) {
            EXPECT_LE(block.size(), kOutlineBlockBytes);
            EXPECT_FALSE(block.empty());
            joined.append(block);
            ++blocks;
            return true;
        }));
        EXPECT_GT(blocks, 2u);
        // A plain comparison is used so that a failure prints the abbreviated text instead of two
        // huge strings.
        EXPECT_TRUE(joined == OutlineText(format, kInfo, points)) << Abbreviated(joined);
    }
    // Read back, the CSV lines are the points.
    const std::string csv = OutlineText(OutlineFormat::Csv, kInfo, points);
    // The 4 skips the "x,y\n" header.
    const char* at = csv.data() + 4;
    const char* end = csv.data() + csv.size();
    Points read;
    while (at < end) {
        TPoint p;
        at = std::from_chars(at, end, p.x).ptr;
        // Each check reads the separator and then moves past it, so the next from_chars starts at
        // a digit or a minus sign.
        EXPECT_EQ(*at++, ',');
        at = std::from_chars(at, end, p.y).ptr;
        EXPECT_EQ(*at++, '\n');
        read.push_back(p);
    }
    EXPECT_EQ(read, points);
}

TEST(EncodeOutline, StopsWhenTheSinkFails)
{
    // 300000 identical points make sure the text spans more than two blocks.
    const Points points(300000, TPoint{-1000000, 1000000});
    for (const OutlineFormat format : OUTLINE_FORMATS) {
        int calls = 0;
        // The sink accepts the first block and refuses the second, so EncodeOutline must return
        // false after exactly two calls.
        EXPECT_FALSE(EncodeOutline(format, kInfo, points, [&calls](std::string_view) { return ++calls < 2; }));
        EXPECT_EQ(calls, 2) << "no block after the failed one";
        calls = 0;
        // Even an empty outline sends a block, its header; the sink refuses it on the first call,
        // which gives false after one call.
        EXPECT_FALSE(EncodeOutline(format, kInfo, {}, [&calls](std::string_view) { return ++calls > 5; }));
        EXPECT_EQ(calls, 1);
    }
}

// Format names match only in lower case, while file extensions match in any case. Only a final
// extension after the last slash counts, so a directory's extension or a trailing ".bak" gives no
// format.
TEST(OutlineFormatNames, ByNameAndByFileName)
{
    EXPECT_EQ(OutlineFormatFromName("csv"), OutlineFormat::Csv);
    EXPECT_EQ(OutlineFormatFromName("json"), OutlineFormat::Json);
    EXPECT_EQ(OutlineFormatFromName("svg"), OutlineFormat::Svg);
    EXPECT_EQ(OutlineFormatFromName("SVG"), std::nullopt);
    EXPECT_EQ(OutlineFormatFromName(""), std::nullopt);
    for (const OutlineFormat format : OUTLINE_FORMATS)
        EXPECT_EQ(OutlineFormatFromName(OutlineFormatName(format)), format);

    EXPECT_EQ(OutlineFormatFromFileName("points.csv"), OutlineFormat::Csv);
    EXPECT_EQ(OutlineFormatFromFileName("/home/a.b/Points.JSON"), OutlineFormat::Json);
    EXPECT_EQ(OutlineFormatFromFileName("outline.Svg"), OutlineFormat::Svg);
    EXPECT_EQ(OutlineFormatFromFileName("points"), std::nullopt);
    EXPECT_EQ(OutlineFormatFromFileName("points.txt"), std::nullopt);
    EXPECT_EQ(OutlineFormatFromFileName("folder.csv/points"), std::nullopt);
    EXPECT_EQ(OutlineFormatFromFileName("points.csv.bak"), std::nullopt);
}

} // namespace
