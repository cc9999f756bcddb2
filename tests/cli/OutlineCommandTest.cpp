// Runs the real ellipse-outline and compares what it writes with the
// library's own results for the same rectangle, step and angle, computed here
// as the window computes them.
#include "DecisionCsv.h"
#include "EllipseTestSupport.h"
#include "Grapellipse.h"
#include "OutlineOptions.h"
#include "OutlineQuality.h"
#include "ProcessRunner.h"
#include "TemporaryFolder.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The path of the built ellipse-outline program, fixed at build time by the ELLIPSE_OUTLINE_PATH
// macro; each test here runs that file as a separate process.
const std::string kProgram = ELLIPSE_OUTLINE_PATH;

// Runs the program with the arguments and returns its exit code and what it wrote to standard
// output and standard error. The options can redirect or close standard output, or start the
// program as another user.
ProcessResult RunCommand(const std::vector<std::string>& arguments, const ProcessOptions& options = {})
{
    return RunProcess(kProgram, arguments, options);
}


// Which export of TGrapEllipse LibraryOutline reads back: ExportDecimated, ExportAll or
// ExportFlipped.
enum class Kind { Decimated, All, Flipped };

// The window's computation: a fresh ellipse, built, turned unless the angle
// is 0, one export from phase 0.
Points LibraryOutline(const TRect& rect, std::int32_t step, double angle, Kind kind = Kind::Decimated,
                      std::int32_t height = 768)
{
    // The constructor's height is the bitmap height that ExportFlipped mirrors in: with 768, a
    // point's y becomes 767 − y, as the flip test checks.
    TGrapEllipse ellipse(height);
    // A rectangle the library refuses gives no points, so callers assert a non-empty result;
    // otherwise a refusal could pass as an empty match.
    if (!ellipse.BuildFromRect(rect))
        return {};
    // An angle of exactly 0 leaves the built outline as it is, and Rotate is not called.
    if (angle != 0)
        ellipse.Rotate(CentreOf(rect), angle);
    // All ignores the step, while Flipped and Decimated thin by it.
    switch (kind) {
    case Kind::All:
        ellipse.ExportAll();
        return Exported(ellipse.ptAll, ellipse.nAll);
    case Kind::Flipped:
        ellipse.ExportFlipped(step);
        return Exported(ellipse.ptFlipped, ellipse.nFlipped);
    case Kind::Decimated:
        // Decimated leaves the switch so that it shares the export written after it.
        break;
    }
    ellipse.ExportDecimated(step);
    return Exported(ellipse.ptDecimated, ellipse.nDecimated);
}

// Formats the rectangle as --rect expects it: {300, 200, 501, 301} becomes "300,200,501,301", and
// negative values keep their minus sign.
std::string RectArgument(const TRect& r)
{
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + ","
        + std::to_string(r.Bottom);
}

bool ReadInt(std::string_view text, std::int32_t& value)
{
    // from_chars takes an optional minus but no plus or spaces, fails on overflow and stops at the
    // first non-digit. The second condition requires the whole text to be used, so "12x" gives
    // false.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && ptr == text.data() + text.size();
}

// Reads "x,y" lines after the header; fails the test on anything else.
Points ParseCsv(const std::string& text)
{
    Points points;
    std::istringstream lines(text);
    std::string line;
    // The first line must be exactly "x,y". A missing header only fails this expectation, and
    // reading goes on.
    EXPECT_TRUE(std::getline(lines, line) && line == "x,y") << "header";
    while (std::getline(lines, line)) {
        // Only the first comma splits the line, so "1,2,3" leaves "2,3" for y, which ReadInt
        // rejects.
        const std::size_t comma = line.find(',');
        TPoint p;
        const bool ok = comma != std::string::npos && ReadInt(std::string_view(line).substr(0, comma), p.x)
            && ReadInt(std::string_view(line).substr(comma + 1), p.y);
        EXPECT_TRUE(ok) << "line " << line;
        // Reading stops at the first bad line, so garbled output reports one failure, and the
        // points read so far are returned.
        if (!ok)
            return points;
        points.push_back(p);
    }
    // The output must end with a newline. An empty text passes here, but it has already failed the
    // header check.
    EXPECT_TRUE(text.empty() || text.back() == '\n');
    return points;
}

// Reads the JSON "points" array of [x, y] pairs; a pair of another size fails, and a missing
// member reads as 0 through toInt.
Points JsonPoints(const QJsonArray& array)
{
    Points points;
    for (const QJsonValue& value : array) {
        const QJsonArray pair = value.toArray();
        EXPECT_EQ(pair.size(), 2);
        points.push_back({pair.at(0).toInt(), pair.at(1).toInt()});
    }
    return points;
}

// Attribute values are kept as text and compared as text, so "4.0" would not equal "4".
struct Svg {
    QString width, height, background, fill, stroke, strokeWidth;
    Points points;
};

// Reads the root's size, the rect's fill as the background, and the polygon's colours and
// vertices.
Svg ParseSvg(const std::string& text)
{
    Svg svg;
    QXmlStreamReader xml(QByteArray::fromStdString(text));
    // readNextStartElement moves to the next start element at the current depth. On the svg
    // element, continue steps into its children; every other element is passed over whole by
    // skipCurrentElement, so the loop stays among the svg's children.
    while (xml.readNextStartElement()) {
        const auto attributes = xml.attributes();
        if (xml.name() == u"svg") {
            svg.width = attributes.value("width").toString();
            svg.height = attributes.value("height").toString();
            continue; // into the children
        }
        if (xml.name() == u"rect") {
            svg.background = attributes.value("fill").toString();
        } else if (xml.name() == u"polygon") {
            svg.fill = attributes.value("fill").toString();
            svg.stroke = attributes.value("stroke").toString();
            svg.strokeWidth = attributes.value("stroke-width").toString();
            // The points attribute is "x,y x,y ...", and SkipEmptyParts tolerates repeated or
            // trailing spaces.
            const QStringList vertices = attributes.value("points").toString().split(' ', Qt::SkipEmptyParts);
            for (const QString& vertex : vertices) {
                const QStringList xy = vertex.split(',');
                EXPECT_EQ(xy.size(), 2);
                // value() gives an empty string past the end, so a vertex without a comma reads y
                // as 0, after the size check above has failed.
                svg.points.push_back({xy.value(0).toInt(), xy.value(1).toInt()});
            }
        }
        xml.skipCurrentElement();
    }
    // A malformed document fails here even if some elements were read.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return svg;
}

// ---- every drag direction x step x angle, against the library -------------

struct Direction {
    const char* name;
    // The rectangle as L, T, R, B, in the order of the drag.
    TRect rect;

    friend void PrintTo(const Direction& direction, std::ostream* os) { *os << direction.name; }
};

// A 201 x 101 rectangle (odd, so that a negative width or height rounds its
// half toward minus infinity) dragged from each corner.
const Direction kDirections[] = {
    {"DownRight", {300, 200, 501, 301}},
    {"DownLeft", {501, 200, 300, 301}},
    {"UpRight", {300, 301, 501, 200}},
    {"UpLeft", {501, 301, 300, 200}},
};

using TableRow = std::tuple<Direction, int, int>;

// Parameterised over drag direction, step and whole angle.
class CommandTable : public ::testing::TestWithParam<TableRow> {};

TEST_P(CommandTable, WritesTheWindowsPoints)
{
    const auto& [direction, step, angle] = GetParam();
    // The angle is whole degrees, written by std::to_string.
    const ProcessResult result = RunCommand({"--rect", RectArgument(direction.rect), "--step", std::to_string(step),
                                      "--angle", std::to_string(angle)});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The expected points are the library's, at the angle TrackBarAngle gives for the same whole
    // degrees.
    const Points expected = LibraryOutline(direction.rect, step, TrackBarAngle(angle));
    ASSERT_FALSE(expected.empty());
    // The output must match point for point and in order, not only as a set.
    EXPECT_EQ(ParseCsv(result.out), expected);
}

// Test names may hold only letters, digits and underscores, so a negative angle is spelled out:
// DownLeft, step 3 and angle −45 give "DraggedDownLeftStep3AngleMinus45".
std::string TableRowName(const ::testing::TestParamInfo<TableRow>& info)
{
    const auto& [direction, step, angle] = info.param;
    return std::string("Dragged") + direction.name + "Step" + std::to_string(step) + "Angle"
        + (angle < 0 ? "Minus" + std::to_string(-angle) : std::to_string(angle));
}

// 4 directions × 4 steps × 7 angles make 112 cases; 400 degrees goes past a full turn.
INSTANTIATE_TEST_SUITE_P(DirectionsStepsAngles, CommandTable,
                         ::testing::Combine(::testing::ValuesIn(kDirections), ::testing::Values(1, 2, 3, 30),
                                            ::testing::Values(0, 1, 90, 179, 180, -45, 400)),
                         TableRowName);

// Seeded random rectangles, steps and angles, fractional ones included.
TEST(CommandProperties, RandomRequestsMatchTheLibrary)
{
    // A fixed seed draws the same 25 requests on every run, so a failure can be repeated.
    std::mt19937 random(20261213);
    // Each corner is drawn on its own, so every drag direction and both odd and even sizes occur.
    std::uniform_int_distribution<std::int32_t> corner(-3000, 3000);
    std::uniform_int_distribution<std::int32_t> step(1, 40);
    std::uniform_real_distribution<double> degrees(-720, 720);
    for (int k = 0; k < 25; ++k) {
        const TRect rect{corner(random), corner(random), corner(random), corner(random)};
        const std::int32_t n = step(random);
        // Even rounds use whole degrees, odd rounds keep the fraction.
        const double deg = k % 2 == 0 ? std::round(degrees(random)) : degrees(random);
        char degText[64];
        // to_chars without a precision writes the shortest text that reads back as the same
        // double, so the command parses exactly deg.
        const auto end = std::to_chars(degText, degText + sizeof degText, deg).ptr;
        const ProcessResult result =
            RunCommand({"--rect", RectArgument(rect), "--step", std::to_string(n), "--angle", {degText, end}});
        // SCOPED_TRACE adds the request to every failure reported in this round.
        SCOPED_TRACE(RectArgument(rect) + " step " + std::to_string(n) + " angle " + std::string(degText, end));
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // The radians are −deg × π / 180, formed in long double and rounded once to double, the
        // same formula LibraryBuild uses.
        const double angle = static_cast<double>(static_cast<long double>(-deg) * std::numbers::pi * (1.0L / 180));
        EXPECT_EQ(ParseCsv(result.out), LibraryOutline(rect, n, angle));
    }
}

// A 312 × 658 rectangle, large enough that every export has many points.
const TRect kRect{100, 150, 412, 808};

TEST(CommandExports, AllIsEveryRasterizedPoint)
{
    // --all writes every rasterised point; the step of 1 passed below plays no part with
    // Kind::All.
    const ProcessResult result = RunCommand({"--rect", RectArgument(kRect), "--all", "--angle", "30"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ParseCsv(result.out), LibraryOutline(kRect, 1, TrackBarAngle(30), Kind::All));
}

TEST(CommandExports, FlipUsesTheBitmapHeight)
{
    // Both an unthinned run and a step of 3.
    for (const int step : {1, 3}) {
        const ProcessResult result =
            RunCommand({"--rect", RectArgument(kRect), "--flip", "768", "--step", std::to_string(step), "--angle",
                        "45"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const Points flipped = LibraryOutline(kRect, step, TrackBarAngle(45), Kind::Flipped, 768);
        EXPECT_EQ(ParseCsv(result.out), flipped);
        const Points plain = LibraryOutline(kRect, step, TrackBarAngle(45));
        ASSERT_EQ(flipped.size(), plain.size());
        // With height 768 a flipped y is 767 − y. The equal counts checked above let the two first
        // points be compared.
        EXPECT_EQ(flipped.front().y, 767 - plain.front().y);
    }
}

TEST(CommandFormats, JsonCarriesTheRequestAndThePoints)
{
    const ProcessResult result =
        RunCommand({"--rect", RectArgument(kRect), "--step", "3", "--angle", "-12.5", "--format", "json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(result.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject object = document.object();
    // QJsonObject::keys is sorted, so this is the exact set of members and no more.
    EXPECT_EQ(object.keys(), (QStringList{"angle", "points", "rect", "step"}));
    EXPECT_EQ(object["rect"].toArray(), (QJsonArray{100, 150, 412, 808}));
    EXPECT_EQ(object["step"].toInt(), 3);
    // −12.5 is exact in binary, so == is a fair comparison.
    EXPECT_EQ(object["angle"].toDouble(), -12.5);
    // The request's −12.5 negated, times π / 180 in long double, the same formula as the other
    // radians here.
    const double angle = static_cast<double>(12.5L * std::numbers::pi * (1.0L / 180));
    EXPECT_EQ(JsonPoints(object["points"].toArray()), LibraryOutline(kRect, 3, angle));
    // The document is one line: its only newline is its last character.
    EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << "one line";
}

TEST(CommandFormats, SvgIsTheRedOutlineOnTheWhiteCanvas)
{
    const ProcessResult result =
        RunCommand({"--rect", RectArgument(kRect), "--step", "2", "--angle", "90", "--format", "svg"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Svg svg = ParseSvg(result.out);
    // The canvas is 1024 × 768 whatever the rectangle, with a white rect behind a red, unfilled
    // polygon of stroke width 4.
    EXPECT_EQ(svg.width, "1024");
    EXPECT_EQ(svg.height, "768");
    EXPECT_EQ(svg.background, "white");
    EXPECT_EQ(svg.fill, "none");
    EXPECT_EQ(svg.stroke, "red");
    EXPECT_EQ(svg.strokeWidth, "4");
    EXPECT_EQ(svg.points, LibraryOutline(kRect, 2, TrackBarAngle(90)));
}

TEST(CommandFormats, CsvIsTheDefault)
{
    const ProcessResult plain = RunCommand({"--rect", "0,0,8,4"});
    // "--name=value" reads as "--name value", and csv named outright writes the same bytes as the
    // default.
    const ProcessResult csv = RunCommand({"--format=csv", "--rect=0,0,8,4"});
    EXPECT_EQ(plain.out, csv.out);
    // The whole output for radii 4 and 2 centred at 4,2, at step 1: 20 points running from 8,2
    // back to 8,2. Each of the four axis pixels 8,2, 4,0, 0,2 and 4,4 appears twice.
    EXPECT_EQ(plain.out, "x,y\n8,2\n7,1\n6,0\n5,0\n4,0\n4,0\n3,0\n2,0\n1,1\n0,2\n0,2\n1,3\n2,4\n3,4\n4,4\n4,4\n"
                         "5,4\n6,4\n7,3\n8,2\n");
}

// ---- the decision table (--steps) ------------------------------------------

// The library's record of a fresh build with recording on, as CSV.
std::string LibrarySteps(const TRect& rect)
{
    // Recording must be on before BuildFromRect, since the build is what records.
    TGrapEllipse ellipse(768);
    ellipse.SetRecordDecisions(true);
    EXPECT_TRUE(ellipse.BuildFromRect(rect));
    std::ostringstream csv;
    // The library's own CSV writer, whose text the command's --steps output must equal byte for
    // byte.
    EXPECT_TRUE(WriteDecisionsCsv(ellipse.Decisions(), csv));
    return csv.str();
}

TEST(CommandSteps, TheTextbookTableOfRadii8And6)
{
    const ProcessResult result = RunCommand({"--rect", "0,0,16,12", "--steps"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // With radii 8 and 6, the first p is 6² − 8² × 6 + 8² / 4 = 36 − 384 + 16 = −332. Each E move
    // adds 2 × 36 × x + 36 with the new x: −332 + 72 + 36 = −224, then −224 + 144 + 36 = −44.
    // Region 2 begins at k 7 and ends on 8,0 after the S moves.
    EXPECT_EQ(result.out, "k,region,x,y,p,move\n"
                          "0,1,0,6,-332,E\n1,1,1,6,-224,E\n2,1,2,6,-44,E\n3,1,3,6,208,SE\n4,1,4,5,-108,E\n"
                          "5,1,5,5,288,SE\n6,1,6,4,244,SE\n7,2,7,3,-23,SE\n8,2,8,2,361,S\n9,2,8,1,297,S\n"
                          "10,2,8,0,361,S\n");
}

struct StepsRow {
    const char* name;
    TRect rect;

    friend void PrintTo(const StepsRow& row, std::ostream* os) { *os << row.name; }
};

class CommandStepsTable : public ::testing::TestWithParam<StepsRow> {};

// For each rectangle the command's table must be the library's record, byte for byte.
TEST_P(CommandStepsTable, IsTheLibrarysRecord)
{
    const StepsRow& row = GetParam();
    const ProcessResult result = RunCommand({"--rect", RectArgument(row.rect), "--steps"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, LibrarySteps(row.rect));
}

// The radii are those BuildFromRect forms: |w >> 1| and |h >> 1|, so an odd
// drag to the left or upward has the larger radius.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, CommandStepsTable,
    ::testing::Values(StepsRow{"Flat8x4", {0, 0, 8, 4}}, StepsRow{"Tall6x18", {0, 0, 6, 18}},
                      StepsRow{"ZeroDecision6x4", {0, 0, 6, 4}}, StepsRow{"QuarterStart12x10", {0, 0, 12, 10}},
                      StepsRow{"DraggedUpward", {0, 12, 16, 0}}, StepsRow{"OddDraggedLeftAndUpward", {301, 201, 100, 100}},
                      StepsRow{"NoHorizontalRadius", {0, 0, 1, 10}}, StepsRow{"Large", {-900, -700, 900, 700}}),
    RowName{});

// Twenty rectangles with every coordinate within ±300, from a fixed seed.
TEST(CommandSteps, RandomRectanglesMatchTheLibrary)
{
    std::mt19937 random(1313);
    std::uniform_int_distribution<std::int32_t> coordinate(-300, 300);
    for (int i = 0; i < 20; ++i) {
        TRect rect{coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
        // The command refuses a rectangle with no width or no height, so such draws are skipped
        // rather than compared.
        if (WidthOf(rect) == 0 || HeightOf(rect) == 0)
            continue;
        // The --rect=value form, given after --steps: the order does not matter.
        const ProcessResult result = RunCommand({"--steps", "--rect=" + RectArgument(rect)});
        ASSERT_EQ(result.exitCode, 0) << RectArgument(rect) << ": " << result.err;
        EXPECT_EQ(result.out, LibrarySteps(rect)) << RectArgument(rect);
    }
}

// csv is the one format --steps accepts.
TEST(CommandSteps, CsvFormatIsAllowed)
{
    EXPECT_EQ(RunCommand({"--rect", "0,0,16,12", "--steps", "--format", "csv"}).out, LibrarySteps({0, 0, 16, 12}));
}

// ---- usage errors and refusals ---------------------------------------------

struct ErrorRow {
    const char* name;
    std::vector<std::string> arguments;
    // 2 for a usage error; 1 for a request that was read but then refused.
    int exitCode;
    const char* message; // the whole line after "ellipse-outline: "

    friend void PrintTo(const ErrorRow& row, std::ostream* os) { *os << row.name; }
};

class CommandErrors : public ::testing::TestWithParam<ErrorRow> {};

TEST_P(CommandErrors, OneLineOnStandardErrorAndNothingOnStandardOutput)
{
    const ErrorRow& row = GetParam();
    const ProcessResult result = RunCommand(row.arguments);
    EXPECT_EQ(result.exitCode, row.exitCode);
    EXPECT_EQ(result.out, "");
    // The message must be the whole of standard error: the program's name, the line, and one
    // newline.
    EXPECT_EQ(result.err, std::string("ellipse-outline: ") + row.message + "\n");
}

// Usage errors exit with 2, and rectangles refused after reading exit with 1. A radius is half the
// size, shifted right: 2097154 wide gives 1048577, above the cap of 1048576, while a height of
// −2097155 shifts to −1048578, so its radius is 1048578. --steps refuses --angle even when it is
// given as 0, and a newline in a value shows as \x0a.
INSTANTIATE_TEST_SUITE_P(
    UsageAndRefusals, CommandErrors,
    ::testing::Values(
        ErrorRow{"NoArguments", {}, 2, "missing --rect L,T,R,B (see --help)"},
        ErrorRow{"MissingRect", {"--step", "2"}, 2, "missing --rect L,T,R,B (see --help)"},
        ErrorRow{"UnknownOption", {"--rect", "0,0,8,4", "--colour", "red"}, 2,
                 "unknown option '--colour' (see --help)"},
        ErrorRow{"UnknownShortOption", {"-x"}, 2, "unknown option '-x' (see --help)"},
        ErrorRow{"UnknownShortOptions", {"-xvf"}, 2, "unknown option '-xvf' (see --help)"},
        ErrorRow{"UnknownOptionWithAValue", {"--colour=red"}, 2, "unknown option '--colour' (see --help)"},
        ErrorRow{"StrayArgument", {"--rect", "0,0,8,4", "out.csv"}, 2, "unexpected argument 'out.csv' (see --help)"},
        ErrorRow{"ValueMissingAtTheEnd", {"--rect"}, 2, "option --rect needs a value: L,T,R,B"},
        ErrorRow{"ValueForAFlag", {"--rect", "0,0,8,4", "--all=yes"}, 2, "option --all takes no value"},
        ErrorRow{"RectWithThreeNumbers", {"--rect", "0,0,8"}, 2,
                 "invalid --rect '0,0,8': expected four whole numbers L,T,R,B"},
        ErrorRow{"RectWithFiveNumbers", {"--rect", "0,0,8,4,1"}, 2,
                 "invalid --rect '0,0,8,4,1': expected four whole numbers L,T,R,B"},
        ErrorRow{"RectWithAFraction", {"--rect", "0,0,8.5,4"}, 2,
                 "invalid --rect '0,0,8.5,4': expected four whole numbers L,T,R,B"},
        ErrorRow{"RectWithSpaces", {"--rect", "0, 0, 8, 4"}, 2,
                 "invalid --rect '0, 0, 8, 4': expected four whole numbers L,T,R,B"},
        ErrorRow{"RectPastInt32", {"--rect", "0,0,2147483648,4"}, 2,
                 "--rect '0,0,2147483648,4' is out of range: each of L,T,R,B must lie within "
                 "-2147483648..2147483647"},
        ErrorRow{"StepZero", {"--rect", "0,0,8,4", "--step", "0"}, 2, "--step must be 1 or more, not 0"},
        ErrorRow{"StepNegative", {"--rect", "0,0,8,4", "--step", "-3"}, 2, "--step must be 1 or more, not -3"},
        ErrorRow{"StepNotANumber", {"--rect", "0,0,8,4", "--step", "2x"}, 2,
                 "invalid --step '2x': expected a whole number"},
        ErrorRow{"StepPastInt32", {"--rect", "0,0,8,4", "--step", "99999999999"}, 2,
                 "--step '99999999999' is out of range: expected 1 to 2147483647"},
        ErrorRow{"AngleNotANumber", {"--rect", "0,0,8,4", "--angle", "ten"}, 2,
                 "invalid --angle 'ten': expected a finite number of degrees"},
        ErrorRow{"AngleInfinite", {"--rect", "0,0,8,4", "--angle", "inf"}, 2,
                 "invalid --angle 'inf': expected a finite number of degrees"},
        ErrorRow{"AngleNaN", {"--rect", "0,0,8,4", "--angle", "nan"}, 2,
                 "invalid --angle 'nan': expected a finite number of degrees"},
        ErrorRow{"AnglePastDouble", {"--rect", "0,0,8,4", "--angle", "1e400"}, 2,
                 "--angle '1e400' is out of range: it must fit a double"},
        ErrorRow{"FlipZero", {"--rect", "0,0,8,4", "--flip", "0"}, 2, "--flip must be 1 or more, not 0"},
        ErrorRow{"UnknownFormat", {"--rect", "0,0,8,4", "--format", "CSV"}, 2,
                 "unknown --format 'CSV': expected csv, json or svg"},
        ErrorRow{"EmptyFileName", {"--rect", "0,0,8,4", "-o", ""}, 2, "option -o needs a file name"},
        ErrorRow{"AllAndFlip", {"--rect", "0,0,8,4", "--all", "--flip", "768"}, 2,
                 "--all and --flip cannot be combined"},
        ErrorRow{"AllAndStep", {"--rect", "0,0,8,4", "--all", "--step", "2"}, 2,
                 "--all writes every point and cannot be combined with --step"},
        ErrorRow{"ControlCharactersShownEscaped", {"--rect", "0,0\n,8,4"}, 2,
                 "invalid --rect '0,0\\x0a,8,4': expected four whole numbers L,T,R,B"},
        ErrorRow{"StepsAndAngle", {"--rect", "0,0,16,12", "--steps", "--angle", "30"}, 2,
                 "--steps writes the decision table and cannot be combined with --angle"},
        ErrorRow{"StepsAndAZeroAngle", {"--rect", "0,0,16,12", "--angle=0", "--steps"}, 2,
                 "--steps writes the decision table and cannot be combined with --angle"},
        ErrorRow{"StepsAndStep", {"--steps", "--rect", "0,0,16,12", "--step", "2"}, 2,
                 "--steps writes the decision table and cannot be combined with --step"},
        ErrorRow{"StepsAndAll", {"--rect", "0,0,16,12", "--steps", "--all"}, 2,
                 "--steps writes the decision table and cannot be combined with --all"},
        ErrorRow{"StepsAndFlip", {"--rect", "0,0,16,12", "--steps", "--flip", "768"}, 2,
                 "--steps writes the decision table and cannot be combined with --flip"},
        ErrorRow{"StepsAsJson", {"--rect", "0,0,16,12", "--steps", "--format", "json"}, 2,
                 "--steps writes CSV only and cannot be combined with --format json"},
        ErrorRow{"StepsWithAValue", {"--rect", "0,0,16,12", "--steps=3"}, 2, "option --steps takes no value"},
        ErrorRow{"StepsWithoutRect", {"--steps"}, 2, "missing --rect L,T,R,B (see --help)"},
        ErrorRow{"StepsOfNoWidth", {"--rect", "10,10,10,50", "--steps"}, 1,
                 "rectangle 10,10,10,50 has no width: it has no outline"},
        ErrorRow{"StepsAboveTheCap", {"--steps", "--rect", "0,0,2097154,10"}, 1,
                 "rectangle 0,0,2097154,10 is refused: its horizontal radius 1048577 is above 1048576"},
        ErrorRow{"NoWidth", {"--rect", "10,10,10,50"}, 1, "rectangle 10,10,10,50 has no width: it has no outline"},
        ErrorRow{"NoHeight", {"--rect", "10,50,90,50"}, 1, "rectangle 10,50,90,50 has no height: it has no outline"},
        ErrorRow{"RadiusAboveTheCap", {"--rect", "0,0,2097154,10"}, 1,
                 "rectangle 0,0,2097154,10 is refused: its horizontal radius 1048577 is above 1048576"},
        ErrorRow{"UpwardRadiusAboveTheCap", {"--rect", "0,0,10,-2097155"}, 1,
                 "rectangle 0,0,10,-2097155 is refused: its vertical radius 1048578 is above 1048576"},
        ErrorRow{"OutlinePastInt32", {"--rect", "-2147483643,0,-2147483648,10"}, 1,
                 "rectangle -2147483643,0,-2147483648,10 is refused: its outline would leave the 32-bit "
                 "coordinate range"}),
    RowName{});

// ---- outlines at the ends of the 32-bit range -------------------------------

// A rectangle and a turn. A row that is written reaches the int32 range's
// end (`edge`: 'R', 'L', 'B' or 'T') exactly once turned; the refused row
// beside it would pass it by one pixel, and the command refuses it instead
// of clamping its points to the range.
struct EdgeRow {
    const char* name;
    TRect rect;
    // The angle as given to the command, which a refusal message repeats as written.
    const char* degrees;
    // Whether the command writes the outline or refuses it.
    bool written;
    // Which end of the int32 range the outline reaches.
    char edge;

    friend void PrintTo(const EdgeRow& row, std::ostream* os) { *os << row.name; }
};

// Each case gets its own temporary folder for the run with -o.
class CommandAtTheEdge : public ::testing::TestWithParam<EdgeRow> {
protected:
    TemporaryFolder folder;
};

TEST_P(CommandAtTheEdge, WritesOnlyOutlinesThatStayInside)
{
    const EdgeRow& row = GetParam();
    // --all, so every rasterised point, the extreme one included, is written.
    const std::vector<std::string> request = {"--rect", RectArgument(row.rect), "--angle", row.degrees, "--all"};
    const ProcessResult result = RunCommand(request);
    const fs::path file = folder.Path() / "outline.csv";
    std::vector<std::string> toFile = request;
    toFile.insert(toFile.end(), {"-o", file.string()});
    // The same request with -o, so both refusal and output are checked in both forms.
    const ProcessResult written = RunCommand(toFile);
    if (!row.written) {
        const std::string message = "ellipse-outline: rectangle " + RectArgument(row.rect) + " turned by "
            + row.degrees + " degrees is refused: its outline would leave the 32-bit coordinate range\n";
        // Both runs must refuse with the same single line and write nothing to standard output.
        for (const ProcessResult& refused : {result, written}) {
            EXPECT_EQ(refused.exitCode, 1);
            EXPECT_EQ(refused.out, "");
            EXPECT_EQ(refused.err, message);
        }
        // A refused request creates no file, not even an empty one.
        EXPECT_TRUE(fs::is_empty(folder.Path())) << "no file written";
        return;
    }
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const Points points = ParseCsv(result.out);
    double degrees = 0;
    // Reads the row's degrees back as a double; the texts are plain numbers, so the result goes
    // unchecked.
    std::from_chars(row.degrees, row.degrees + std::char_traits<char>::length(row.degrees), degrees);
    EXPECT_EQ(points, LibraryOutline(row.rect, 1, RotationAngle(degrees), Kind::All));
    // Rows 'R' and 'L' reach their end in x, rows 'B' and 'T' in y.
    const auto coordinate = [&row](const TPoint& p) { return row.edge == 'R' || row.edge == 'L' ? p.x : p.y; };
    const auto [least, most] = std::minmax_element(points.begin(), points.end(), [&](const TPoint& a, const TPoint& b) {
        return coordinate(a) < coordinate(b);
    });
    ASSERT_FALSE(points.empty());
    // The outline written must touch the int32 end exactly, so the refused row beside it is the
    // first that would go past.
    if (row.edge == 'R' || row.edge == 'B')
        EXPECT_EQ(coordinate(*most), std::numeric_limits<std::int32_t>::max());
    else
        EXPECT_EQ(coordinate(*least), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(written.exitCode, 0) << written.err;
    // The file holds exactly what standard output held.
    EXPECT_EQ(ReadFile(file), result.out);
}

// Turn90ReachesTheRightEnd is 1001 × 2001, with radii 500 and 1000, centred at x 2147482147 + 500
// = 2147482647. Turned upright it reaches 1000 across, to 2147483647, the int32 maximum; the row
// one pixel to the right would reach 2147483648. Turn180AtTheRightEnd keeps its radius of 1000
// across: 2147482647 + 1000 again.
INSTANTIATE_TEST_SUITE_P(
    EdgesAndQuarterTurns, CommandAtTheEdge,
    ::testing::Values(
        // The rectangle of the report: radii 500 and 1048576 at the right
        // end, turned upright.
        EdgeRow{"TallOutlineTurnedUprightAtTheRightEnd", {2147482647, 0, 2147483647, 2097152}, "90", false, 'R'},
        EdgeRow{"Turn90ReachesTheRightEnd", {2147482147, 0, 2147483148, 2001}, "90", true, 'R'},
        EdgeRow{"Turn90OnePixelPastTheRightEnd", {2147482148, 0, 2147483149, 2001}, "90", false, 'R'},
        EdgeRow{"Turn90ReachesTheLeftEnd", {-2147483148, 0, -2147482147, 2001}, "90", true, 'L'},
        EdgeRow{"Turn90OnePixelPastTheLeftEnd", {-2147483149, 0, -2147482148, 2001}, "90", false, 'L'},
        EdgeRow{"Turn90ReachesTheBottomEnd", {0, 2147482147, 2001, 2147483148}, "90", true, 'B'},
        EdgeRow{"Turn90OnePixelPastTheBottomEnd", {0, 2147482148, 2001, 2147483149}, "90", false, 'B'},
        EdgeRow{"Turn90ReachesTheTopEnd", {0, -2147483148, 2001, -2147482147}, "90", true, 'T'},
        EdgeRow{"Turn90OnePixelPastTheTopEnd", {0, -2147483149, 2001, -2147482148}, "90", false, 'T'},
        EdgeRow{"Turn270ReachesTheRightEnd", {2147482147, 0, 2147483148, 2001}, "270", true, 'R'},
        EdgeRow{"Turn270OnePixelPastTheRightEnd", {2147482148, 0, 2147483149, 2001}, "270", false, 'R'},
        EdgeRow{"TurnMinus90ReachesTheBottomEnd", {0, 2147482147, 2001, 2147483148}, "-90", true, 'B'},
        EdgeRow{"TurnMinus90OnePixelPastTheBottomEnd", {0, 2147482148, 2001, 2147483149}, "-90", false, 'B'},
        EdgeRow{"Turn450OnePixelPastTheLeftEnd", {-2147483149, 0, -2147482148, 2001}, "450", false, 'L'},
        EdgeRow{"Turn180AtTheRightEnd", {2147481647, 0, 2147483647, 2000}, "180", true, 'R'},
        EdgeRow{"Turn180AtTheTopEnd", {0, -2147483648, 2000, -2147481648}, "180", true, 'T'},
        EdgeRow{"Turn360AtTheLeftEnd", {-2147483648, 0, -2147481648, 2000}, "360", true, 'L'},
        EdgeRow{"Turn45ReachesTheRightEnd", {2147482029, 0, 2147483029, 3000}, "45", true, 'R'},
        EdgeRow{"Turn45OnePixelPastTheRightEnd", {2147482030, 0, 2147483030, 3000}, "45", false, 'R'},
        EdgeRow{"TurnMinus30OnePixelPastTheTopEnd", {0, -2147483283, 3000, -2147482283}, "-30", false, 'T'}),
    RowName{});

// --flip HEIGHT makes y HEIGHT - 1 - y, which passes the int32 maximum for
// points far enough above 0: such an outline is refused, not clamped.
struct FlipEdgeRow {
    const char* name;
    TRect rect;
    const char* degrees;
    // The bitmap height given to --flip, as text.
    const char* height;
    // The step, as text; every row uses 1.
    const char* step;
    bool written;

    friend void PrintTo(const FlipEdgeRow& row, std::ostream* os) { *os << row.name; }
};

class CommandFlipAtTheEdge : public ::testing::TestWithParam<FlipEdgeRow> {};

TEST_P(CommandFlipAtTheEdge, WritesOnlyOutlinesThatStayInside)
{
    const FlipEdgeRow& row = GetParam();
    const ProcessResult result = RunCommand(
        {"--rect", RectArgument(row.rect), "--angle", row.degrees, "--flip", row.height, "--step", row.step});
    if (!row.written) {
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        // This refusal names the bitmap height rather than the angle.
        EXPECT_EQ(result.err, "ellipse-outline: rectangle " + RectArgument(row.rect) + " flipped in a bitmap "
                                  + row.height
                                  + " pixels high is refused: its outline would leave the 32-bit coordinate range\n");
        return;
    }
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::int32_t height = 0;
    std::int32_t step = 0;
    // Both texts are whole numbers, so a failure here is a fault in the row itself.
    ASSERT_TRUE(ReadInt(row.height, height) && ReadInt(row.step, step));
    double degrees = 0;
    std::from_chars(row.degrees, row.degrees + std::char_traits<char>::length(row.degrees), degrees);
    const Points points = ParseCsv(result.out);
    EXPECT_EQ(points, LibraryOutline(row.rect, step, RotationAngle(degrees), Kind::Flipped, height));
    ASSERT_FALSE(points.empty());
    // The highest flipped y must be the int32 maximum: 2147483548 − 1 − (−100) = 2147483647, so
    // the row one pixel taller is refused. The turned row gives 2147483543 − 1 − (−105) =
    // 2147483647.
    EXPECT_EQ(std::max_element(points.begin(), points.end(), [](const TPoint& a, const TPoint& b) {
                  return a.y < b.y;
              })->y,
              std::numeric_limits<std::int32_t>::max());
}

// The outline of 0,-100,10,-90 reaches up to y = -100, so HEIGHT - 1 + 100
// must not pass 2147483647; that of 0,-100,20,-90 (radii 10 and 5) turned
// upright reaches up to y = -105.
INSTANTIATE_TEST_SUITE_P(
    Heights, CommandFlipAtTheEdge,
    ::testing::Values(
        FlipEdgeRow{"ReachesTheMaximum", {0, -100, 10, -90}, "0", "2147483548", "1", true},
        FlipEdgeRow{"OnePixelPastTheMaximum", {0, -100, 10, -90}, "0", "2147483549", "1", false},
        FlipEdgeRow{"TheTallestBitmap", {0, -100, 10, -90}, "0", "2147483647", "1", false},
        FlipEdgeRow{"TurnedAndReachingTheMaximum", {0, -100, 20, -90}, "90", "2147483543", "1", true},
        FlipEdgeRow{"TurnedAndOnePixelPast", {0, -100, 20, -90}, "90", "2147483544", "1", false}),
    RowName{});

TEST(CommandHelp, HelpAndVersionGoToStandardOutput)
{
    const ProcessResult help = RunCommand({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    // The help must begin with the usage line, and each option must be named somewhere in it.
    EXPECT_EQ(help.out.rfind("Usage: ellipse-outline --rect L,T,R,B", 0), 0u) << help.out;
    for (const char* option : {"--step", "--angle", "--all", "--flip", "--steps", "--format", "-o FILE", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    // Each outline option and --metrics has a line of its own.
    for (const char* option : {"\n  --rounding up|nearest\n", "\n  --rect-as dragged|normalised\n",
                               "\n  --axis-points twice|once\n", "\n  --method classic|direct\n", "\n  --metrics  "})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    const ProcessResult version = RunCommand({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The version text includes ELLIPSE_VERSION, a macro set at build time.
    EXPECT_EQ(version.out, std::string("ellipse-outline (Ellipse rotation) ") + ELLIPSE_VERSION + "\n");

    // Read in order: help ends the reading before a later error, not after
    // an earlier one.
    EXPECT_EQ(RunCommand({"--help", "--bogus"}).exitCode, 0);
    // An unknown option before --help is reported first, so the arguments are read in order.
    EXPECT_EQ(RunCommand({"--bogus", "--help"}).exitCode, 2);
}

// --help and --version that cannot be written say why, in one line.
struct UnwritableOutputRow {
    const char* name;
    const char* option;
    bool closed; // standard output closed, else /dev/full
    // The system's error text expected after the colon.
    const char* reason;

    friend void PrintTo(const UnwritableOutputRow& row, std::ostream* os) { *os << row.name; }
};

class CommandHelpUnwritable : public ::testing::TestWithParam<UnwritableOutputRow> {};

TEST_P(CommandHelpUnwritable, FailsWithOneLineOnStandardError)
{
    const UnwritableOutputRow& row = GetParam();
    ProcessOptions options;
    // A closed standard output fails with "Bad file descriptor"; /dev/full opens, but every write
    // to it fails with "No space left on device".
    if (row.closed)
        options.closeStdout = true;
    else
        options.stdoutFile = "/dev/full";
    const ProcessResult result = RunCommand({row.option}, options);
    // Exit 1, as for other write failures, not 2 as for usage.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, std::string("ellipse-outline: Cannot write to standard output: ") + row.reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    ClosedOrFull, CommandHelpUnwritable,
    ::testing::Values(UnwritableOutputRow{"HelpToAFullDevice", "--help", false, "No space left on device"},
                      UnwritableOutputRow{"HelpToAClosedOutput", "--help", true, "Bad file descriptor"},
                      UnwritableOutputRow{"VersionToAFullDevice", "--version", false, "No space left on device"},
                      UnwritableOutputRow{"VersionToAClosedOutput", "--version", true, "Bad file descriptor"}),
    RowName{});

TEST(CommandArguments, LaterValuesReplaceEarlierOnesAndNegativeValuesAreValues)
{
    // The later --rect and --step win, and "-45" after --angle is its value, not an option. Of the
    // two -o values the last, "/dev/stdout", is used, so the points arrive on standard output.
    const ProcessResult result = RunCommand({"--rect", "1,1,2,2", "--step", "5", "--rect", "-40,-30,40,30", "--step=2",
                                      "--angle", "-45", "-o", "ignored", "-o/dev/stdout"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ParseCsv(result.out), LibraryOutline({-40, -30, 40, 30}, 2, TrackBarAngle(-45)));
}

// ---- real files ------------------------------------------------------------

class CommandFiles : public ::testing::Test {
protected:
    // A fresh folder for each test's files.
    TemporaryFolder folder;
};

TEST_F(CommandFiles, WritesTheFileAsItWritesStandardOutput)
{
    const fs::path file = folder.Path() / "outline.json";
    const std::vector<std::string> request = {"--rect", "10,20,300,200", "--step", "3", "--format", "json"};
    std::vector<std::string> toFile = request;
    toFile.insert(toFile.end(), {"-o", file.string()});
    const ProcessResult written = RunCommand(toFile);
    ASSERT_EQ(written.exitCode, 0) << written.err;
    // With -o, nothing goes to standard output.
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(ReadFile(file), RunCommand(request).out);
    // Only the file remains in the folder: no temporary or second file is left beside it.
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"outline.json"});
}

TEST_F(CommandFiles, WritesTheStepsFileAsItWritesStandardOutput)
{
    const fs::path file = folder.Path() / "steps.csv";
    // The earlier content must be replaced by the table.
    WriteFile(file, "earlier\n");
    const ProcessResult written = RunCommand({"--rect", "10,20,300,200", "--steps", "-o", file.string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(ReadFile(file), LibrarySteps({10, 20, 300, 200}));
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"steps.csv"});
}

TEST_F(CommandFiles, ReplacesAnEarlierFile)
{
    const fs::path file = folder.Path() / "outline.csv";
    WriteFile(file, "earlier\n");
    ASSERT_EQ(RunCommand({"--rect", "0,0,8,4", "-o", file.string()}).exitCode, 0);
    // The earlier text is replaced whole, not added to.
    EXPECT_EQ(ReadFile(file), RunCommand({"--rect", "0,0,8,4"}).out);
}

// The command must fail with the system's reason and leave the folder as it was, still a folder
// and still empty.
TEST_F(CommandFiles, APathThatIsAFolderIsRefused)
{
    const fs::path sub = folder.Path() / "sub";
    fs::create_directory(sub);
    const ProcessResult result = RunCommand({"--rect", "0,0,8,4", "-o", sub.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "ellipse-outline: Cannot write \"" + sub.string() + "\": Is a directory\n");
    EXPECT_TRUE(fs::is_directory(sub));
    EXPECT_TRUE(fs::is_empty(sub));
}

// \xff cannot occur in UTF-8, so the name is refused and nothing is created.
TEST_F(CommandFiles, ANameThatIsNotUtf8IsRefused)
{
    const std::string name = (folder.Path() / "a").string() + "\xff.csv";
    const ProcessResult result = RunCommand({"--rect", "0,0,8,4", "-o", name});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("the name is not valid UTF-8"), std::string::npos) << result.err;
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

// A file name in a message is escaped as arguments are: whatever bytes it
// holds, the message stays one line.
struct FileNameRow {
    const char* name;
    const char* folder; // made in the temporary folder when not empty
    const char* file;   // the name given to -o, within the temporary folder
    const char* shown;  // how the message shows it
    const char* reason;

    friend void PrintTo(const FileNameRow& row, std::ostream* os) { *os << row.name; }
};

class CommandFileNames : public ::testing::TestWithParam<FileNameRow> {
protected:
    TemporaryFolder folder;
};

TEST_P(CommandFileNames, AreEscapedInMessages)
{
    const FileNameRow& row = GetParam();
    // An empty folder field means no folder is made, so the path's folder does not exist.
    if (*row.folder != '\0')
        fs::create_directory(folder.Path() / row.folder);
    const std::string file = (folder.Path() / row.file).string();
    // The path as the message must show it, with its bytes escaped.
    const std::string shown = (folder.Path() / row.shown).string();
    const ProcessResult result = RunCommand({"--rect", "0,0,8,4", "-o", file});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "ellipse-outline: Cannot write \"" + shown + "\": " + row.reason + "\n");
}

// Control bytes and every byte above 0x7f show as \x with two lower-case hex digits, so even valid
// UTF-8 is escaped. In the second row the folder exists and is itself named as the file, hence "Is
// a directory".
INSTANTIATE_TEST_SUITE_P(
    ControlAndNonAsciiBytes, CommandFileNames,
    ::testing::Values(
        FileNameRow{"NewlineInAMissingFolder", "", "missing\nfolder/outline.csv", "missing\\x0afolder/outline.csv",
                    "No such file or directory"},
        FileNameRow{"CarriageReturnAndTabInAFolderName", "a\rb\tc", "a\rb\tc", "a\\x0db\\x09c", "Is a directory"},
        FileNameRow{"EscapeSequenceInAMissingFolder", "", "\x1b[2J/outline.csv", "\\x1b[2J/outline.csv",
                    "No such file or directory"},
        FileNameRow{"Utf8InAMissingFolder", "", "dossier-\xc3\xa9t\xc3\xa9/outline.csv",
                    "dossier-\\xc3\\xa9t\\xc3\\xa9/outline.csv", "No such file or directory"},
        FileNameRow{"NotUtf8", "", "a\xff\n.csv", "a\\xff\\x0a.csv", "the name is not valid UTF-8"}),
    RowName{});

// The command as another user would start it. The build folder may lie in
// a private folder (a checkout in /root or under mktemp -d) that the other
// user cannot enter, so the command is copied into a fresh folder that
// everyone may enter, under the system's temporary folder or else /tmp, and
// tried there as that user; the test's files go in the same folder. Where
// no such folder can be made, SkipReason() says why.
class CommandAsUser {
public:
    // For each base folder, a new folder is made and the program copied into it and made runnable
    // by everyone. A --version run as the user shows the user can reach and start it, and the
    // first folder where that works is kept.
    explicit CommandAsUser(int user)
        : m_user(user)
    {
        // temp_directory_path follows TMPDIR, so /tmp is added when it differs.
        std::vector<fs::path> bases = {fs::temp_directory_path()};
        if (bases.front() != "/tmp")
            bases.emplace_back("/tmp");
        std::string tried;
        for (const fs::path& base : bases) {
            m_folder = std::make_unique<TemporaryFolder>(base);
            m_program = m_folder->Path() / "ellipse-outline";
            std::error_code error;
            // The error_code overloads report a failure instead of throwing.
            fs::copy_file(kProgram, m_program, error);
            // rwxr-xr-x: others may read and run the copy but not change it.
            fs::permissions(m_program,
                            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                | fs::perms::others_read | fs::perms::others_exec,
                            error);
            ProcessOptions options;
            options.asUser = m_user;
            if (!error && RunProcess(m_program.string(), {"--version"}, options).exitCode == 0)
                return;
            tried += (tried.empty() ? "" : ", ") + m_folder->Path().string();
            // A folder that failed is let go before the next base is tried.
            m_folder.reset();
        }
        // Reached only when no base worked. m_folder is then null, so Folder() may be called only
        // while SkipReason() is empty.
        m_skipReason = "user " + std::to_string(m_user) + " cannot start a copy of the command in " + tried
            + " (a folder above it may be closed to others, or mounted noexec)";
    }

    const std::string& SkipReason() const { return m_skipReason; }
    // A folder of the test's own, which the user can reach.
    const fs::path& Folder() const { return m_folder->Path(); }

    // Runs the copy, not kProgram, as the user.
    ProcessResult Run(const std::vector<std::string>& arguments) const
    {
        ProcessOptions options;
        options.asUser = m_user;
        return RunProcess(m_program.string(), arguments, options);
    }

private:
    // The numeric user id the command runs as.
    int m_user;
    // Owns the folder that holds the copy; null when no base worked.
    std::unique_ptr<TemporaryFolder> m_folder;
    fs::path m_program;
    // Empty as long as the command can be started.
    std::string m_skipReason;
};

TEST_F(CommandFiles, AReadOnlyFolderKeepsItsEarlierFile)
{
    // Root writes anywhere: as root the command runs as nobody instead.
    std::optional<CommandAsUser> asNobody;
    // The effective id is the one permission checks use.
    if (::geteuid() == 0) {
        asNobody.emplace(65534);
        if (!asNobody->SkipReason().empty())
            GTEST_SKIP() << asNobody->SkipReason();
    }
    // One call for both cases: the copy as the other user, or kProgram directly.
    const auto run = [&asNobody](const std::vector<std::string>& arguments) {
        return asNobody ? asNobody->Run(arguments) : RunCommand(arguments);
    };
    // The folder must be one the other user can reach, so when running as root it lies beside the
    // copy.
    const fs::path readOnly = (asNobody ? asNobody->Folder() : folder.Path()) / "read-only";
    fs::create_directory(readOnly);
    const fs::path file = readOnly / "outline.csv";
    WriteFile(file, "earlier\n");
    // The file itself may be written: only the folder is read-only.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                              | fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    // r-xr-xr-x: the folder can be listed and entered, but nothing in it can be added, removed or
    // renamed. Since failure is expected although the file is writable, the command must not write
    // the existing file in place.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                                  | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const ProcessResult result = run({"--rect", "0,0,80,40", "-o", file.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("ellipse-outline: Cannot write \"" + file.string() + "\": ", 0), 0u) << result.err;
    // Matches both "Permission denied" and "permission denied".
    EXPECT_NE(result.err.find("ermission denied"), std::string::npos) << result.err;
    // Exactly one line on standard error.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
    EXPECT_EQ(Abbreviated(ReadFile(file)), "earlier\n");
    // No temporary file is left in the folder.
    EXPECT_EQ(FolderEntries(readOnly), std::vector<std::string>{"outline.csv"});
}

TEST_F(CommandFiles, AFullDiskKeepsTheEarlierFileAndLeavesNoPartialOne)
{
    const fs::path small = folder.Path() / "small";
    fs::create_directory(small);
    // A 64 KiB tmpfs over the folder; mounting needs privileges, so the test is skipped where it
    // fails.
    const TmpfsMount mount(small, 64 * 1024);
    if (!mount.Mounted())
        GTEST_SKIP() << "no size-limited tmpfs can be mounted here";
    const fs::path file = small / "outline.csv";
    // About 110,000 points, well over a megabyte of text; the decision table
    // of the same rectangle has about 28,000 rows, over half a megabyte.
    for (const char* what : {"--all", "--steps"}) {
        // Each round first restores the earlier content.
        WriteFile(file, "earlier\n");
        const ProcessResult result = RunCommand({"--rect", "0,0,20000,20000", what, "-o", file.string()});
        EXPECT_EQ(result.exitCode, 1) << what;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "ellipse-outline: Cannot write \"" + file.string() + "\": No space left on device\n");
        // The earlier content is intact, and no partial file lies beside it.
        EXPECT_EQ(Abbreviated(ReadFile(file)), "earlier\n");
        EXPECT_EQ(FolderEntries(small), std::vector<std::string>{"outline.csv"});
    }
}

// With /dev/full as standard output, writing points or the table must fail with the full device's
// reason and exit 1.
TEST_F(CommandFiles, AFullStandardOutputIsAFailure)
{
    ProcessOptions options;
    options.stdoutFile = "/dev/full";
    for (const bool steps : {false, true}) {
        const ProcessResult result
            = RunCommand(steps ? std::vector<std::string>{"--rect", "0,0,8,4", "--steps"}
                               : std::vector<std::string>{"--rect", "0,0,8,4"},
                         options);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "ellipse-outline: Cannot write to standard output: No space left on device\n");
    }
}


// ---- the outline options ---------------------------------------------------

// The command's thinning of an outline: every step-th point, starting with
// the step-th.
Points Decimated(const Points& all, std::int32_t step)
{
    Points kept;
    // Keeps the indices step − 1, 2 × step − 1, and so on: step 3 over 10 points keeps 2, 5 and 8.
    // Step 1 keeps every point, and a step past the length keeps none.
    for (std::size_t i = static_cast<std::size_t>(step) - 1; i < all.size(); i += static_cast<std::size_t>(step))
        kept.push_back(all[i]);
    return kept;
}

struct OptionsRow {
    const char* name;
    TOutlineOptions options;

    friend void PrintTo(const OptionsRow& row, std::ostream* os) { *os << row.name; }
};

// All eight combinations of the three two-valued options, with the method left at its default.
const OptionsRow kOptionRows[] = {
    {"Classic", {}},
    {"Nearest", {ERounding::Nearest, ERectAs::Dragged, EAxisPoints::Twice}},
    {"Normalised", {ERounding::Up, ERectAs::Normalised, EAxisPoints::Twice}},
    {"Once", {ERounding::Up, ERectAs::Dragged, EAxisPoints::Once}},
    {"NearestNormalised", {ERounding::Nearest, ERectAs::Normalised, EAxisPoints::Twice}},
    {"NearestOnce", {ERounding::Nearest, ERectAs::Dragged, EAxisPoints::Once}},
    {"NormalisedOnce", {ERounding::Up, ERectAs::Normalised, EAxisPoints::Once}},
    {"NearestNormalisedOnce", {ERounding::Nearest, ERectAs::Normalised, EAxisPoints::Once}},
};

// The arguments that ask for the options, each given outright.
std::vector<std::string> OptionArguments(const TOutlineOptions& options)
{
    // Every option is written, even one that holds its default, so the defaults are also used when
    // given outright.
    return {"--rounding", std::string(NameOf(options.rounding)), "--rect-as", std::string(NameOf(options.rectAs)),
            "--axis-points", std::string(NameOf(options.axisPoints))};
}

struct ThinningRow {
    const char* name;
    std::int32_t step; // 0: --all
    const char* degrees;

    friend void PrintTo(const ThinningRow& row, std::ostream* os) { *os << row.name; }
};

// Three --all rows at 0, 30 and 180 degrees, and three thinned rows, one at a fractional angle.
const ThinningRow kThinningRows[] = {
    {"AllUnturned", 0, "0"},   {"AllAt30", 0, "30"},          {"AllHalfTurn", 0, "180"},
    {"Step3At1", 3, "1"},      {"Step7AtMinus45Point5", 7, "-45.5"}, {"Step2QuarterTurn", 2, "90"},
};

using OptionsTableRow = std::tuple<Direction, OptionsRow, ThinningRow>;

std::string OptionsTableRowName(const ::testing::TestParamInfo<OptionsTableRow>& info)
{
    const auto& [direction, row, thinning] = info.param;
    // For example "DraggedUpLeftNearestOnceStep3At1".
    return std::string("Dragged") + direction.name + row.name + thinning.name;
}

// The command's arguments for a row: the rectangle, the angle, --all or the
// step, and the row's options.
std::vector<std::string> TableArguments(const OptionsTableRow& tableRow)
{
    const auto& [direction, row, thinning] = tableRow;
    std::vector<std::string> arguments = {"--rect", RectArgument(direction.rect), "--angle", thinning.degrees};
    // A step of 0 stands for --all, which refuses --step.
    if (thinning.step == 0)
        arguments.emplace_back("--all");
    else
        arguments.insert(arguments.end(), {"--step", std::to_string(thinning.step)});
    const std::vector<std::string> options = OptionArguments(row.options);
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

class CommandOptionsTable : public ::testing::TestWithParam<OptionsTableRow> {};

TEST_P(CommandOptionsTable, WritesTheLibrarysOutlineThinned)
{
    const auto& [direction, row, thinning] = GetParam();
    const std::vector<std::string> arguments = TableArguments(GetParam());
    const ProcessResult result = RunCommand(arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    double degrees = 0;
    std::from_chars(thinning.degrees, thinning.degrees + std::char_traits<char>::length(thinning.degrees), degrees);
    // The library's full outline for these options, which is thinned here the way the command
    // thins.
    const Points all = OutlineOf(direction.rect, RotationAngle(degrees), row.options);
    ASSERT_FALSE(all.empty());
    // --all rows have step 0; max makes it 1, which keeps every point.
    EXPECT_EQ(ParseCsv(result.out), Decimated(all, std::max(thinning.step, 1)));
}

// 4 directions × 8 option rows × 6 thinnings make 192 cases.
INSTANTIATE_TEST_SUITE_P(DirectionsOptionsThinnings, CommandOptionsTable,
                         ::testing::Combine(::testing::ValuesIn(kDirections), ::testing::ValuesIn(kOptionRows),
                                            ::testing::ValuesIn(kThinningRows)),
                         OptionsTableRowName);

// A half turn with nearest rounding is exact: each point of the unturned
// outline goes to its mirror image through the centre (250, 200), in the
// same order. Rounding up does not give that: sin(pi) is not 0 in double.
TEST(CommandOptions, AHalfTurnRoundedToNearestIsThePointMirror)
{
    // The centre is (250, 200), so a point mirrors to (500 − x, 400 − y).
    const std::vector<std::string> request = {"--rect", "100,100,400,300", "--all", "--rounding", "nearest"};
    std::vector<std::string> turned = request;
    turned.insert(turned.end(), {"--angle", "180"});
    const ProcessResult flat = RunCommand(request);
    const ProcessResult half = RunCommand(turned);
    ASSERT_EQ(flat.exitCode, 0) << flat.err;
    ASSERT_EQ(half.exitCode, 0) << half.err;
    Points mirrored = ParseCsv(flat.out);
    ASSERT_FALSE(mirrored.empty());
    for (TPoint& p : mirrored)
        p = {500 - p.x, 400 - p.y};
    EXPECT_EQ(ParseCsv(half.out), mirrored);

    // Index 4 held "nearest"; it now holds "up", with the half turn kept.
    turned[4] = "up";
    Points classic = ParseCsv(RunCommand(turned).out);
    // With rounding up, the half turn is not the mirror image.
    EXPECT_NE(classic, mirrored);
}

// With the rectangle normalised, a drag from either corner of a thin
// rectangle gives the same outline; as dragged, a drag upward or leftward by
// an odd size halves it toward minus infinity and gives another.
struct SameOutlineRow {
    const char* name;
    const char* rect;
    const char* sameAs;

    friend void PrintTo(const SameOutlineRow& row, std::ostream* os) { *os << row.name; }
};

class CommandNormalisedRect : public ::testing::TestWithParam<SameOutlineRow> {};

TEST_P(CommandNormalisedRect, GivesOneOutlineForEveryDragDirection)
{
    const SameOutlineRow& row = GetParam();
    for (const char* angle : {"0", "30"}) {
        SCOPED_TRACE(angle);
        // Builds the same request for any rectangle and rect-as value, at this angle.
        const auto run = [angle](const char* rect, const char* rectAs) {
            return RunCommand({"--rect", rect, "--rect-as", rectAs, "--angle", angle, "--all"});
        };
        const ProcessResult normalised = run(row.rect, "normalised");
        ASSERT_EQ(normalised.exitCode, 0) << normalised.err;
        // Normalised, both drags give the same bytes.
        EXPECT_EQ(normalised.out, run(row.sameAs, "normalised").out);
        // As dragged, heights of 1 and −1 halve to 0 and −1, so the radii differ.
        EXPECT_NE(run(row.rect, "dragged").out, run(row.sameAs, "dragged").out);
        const auto measures = [angle](const char* rect) {
            return RunCommand({"--rect", rect, "--rect-as", "normalised", "--angle", angle, "--all", "--metrics"});
        };
        const ProcessResult metrics = measures(row.rect);
        const ProcessResult sameMetrics = measures(row.sameAs);
        ASSERT_EQ(metrics.exitCode, 0) << metrics.err;
        // The measures are the same; only the rectangle as given differs.
        EXPECT_EQ(metrics.out.substr(metrics.out.find("\"step\"")),
                  sameMetrics.out.substr(sameMetrics.out.find("\"step\"")));
    }
}

// 100,100,400,101 is 1 high; dragged upward, 100,101,400,100 is −1 high, and −1 >> 1 is −1.
INSTANTIATE_TEST_SUITE_P(
    ThinRectangles, CommandNormalisedRect,
    ::testing::Values(SameOutlineRow{"OnePixelHighDraggedUpward", "100,100,400,101", "100,101,400,100"},
                      SameOutlineRow{"OnePixelWideDraggedBack", "100,100,101,400", "101,400,100,100"}),
    RowName{});

// The JSON of the points records the flip and every option that is not the
// classic's; the classic, unflipped outline has the keys it always had.
struct JsonRecordRow {
    const char* name;
    std::vector<std::string> arguments;
    QStringList keys;
    // Set only for rows with --flip.
    std::optional<int> flip;
    const char* rounding;
    const char* rectAs;
    const char* axisPoints;
    // Only the method rows set this; the others expect no method member.
    const char* method = "";

    friend void PrintTo(const JsonRecordRow& row, std::ostream* os) { *os << row.name; }
};

class CommandJsonRecords : public ::testing::TestWithParam<JsonRecordRow> {};

TEST_P(CommandJsonRecords, WhatShapedThePoints)
{
    const JsonRecordRow& row = GetParam();
    std::vector<std::string> arguments = {"--rect", RectArgument(kRect), "--angle", "30", "--format", "json"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    const ProcessResult result = RunCommand(arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(result.out)).object();
    QStringList keys = row.keys;
    // The four members every points JSON has.
    keys.append({"angle", "points", "rect", "step"});
    // QJsonObject::keys is sorted, so the expected list is sorted to match.
    keys.sort();
    EXPECT_EQ(object.keys(), keys);
    // toInt(−1) gives −1 for an absent member, so an absent flip matches nullopt.
    EXPECT_EQ(object["flip"].toInt(-1), row.flip.value_or(-1));
    // An absent member reads as an empty string; the key check above already shows which members
    // exist.
    EXPECT_EQ(object["rounding"].toString(), row.rounding);
    EXPECT_EQ(object["rect_as"].toString(), row.rectAs);
    EXPECT_EQ(object["axis_points"].toString(), row.axisPoints);
    EXPECT_EQ(object["method"].toString(), row.method);
    // The same points as the CSV of the same request.
    arguments[5] = "csv";
    EXPECT_EQ(JsonPoints(object["points"].toArray()), ParseCsv(RunCommand(arguments).out));
}

// Options given with their classic values add no member: only a value other than the classic's is
// recorded.
INSTANTIATE_TEST_SUITE_P(
    Requests, CommandJsonRecords,
    ::testing::Values(
        JsonRecordRow{"Classic", {}, {}, std::nullopt, "", "", ""},
        JsonRecordRow{"ClassicOptionsGivenOutright", {"--rounding=up", "--rect-as=dragged", "--axis-points=twice"},
                      {}, std::nullopt, "", "", ""},
        JsonRecordRow{"Flipped", {"--flip", "768"}, {"flip"}, 768, "", "", ""},
        JsonRecordRow{"Nearest", {"--rounding", "nearest"}, {"rounding"}, std::nullopt, "nearest", "", ""},
        JsonRecordRow{"Normalised", {"--rect-as", "normalised"}, {"rect_as"}, std::nullopt, "", "normalised", ""},
        JsonRecordRow{"Once", {"--axis-points", "once"}, {"axis_points"}, std::nullopt, "", "", "once"},
        JsonRecordRow{"FlippedWithEveryOption",
                      {"--flip", "1000", "--rounding", "nearest", "--rect-as", "normalised", "--axis-points", "once",
                       "--step", "4"},
                      {"flip", "rounding", "rect_as", "axis_points"}, 1000, "nearest", "normalised", "once"},
        JsonRecordRow{"ClassicMethodGivenOutright", {"--method", "classic"}, {}, std::nullopt, "", "", ""},
        JsonRecordRow{"Direct", {"--method", "direct"}, {"method"}, std::nullopt, "", "", "", "direct"},
        JsonRecordRow{"DirectFlippedNormalised",
                      {"--method=direct", "--flip", "1000", "--rect-as", "normalised", "--step", "4"},
                      {"flip", "rect_as", "method"}, 1000, "", "normalised", "", "direct"}),
    RowName{});

// Options given more than once: as for every option, the last value counts.
TEST(CommandOptions, LaterValuesReplaceEarlierOnes)
{
    // The last values given are rounding up, axis points twice and the rectangle normalised.
    const ProcessResult result = RunCommand({"--rect", "100,100,301,201", "--angle", "30", "--all", "--rounding",
                                             "nearest", "--rounding", "up", "--axis-points", "once", "--axis-points",
                                             "twice", "--rect-as", "dragged", "--rect-as", "normalised"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ParseCsv(result.out),
              OutlineOf({100, 100, 301, 201}, TrackBarAngle(30), {ERounding::Up, ERectAs::Normalised, EAxisPoints::Twice}));
}

// Values are matched exactly, in lower case. "--rounding=" gives an empty value, which is unknown,
// while "--rounding" at the end has no value at all. A bad value after a good one still fails, and
// with --steps even --rounding up, the default, is refused.
INSTANTIATE_TEST_SUITE_P(
    OptionsAndMetrics, CommandErrors,
    ::testing::Values(
        ErrorRow{"UnknownRounding", {"--rect", "0,0,8,4", "--rounding", "down"}, 2,
                 "unknown --rounding 'down': expected up or nearest"},
        ErrorRow{"RoundingInCapitals", {"--rect", "0,0,8,4", "--rounding=Nearest"}, 2,
                 "unknown --rounding 'Nearest': expected up or nearest"},
        ErrorRow{"EmptyRounding", {"--rect", "0,0,8,4", "--rounding="}, 2, "unknown --rounding '': expected up or nearest"},
        ErrorRow{"RoundingWithoutAValue", {"--rect", "0,0,8,4", "--rounding"}, 2,
                 "option --rounding needs a value: up or nearest"},
        ErrorRow{"UnknownRectAs", {"--rect", "0,0,8,4", "--rect-as", "normalized"}, 2,
                 "unknown --rect-as 'normalized': expected dragged or normalised"},
        ErrorRow{"RectAsWithoutAValue", {"--rect", "0,0,8,4", "--rect-as"}, 2,
                 "option --rect-as needs a value: dragged or normalised"},
        ErrorRow{"UnknownAxisPoints", {"--rect", "0,0,8,4", "--axis-points", "1"}, 2,
                 "unknown --axis-points '1': expected twice or once"},
        ErrorRow{"AxisPointsWithoutAValue", {"--rect", "0,0,8,4", "--axis-points"}, 2,
                 "option --axis-points needs a value: twice or once"},
        ErrorRow{"UnknownValueAfterAGoodOne", {"--rect", "0,0,8,4", "--rounding", "up", "--rounding", "Up"}, 2,
                 "unknown --rounding 'Up': expected up or nearest"},
        ErrorRow{"UnknownValueShownEscaped", {"--rect", "0,0,8,4", "--axis-points", "on\nce"}, 2,
                 "unknown --axis-points 'on\\x0ace': expected twice or once"},
        ErrorRow{"MetricsAndSteps", {"--rect", "0,0,16,12", "--metrics", "--steps"}, 2,
                 "--steps writes the decision table and cannot be combined with --metrics"},
        ErrorRow{"StepsAndMetrics", {"--rect", "0,0,16,12", "--steps", "--metrics"}, 2,
                 "--steps writes the decision table and cannot be combined with --metrics"},
        ErrorRow{"StepsAndRounding", {"--rect", "0,0,16,12", "--steps", "--rounding", "up"}, 2,
                 "--steps writes the decision table and cannot be combined with --rounding"},
        ErrorRow{"StepsAndAxisPoints", {"--rect", "0,0,16,12", "--steps", "--axis-points", "once"}, 2,
                 "--steps writes the decision table and cannot be combined with --axis-points"},
        ErrorRow{"MetricsWithAValue", {"--rect", "0,0,8,4", "--metrics=yes"}, 2, "option --metrics takes no value"},
        ErrorRow{"MetricsAndFlip", {"--rect", "0,0,8,4", "--metrics", "--flip", "768"}, 2,
                 "--metrics measures the outline as the window draws it and cannot be combined with --flip"},
        ErrorRow{"MetricsAsCsv", {"--rect", "0,0,8,4", "--format", "csv", "--metrics"}, 2,
                 "--metrics writes JSON only and cannot be combined with --format csv"},
        ErrorRow{"MetricsAsSvg", {"--rect", "0,0,8,4", "--metrics", "--format=svg"}, 2,
                 "--metrics writes JSON only and cannot be combined with --format svg"},
        ErrorRow{"MetricsWithoutRect", {"--metrics"}, 2, "missing --rect L,T,R,B (see --help)"},
        ErrorRow{"MetricsOfNoHeight", {"--rect", "10,50,90,50", "--metrics"}, 1,
                 "rectangle 10,50,90,50 has no height: it has no outline"},
        ErrorRow{"NormalisedAboveTheCap", {"--rect", "2097154,0,0,10", "--rect-as", "normalised"}, 1,
                 "rectangle 2097154,0,0,10 is refused: its horizontal radius 1048577 is above 1048576"},
        ErrorRow{"MetricsPastInt32", {"--rect", "-2147483643,0,-2147483648,10", "--metrics"}, 1,
                 "rectangle -2147483643,0,-2147483648,10 is refused: its outline would leave the 32-bit "
                 "coordinate range"},
        // Rounding to the nearest integer can go one below what rounding up
        // gives: a turned outline that reaches the int32 minimum with it is
        // refused rather than written with a point clamped there.
        ErrorRow{"NearestTurnReachingTheMinimum",
                 {"--rect", "-2147483648,0,-2147483638,10", "--angle", "1", "--rounding", "nearest"}, 1,
                 "rectangle -2147483648,0,-2147483638,10 turned by 1 degrees is refused: its outline would leave "
                 "the 32-bit coordinate range"},
        ErrorRow{"NearestTurnReachingTheMinimumMeasured",
                 {"--rect", "0,-2147483648,10,-2147483638", "--angle", "90", "--rounding", "nearest", "--metrics"}, 1,
                 "rectangle 0,-2147483648,10,-2147483638 turned by 90 degrees is refused: its outline would leave "
                 "the 32-bit coordinate range"}),
    RowName{});

// ---- the measures (--metrics) ----------------------------------------------

QJsonObject Metrics(const std::vector<std::string>& arguments)
{
    // Adds --metrics to the request. The JSON must come as a single line, with nothing on standard
    // error.
    std::vector<std::string> request = arguments;
    request.emplace_back("--metrics");
    const ProcessResult result = RunCommand(request);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << "one line";
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(result.out), &error);
    // The output is appended to the message, so a parse error shows the text.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << result.out;
    return document.object();
}

// The measures of --metrics' JSON, each equal to the library's.
void ExpectMeasures(const QJsonObject& object, const TOutlineQuality& quality)
{
    // Each measure is compared with ==, doubles included, so the command must compute exactly what
    // the library computes.
    EXPECT_EQ(object["count"].toInteger(), quality.points);
    EXPECT_EQ(object["distinct"].toInteger(), quality.distinctPixels);
    EXPECT_EQ(object["max_abs"].toDouble(), quality.maxAbs);
    EXPECT_EQ(object["mean_abs"].toDouble(), quality.meanAbs);
    EXPECT_EQ(object["rms"].toDouble(), quality.rms);
    EXPECT_EQ(object["bias"].toDouble(), quality.meanSigned);
    EXPECT_EQ(object["mean_offset"]["x"].toDouble(), quality.meanOffsetX);
    EXPECT_EQ(object["mean_offset"]["y"].toDouble(), quality.meanOffsetY);
    EXPECT_EQ(object["breaks"]["count"].toInteger(), quality.breaks);
    EXPECT_EQ(object["breaks"]["largest_jump"].toInteger(), quality.largestJump);
    EXPECT_EQ(object["repeats"]["pixels"].toInteger(), quality.repeatedPixels);
    EXPECT_EQ(object["repeats"]["extra"].toInteger(), quality.extraOccurrences);
}

// Every measure the command writes is the library's, for the points it
// would write with the same arguments, against the true ellipse of the
// rectangle as built, turned by the same angle.
class CommandMetricsTable : public ::testing::TestWithParam<OptionsTableRow> {};

TEST_P(CommandMetricsTable, AreTheLibrarysMeasuresOfThePoints)
{
    const auto& [direction, row, thinning] = GetParam();
    const std::vector<std::string> arguments = TableArguments(GetParam());
    const QJsonObject object = Metrics(arguments);

    double degrees = 0;
    std::from_chars(thinning.degrees, thinning.degrees + std::char_traits<char>::length(thinning.degrees), degrees);
    const double angle = RotationAngle(degrees);
    const std::int32_t step = std::max(thinning.step, 1);
    const Points points = Decimated(OutlineOf(direction.rect, angle, row.options), step);
    // The true ellipse is that of the rectangle as built: normalised when asked, otherwise as
    // dragged.
    const TRect built = row.options.rectAs == ERectAs::Normalised ? NormalisedRect(direction.rect) : direction.rect;
    // Measures the expected points, those the command would write, against that ellipse turned by
    // the same angle.
    const TOutlineQuality quality = MeasureOutline(points, TTurnedEllipse::FromRect(built, angle));

    // The rect member holds the rectangle as given, not as built.
    EXPECT_EQ(object["rect"].toArray(), (QJsonArray{direction.rect.Left, direction.rect.Top, direction.rect.Right,
                                                    direction.rect.Bottom}));
    EXPECT_EQ(object["step"].toInt(), step);
    EXPECT_EQ(object["angle"].toDouble(), degrees);
    // --metrics writes every option, defaults included, unlike the points JSON.
    EXPECT_EQ(object["rounding"].toString().toStdString(), NameOf(row.options.rounding));
    EXPECT_EQ(object["rect_as"].toString().toStdString(), NameOf(row.options.rectAs));
    EXPECT_EQ(object["axis_points"].toString().toStdString(), NameOf(row.options.axisPoints));
    ExpectMeasures(object, quality);

    // rounding_offset appears only with rounding up and an angle other than 0.
    const bool offsetWritten = row.options.rounding == ERounding::Up && degrees != 0;
    ASSERT_EQ(object.contains("rounding_offset"), offsetWritten);
    QStringList keys = {"rect",  "step", "angle",       "rounding", "rect_as", "axis_points", "count",
                        "distinct", "max_abs", "mean_abs", "rms",   "bias",    "mean_offset", "breaks", "repeats"};
    if (offsetWritten) {
        keys.append("rounding_offset");
        // The offset is taken from the unturned outline, thinned in the same way and turned about
        // the built centre by the angle.
        const Points unturned = Decimated(OutlineOf(direction.rect, 0.0, row.options), step);
        const TRoundingOffset offset = MeanRoundingOffset(unturned, CentreOf(built), angle, ERounding::Up);
        EXPECT_EQ(object["rounding_offset"]["x"].toDouble(), offset.meanX);
        EXPECT_EQ(object["rounding_offset"]["y"].toDouble(), offset.meanY);
    }
    keys.sort();
    // The exact set of members, with nothing extra.
    EXPECT_EQ(object.keys(), keys);
}

// 192 cases, the same grid as the outline table.
INSTANTIATE_TEST_SUITE_P(DirectionsOptionsThinnings, CommandMetricsTable,
                         ::testing::Combine(::testing::ValuesIn(kDirections), ::testing::ValuesIn(kOptionRows),
                                            ::testing::ValuesIn(kThinningRows)),
                         OptionsTableRowName);

// Measures of real outlines, as they were first taken.
struct KnownMetricsRow {
    const char* name;
    std::vector<std::string> arguments;
    // Counts as first measured. Of the doubles only the offset is checked, to within 0.001.
    std::int64_t count;
    std::int64_t breaks;
    std::int64_t repeatedPixels;
    std::int64_t extra;
    std::optional<std::pair<double, double>> roundingOffset; // to 0.001

    friend void PrintTo(const KnownMetricsRow& row, std::ostream* os) { *os << row.name; }
};

class CommandKnownMetrics : public ::testing::TestWithParam<KnownMetricsRow> {};

TEST_P(CommandKnownMetrics, AreAsFirstMeasured)
{
    const KnownMetricsRow& row = GetParam();
    const QJsonObject object = Metrics(row.arguments);
    EXPECT_EQ(object["count"].toInteger(), row.count);
    EXPECT_EQ(object["breaks"]["count"].toInteger(), row.breaks);
    EXPECT_EQ(object["repeats"]["pixels"].toInteger(), row.repeatedPixels);
    EXPECT_EQ(object["repeats"]["extra"].toInteger(), row.extra);
    ASSERT_EQ(object.contains("rounding_offset"), row.roundingOffset.has_value());
    if (row.roundingOffset) {
        EXPECT_NEAR(object["rounding_offset"]["x"].toDouble(), row.roundingOffset->first, 0.001);
        EXPECT_NEAR(object["rounding_offset"]["y"].toDouble(), row.roundingOffset->second, 0.001);
    }
}

// Unturned, with axis points stored once, 724 − 4 = 720 points remain. 0,0,8,4 has 20 points, so a
// step of 1000 keeps none and every count is 0.
INSTANTIATE_TEST_SUITE_P(
    Outlines, CommandKnownMetrics,
    ::testing::Values(
        // Rounding up shifts every turned coordinate by half a pixel on
        // average, and the turned outline breaks and repeats pixels.
        KnownMetricsRow{"TurnedBy30", {"--rect", "100,100,400,300", "--angle", "30", "--all"}, 724, 104, 32, 33,
                        std::pair{0.497, 0.500}},
        // JSON asked for outright is the same.
        KnownMetricsRow{"TurnedBy30AsJson",
                        {"--rect", "100,100,400,300", "--angle", "30", "--all", "--format", "json"}, 724, 104, 32, 33,
                        std::pair{0.497, 0.500}},
        // Unturned, the classic outline is joined and repeats only the
        // four axis pixels, each once more; stored once, none repeats.
        KnownMetricsRow{"Unturned", {"--rect", "100,100,400,300", "--all"}, 724, 0, 4, 4, std::nullopt},
        KnownMetricsRow{"UnturnedAxisPointsOnce", {"--rect", "100,100,400,300", "--axis-points", "once"}, 720, 0, 0,
                        0, std::nullopt},
        // Thinned past its length, no point is left to measure.
        KnownMetricsRow{"NoPointLeft", {"--rect", "0,0,8,4", "--step", "1000"}, 0, 0, 0, 0, std::nullopt}),
    RowName{});

// The decision table is that of the rectangle as built: normalised, a drag
// from any corner gives the table of the drag down and right.
TEST(CommandSteps, NormalisedRectangleGivesTheTableOfTheOrderedCorners)
{
    // Dragged up and left, up and right, and straight upward; normalised, each gives the table of
    // its ordered corners.
    for (const TRect& rect : {TRect{301, 201, 100, 100}, TRect{100, 201, 301, 100}, TRect{0, 12, 16, 0}}) {
        const ProcessResult result = RunCommand({"--rect", RectArgument(rect), "--rect-as", "normalised", "--steps"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, LibrarySteps(NormalisedRect(rect))) << RectArgument(rect);
    }
    // As dragged, −201 >> 1 = −101 and −101 >> 1 = −51 give radii 101 and 51, where the ordered
    // corners give 100 and 50.
    EXPECT_NE(RunCommand({"--rect", "301,201,100,100", "--steps"}).out, LibrarySteps({100, 100, 301, 201}));
}

// Unturned, rounding plays no part: an outline on the int32 minimum is written.
TEST(CommandOptions, AnUnturnedOutlineOnTheMinimumIsWrittenWithNearestRounding)
{
    const ProcessResult result = RunCommand({"--rect", "-2147483648,0,-2147483638,10", "--rounding", "nearest"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Without --step the command keeps every point, as Decimated with 1 does.
    EXPECT_EQ(ParseCsv(result.out), Decimated(OutlineOf({-2147483648, 0, -2147483638, 10}, 0.0,
                                                        {ERounding::Nearest, ERectAs::Dragged, EAxisPoints::Twice}),
                                              1));
}

// The --metrics JSON also goes to the file named by -o, with nothing on standard output.
TEST(CommandMetrics, WritesTheFileAsItWritesStandardOutput)
{
    TemporaryFolder folder;
    const fs::path file = folder.Path() / "metrics.json";
    const std::vector<std::string> request = {"--rect", "10,20,300,200", "--angle", "12", "--metrics"};
    std::vector<std::string> toFile = request;
    toFile.insert(toFile.end(), {"-o", file.string()});
    const ProcessResult written = RunCommand(toFile);
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(ReadFile(file), RunCommand(request).out);
}

// ---- the direct method (--method direct) -----------------------------------

// With --method classic given outright, every kind of output is the one the
// command writes without it, to the byte; --method direct changes it.
struct ClassicOutrightRow {
    const char* name;
    std::vector<std::string> arguments;
    bool directDiffers; // false where the direct method refuses the request

    friend void PrintTo(const ClassicOutrightRow& row, std::ostream* os) { *os << row.name; }
};

class CommandClassicMethod : public ::testing::TestWithParam<ClassicOutrightRow> {};

// --method classic goes first and --method=direct last, so both places in the arguments are used.
TEST_P(CommandClassicMethod, IsTheDefaultToTheByte)
{
    const ClassicOutrightRow& row = GetParam();
    const ProcessResult plain = RunCommand(row.arguments);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_FALSE(plain.out.empty());
    std::vector<std::string> classic = row.arguments;
    classic.insert(classic.begin(), {"--method", "classic"});
    const ProcessResult outright = RunCommand(classic);
    EXPECT_EQ(outright.exitCode, 0) << outright.err;
    EXPECT_EQ(outright.out, plain.out);
    if (row.directDiffers) {
        std::vector<std::string> direct = row.arguments;
        direct.insert(direct.end(), {"--method=direct"});
        const ProcessResult traced = RunCommand(direct);
        EXPECT_EQ(traced.exitCode, 0) << traced.err;
        // The direct output must differ from the default's.
        EXPECT_NE(traced.out, plain.out);
    }
}

// --steps refuses --method direct, so DecisionTable checks only the classic half.
INSTANTIATE_TEST_SUITE_P(
    Outputs, CommandClassicMethod,
    ::testing::Values(
        ClassicOutrightRow{"Csv", {"--rect", "0,0,8,4"}, true},
        ClassicOutrightRow{"TurnedAndThinned", {"--rect", "100,150,412,808", "--step", "3", "--angle", "30"}, true},
        ClassicOutrightRow{"AllAsJson", {"--rect", "300,301,501,200", "--all", "--angle", "-45", "--format", "json"},
                           true},
        ClassicOutrightRow{"FlippedAsSvg", {"--rect", "100,150,412,808", "--flip", "768", "--format", "svg"}, true},
        ClassicOutrightRow{"Measured", {"--rect", "100,100,400,300", "--angle", "30", "--all", "--metrics"}, true},
        ClassicOutrightRow{"DecisionTable", {"--rect", "0,0,16,12", "--steps"}, false}),
    RowName{});

// What the command should write for the direct method: the library's trace
// (OutlineOf with EMethod::Direct, at the angle the classic turns by and 0
// for 0 degrees) thinned by EveryNthOfLoop from phase 0, and flipped in a
// bitmap `flip` pixels high when given.
Points DirectOutline(const TRect& rect, const char* degreesText, std::int32_t step, ERectAs rectAs,
                     std::optional<std::int32_t> flip = std::nullopt)
{
    double degrees = 0;
    std::from_chars(degreesText, degreesText + std::char_traits<char>::length(degreesText), degrees);
    const double angle = degrees != 0 ? RotationAngle(degrees) : 0.0;
    const Points loop = OutlineOf(rect, angle, {ERounding::Up, rectAs, EAxisPoints::Twice, EMethod::Direct});
    EXPECT_FALSE(loop.empty());
    // The thinning starts from phase 0, as the command's does.
    std::int32_t phase = 0;
    Points kept = EveryNthOfLoop(loop, step, phase);
    if (flip) {
        // Flipped in the bitmap: y becomes flip − 1 − y.
        for (TPoint& p : kept)
            p.y = *flip - 1 - p.y;
    }
    return kept;
}

struct RectAsRow {
    const char* name;
    ERectAs rectAs;

    friend void PrintTo(const RectAsRow& row, std::ostream* os) { *os << row.name; }
};

// Both values of --rect-as.
const RectAsRow kRectAsRows[] = {{"Dragged", ERectAs::Dragged}, {"Normalised", ERectAs::Normalised}};

using DirectTableRow = std::tuple<Direction, RectAsRow, ThinningRow>;

std::string DirectTableRowName(const ::testing::TestParamInfo<DirectTableRow>& info)
{
    const auto& [direction, row, thinning] = info.param;
    return std::string("Dragged") + direction.name + row.name + thinning.name;
}

// Only options the direct method accepts: it refuses --rounding and --axis-points.
std::vector<std::string> DirectArguments(const DirectTableRow& tableRow)
{
    const auto& [direction, row, thinning] = tableRow;
    std::vector<std::string> arguments = {"--rect",    RectArgument(direction.rect), "--angle", thinning.degrees,
                                          "--rect-as", std::string(NameOf(row.rectAs)), "--method", "direct"};
    if (thinning.step == 0)
        arguments.emplace_back("--all");
    else
        arguments.insert(arguments.end(), {"--step", std::to_string(thinning.step)});
    return arguments;
}

class CommandDirectTable : public ::testing::TestWithParam<DirectTableRow> {};

TEST_P(CommandDirectTable, WritesTheTraceThinnedFromPhaseZero)
{
    const auto& [direction, row, thinning] = GetParam();
    const ProcessResult result = RunCommand(DirectArguments(GetParam()));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ParseCsv(result.out), DirectOutline(direction.rect, thinning.degrees, std::max(thinning.step, 1), row.rectAs));
}

// 4 directions × 2 rect-as values × 6 thinnings make 48 cases.
INSTANTIATE_TEST_SUITE_P(DirectionsRectanglesThinnings, CommandDirectTable,
                         ::testing::Combine(::testing::ValuesIn(kDirections), ::testing::ValuesIn(kRectAsRows),
                                            ::testing::ValuesIn(kThinningRows)),
                         DirectTableRowName);

// The measures of the direct outline are the library's, of the points the
// same arguments write, against the true ellipse of the rectangle as built;
// the request names the rectangle and the method, and no rounding offset is
// written (the trace rounds no turned coordinate).
class CommandDirectMetrics : public ::testing::TestWithParam<DirectTableRow> {};

TEST_P(CommandDirectMetrics, AreTheLibrarysMeasuresOfTheTrace)
{
    const auto& [direction, row, thinning] = GetParam();
    const std::vector<std::string> arguments = DirectArguments(GetParam());
    const QJsonObject object = Metrics(arguments);
    const std::int32_t step = std::max(thinning.step, 1);
    // The points the same request writes without --metrics, which must be the trace thinned from
    // phase 0.
    const Points points = ParseCsv(RunCommand(arguments).out);
    EXPECT_EQ(points, DirectOutline(direction.rect, thinning.degrees, step, row.rectAs));

    double degrees = 0;
    std::from_chars(thinning.degrees, thinning.degrees + std::char_traits<char>::length(thinning.degrees), degrees);
    const TRect built = row.rectAs == ERectAs::Normalised ? NormalisedRect(direction.rect) : direction.rect;
    // An angle of 0 is measured against the ellipse with exactly 0.0, as DirectOutline traces it.
    const TOutlineQuality quality
        = MeasureOutline(points, TTurnedEllipse::FromRect(built, degrees != 0 ? RotationAngle(degrees) : 0.0));

    EXPECT_EQ(object["rect"].toArray(), (QJsonArray{direction.rect.Left, direction.rect.Top, direction.rect.Right,
                                                    direction.rect.Bottom}));
    EXPECT_EQ(object["step"].toInt(), step);
    EXPECT_EQ(object["angle"].toDouble(), degrees);
    EXPECT_EQ(object["rect_as"].toString().toStdString(), NameOf(row.rectAs));
    EXPECT_EQ(object["method"].toString(), "direct");
    ExpectMeasures(object, quality);
    // No rounding, axis_points or rounding_offset member appears with the direct method.
    QStringList keys = {"rect",     "step",    "angle", "rect_as", "method",      "count",  "distinct",
                        "max_abs",  "mean_abs", "rms",  "bias",    "mean_offset", "breaks", "repeats"};
    keys.sort();
    EXPECT_EQ(object.keys(), keys);
}

INSTANTIATE_TEST_SUITE_P(DirectionsRectanglesThinnings, CommandDirectMetrics,
                         ::testing::Combine(::testing::ValuesIn(kDirections), ::testing::ValuesIn(kRectAsRows),
                                            ::testing::ValuesIn(kThinningRows)),
                         DirectTableRowName);

// The traced outline of the 300 x 200 ellipse turned by 30 degrees, as
// first measured: each pixel once and every join an 8-neighbour one, where
// the classic's has 104 breaks and 32 repeated pixels.
TEST(CommandDirectMetrics, TheTurnedTraceIsJoinedWithoutRepeats)
{
    const QJsonObject object
        = Metrics({"--rect", "100,100,400,300", "--angle", "30", "--all", "--method", "direct"});
    // 710 points, all of them distinct.
    EXPECT_EQ(object["count"].toInteger(), 710);
    EXPECT_EQ(object["distinct"].toInteger(), 710);
    EXPECT_EQ(object["breaks"]["count"].toInteger(), 0);
    // A largest jump of 1, with no breaks, means each point is one of the eight neighbours of the
    // point before it.
    EXPECT_EQ(object["breaks"]["largest_jump"].toInteger(), 1);
    EXPECT_EQ(object["repeats"]["pixels"].toInteger(), 0);
    EXPECT_LE(object["max_abs"].toDouble(), 0.5);
}

// --flip with the direct method: the thinned trace with y made HEIGHT - 1 - y,
// as the classic ExportFlipped makes it; the same points as the unflipped
// command's, in the same order.
struct DirectFlipRow {
    const char* name;
    TRect rect;
    const char* degrees;
    std::int32_t step;
    std::int32_t height;
    ERectAs rectAs;

    friend void PrintTo(const DirectFlipRow& row, std::ostream* os) { *os << row.name; }
};

class CommandDirectFlip : public ::testing::TestWithParam<DirectFlipRow> {};

TEST_P(CommandDirectFlip, FlipsTheThinnedTrace)
{
    const DirectFlipRow& row = GetParam();
    // The same request is run with and without --flip.
    const std::vector<std::string> request = {"--rect",  RectArgument(row.rect), "--angle",  row.degrees,
                                              "--step",  std::to_string(row.step), "--method", "direct",
                                              "--rect-as", std::string(NameOf(row.rectAs))};
    std::vector<std::string> flipped = request;
    flipped.insert(flipped.end(), {"--flip", std::to_string(row.height)});
    const ProcessResult result = RunCommand(flipped);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Points points = ParseCsv(result.out);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points, DirectOutline(row.rect, row.degrees, row.step, row.rectAs, row.height));
    Points unflipped = ParseCsv(RunCommand(request).out);
    for (TPoint& p : unflipped)
        p.y = static_cast<std::int32_t>(std::int64_t{row.height} - 1 - p.y);
    EXPECT_EQ(points, unflipped);
}

// A height of 1 turns y into −y.
INSTANTIATE_TEST_SUITE_P(
    Heights, CommandDirectFlip,
    ::testing::Values(
        DirectFlipRow{"CanvasUnturned", {100, 150, 412, 808}, "0", 1, 768, ERectAs::Dragged},
        DirectFlipRow{"CanvasStep3At45", {100, 150, 412, 808}, "45", 3, 768, ERectAs::Dragged},
        DirectFlipRow{"DraggedUpLeftStep7", {501, 301, 300, 200}, "-45.5", 7, 480, ERectAs::Dragged},
        DirectFlipRow{"NormalisedStep2QuarterTurn", {501, 301, 300, 200}, "90", 2, 1, ERectAs::Normalised},
        // The trace of 0,-100,10,-90 reaches up to y = -100, which the
        // flip takes exactly to the int32 maximum.
        DirectFlipRow{"ReachesTheMaximum", {0, -100, 10, -90}, "0", 1, 2147483548, ERectAs::Dragged}),
    RowName{});

// Any --rounding or --axis-points refuses the direct method, even the classic value and in either
// order, and --steps refuses it too. Normalising 0,0,10,−2097155 halves a height of 2097155 to
// 1048577, one less than the 1048578 it gives as dragged.
INSTANTIATE_TEST_SUITE_P(
    Method, CommandErrors,
    ::testing::Values(
        ErrorRow{"UnknownMethod", {"--rect", "0,0,8,4", "--method", "fast"}, 2,
                 "unknown --method 'fast': expected classic or direct"},
        ErrorRow{"MethodInCapitals", {"--rect", "0,0,8,4", "--method=Direct"}, 2,
                 "unknown --method 'Direct': expected classic or direct"},
        ErrorRow{"MethodWithoutAValue", {"--rect", "0,0,8,4", "--method"}, 2,
                 "option --method needs a value: classic or direct"},
        ErrorRow{"DirectAndRounding", {"--rect", "0,0,8,4", "--method", "direct", "--rounding", "nearest"}, 2,
                 "--method direct traces the turned curve and cannot be combined with --rounding"},
        ErrorRow{"DefaultRoundingBeforeDirect", {"--rect", "0,0,8,4", "--rounding=up", "--method", "direct"}, 2,
                 "--method direct traces the turned curve and cannot be combined with --rounding"},
        ErrorRow{"DirectAndAxisPoints", {"--rect", "0,0,8,4", "--method", "direct", "--axis-points", "twice"}, 2,
                 "--method direct traces the turned curve and cannot be combined with --axis-points"},
        ErrorRow{"DirectMeasuredWithAxisPoints",
                 {"--rect", "0,0,8,4", "--metrics", "--axis-points", "once", "--method", "direct"}, 2,
                 "--method direct traces the turned curve and cannot be combined with --axis-points"},
        ErrorRow{"StepsAndDirect", {"--rect", "0,0,16,12", "--steps", "--method", "direct"}, 2,
                 "--steps writes the decision table and cannot be combined with --method direct"},
        ErrorRow{"DirectMeasuredAndFlipped", {"--rect", "0,0,8,4", "--method", "direct", "--metrics", "--flip", "768"},
                 2, "--metrics measures the outline as the window draws it and cannot be combined with --flip"},
        ErrorRow{"DirectOfNoWidth", {"--rect", "10,10,10,50", "--method", "direct"}, 1,
                 "rectangle 10,10,10,50 has no width: it has no outline"},
        ErrorRow{"DirectMeasuredOfNoHeight", {"--rect", "10,50,90,50", "--method", "direct", "--metrics"}, 1,
                 "rectangle 10,50,90,50 has no height: it has no outline"},
        ErrorRow{"DirectRadiusAboveTheCap", {"--rect", "0,0,2097154,10", "--method", "direct"}, 1,
                 "rectangle 0,0,2097154,10 is refused: its horizontal radius 1048577 is above 1048576"},
        ErrorRow{"DirectNormalisedUpwardAboveTheCap",
                 {"--rect", "0,0,10,-2097155", "--rect-as", "normalised", "--method", "direct"}, 1,
                 "rectangle 0,0,10,-2097155 is refused: its vertical radius 1048577 is above 1048576"},
        ErrorRow{"DirectPastInt32", {"--rect", "-2147483643,0,-2147483648,10", "--method", "direct", "--all"}, 1,
                 "rectangle -2147483643,0,-2147483648,10 is refused: its outline would leave the 32-bit "
                 "coordinate range"},
        // The classic writes this one turned upright, reaching the int32
        // maximum exactly; the tracer admits a rectangle by its centre and
        // larger radius alone, whatever the angle, and refuses it.
        ErrorRow{"DirectTurnedNearTheRightEnd",
                 {"--rect", "2147482147,0,2147483148,2001", "--angle", "90", "--method", "direct"}, 1,
                 "rectangle 2147482147,0,2147483148,2001 is refused: its outline would leave the 32-bit "
                 "coordinate range"},
        ErrorRow{"DirectMeasuredNearTheRightEnd",
                 {"--rect", "2147482147,0,2147483148,2001", "--method", "direct", "--metrics"}, 1,
                 "rectangle 2147482147,0,2147483148,2001 is refused: its outline would leave the 32-bit "
                 "coordinate range"},
        ErrorRow{"DirectFlipOnePixelPastTheMaximum",
                 {"--rect", "0,-100,10,-90", "--method", "direct", "--flip", "2147483549"}, 1,
                 "rectangle 0,-100,10,-90 flipped in a bitmap 2147483549 pixels high is refused: its outline "
                 "would leave the 32-bit coordinate range"},
        ErrorRow{"DirectFlipOfTheTallestBitmapThinned",
                 {"--rect", "0,-100,10,-90", "--method", "direct", "--flip", "2147483647", "--step", "2"}, 1,
                 "rectangle 0,-100,10,-90 flipped in a bitmap 2147483647 pixels high is refused: its outline "
                 "would leave the 32-bit coordinate range"}),
    RowName{});

} // namespace
