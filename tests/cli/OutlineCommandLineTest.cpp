// The argument parser in-process: the readings of numbers that the command's
// own table does not show in its output.
#include "OutlineCommandLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Hands the arguments straight to ParseOutlineCommandLine, with no process started.
OutlineCommandLine Parse(std::vector<std::string_view> arguments)
{
    return ParseOutlineCommandLine(arguments);
}

// One way of writing an angle, and the double it must read as.
struct AngleRow {
    const char* name;
    const char* text;
    double degrees;

    // gtest shows the row by its text in failure messages, instead of dumping its bytes.
    friend void PrintTo(const AngleRow& row, std::ostream* os) { *os << row.text; }
};

class AngleReading : public ::testing::TestWithParam<AngleRow> {};

TEST_P(AngleReading, ReadsTheNearestDouble)
{
    const AngleRow& row = GetParam();
    const OutlineCommandLine command = Parse({"--rect", "0,0,8,4", "--angle", row.text});
    ASSERT_EQ(command.action, OutlineCommandLine::Action::Run) << command.error;
    // 0.0 == -0.0 holds, so the sign is checked separately below.
    EXPECT_EQ(command.request.angleDegrees, row.degrees);
    EXPECT_EQ(std::signbit(command.request.angleDegrees), std::signbit(row.degrees));
}

// A bare leading or trailing point is accepted, and so is an exponent. A value below the smallest
// subnormal reads as zero, keeping its sign, however long or huge its exponent; overflow, by
// contrast, is an error. The generator names each case by row.name, which may hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, AngleReading,
    ::testing::Values(AngleRow{"Whole", "90", 90.0}, AngleRow{"Negative", "-45", -45.0},
                      AngleRow{"Fraction", "12.5", 12.5}, AngleRow{"LeadingPoint", ".5", 0.5},
                      AngleRow{"TrailingPoint", "5.", 5.0}, AngleRow{"Exponent", "1e2", 100.0},
                      AngleRow{"LargestDouble", "1.7976931348623157e308", std::numeric_limits<double>::max()},
                      AngleRow{"Subnormal", "4.9e-324", std::numeric_limits<double>::denorm_min()},
                      AngleRow{"TooSmallIsZero", "1e-400", 0.0},
                      AngleRow{"TooSmallNegativeIsMinusZero", "-1e-400", -0.0},
                      AngleRow{"TooSmallWithManyZeros", "0.0000000000000000000001e-400", 0.0},
                      AngleRow{"TooSmallHugeExponent", "1e-99999999999999999999999", 0.0},
                      AngleRow{"MinusZero", "-0", -0.0}),
    [](const auto& row) { return std::string(row.param.name); });

// These texts are malformed: a plus sign, spaces, hex, a missing or trailing exponent, infinities
// and NaN, a doubled minus and a decimal comma. Each error must begin with "invalid --angle";
// rfind from position 0 is a prefix test.
TEST(AngleReading, RejectsWhatIsNotAFiniteDecimalNumber)
{
    for (const char* text : {"", "+5", " 5", "5 ", "0x10", "1e", "1e5x", "inf", "-inf", "nan", "infinity", "--5",
                             "1,5"}) {
        const OutlineCommandLine command = Parse({"--rect", "0,0,8,4", "--angle", text});
        EXPECT_EQ(command.action, OutlineCommandLine::Action::UsageError) << "'" << text << "'";
        EXPECT_EQ(command.error.rfind("invalid --angle", 0), 0u) << command.error;
    }
    // These texts are well formed but overflow a double. 100000000000000000000e300 is 1e320 and
    // 0.0000001e316 is 1e309, so the digits before the exponent count, not the exponent alone.
    for (const char* text : {"1e309", "-1e309", "1e99999999999999999999", "100000000000000000000e300",
                             "0.0000001e316"}) {
        const OutlineCommandLine command = Parse({"--rect", "0,0,8,4", "--angle", text});
        EXPECT_EQ(command.action, OutlineCommandLine::Action::UsageError) << text;
        EXPECT_NE(command.error.find("out of range"), std::string::npos) << command.error;
    }
}

TEST(RectReading, TakesTheInt32RangeExactly)
{
    // Both int32 ends are accepted, "-0" reads as 0, and leading zeros are allowed: 0007 is 7.
    const OutlineCommandLine edge = Parse({"--rect", "-2147483648,2147483647,-0,0007"});
    ASSERT_EQ(edge.action, OutlineCommandLine::Action::Run) << edge.error;
    EXPECT_EQ(edge.request.rect, (TRect{-2147483648, 2147483647, 0, 7}));
    // One past each end, -2147483649 and 2147483648, is out of range rather than malformed.
    for (const char* text : {"-2147483649,0,1,1", "0,0,1,2147483648"})
        EXPECT_NE(Parse({"--rect", text}).error.find("out of range"), std::string::npos) << text;
    // Empty fields, a plus sign, a fifth or missing field, another separator and a trailing space
    // all count as malformed.
    for (const char* text : {"", ",,,", "1,2,3,", ",1,2,3", "+1,2,3,4", "1,2,3,4,", "1;2;3;4", "1,2,3,4 "})
        EXPECT_NE(Parse({"--rect", text}).error.find("expected four whole numbers"), std::string::npos) << text;
}

TEST(OptionReading, ChoosesTheExport)
{
    // Without --all or --flip the export is the decimated one.
    EXPECT_EQ(Parse({"--rect", "0,0,8,4"}).request.exportKind, OutlineExport::Decimated);
    EXPECT_EQ(Parse({"--rect", "0,0,8,4", "--all"}).request.exportKind, OutlineExport::All);
    // Options may come before --rect, and --flip takes the bitmap height as its value.
    const OutlineCommandLine flipped = Parse({"--flip", "480", "--rect", "0,0,8,4", "--step", "4"});
    EXPECT_EQ(flipped.request.exportKind, OutlineExport::Flipped);
    EXPECT_EQ(flipped.request.flipHeight, 480);
    EXPECT_EQ(flipped.request.step, 4);
    // -o takes its value attached, and a trailing "--" ends the options with nothing after it.
    const OutlineCommandLine output = Parse({"--rect", "0,0,8,4", "-oout.svg", "--format", "svg", "--"});
    EXPECT_EQ(output.request.outputFile, "out.svg");
    EXPECT_EQ(output.request.format, OutlineFormat::Svg);
    // Any argument after "--" is a stray one, and so a usage error.
    EXPECT_EQ(Parse({"--rect", "0,0,8,4", "--", "x"}).action, OutlineCommandLine::Action::UsageError);
}

TEST(OptionReading, MessagesStayOnOneLine)
{
    // Five bytes given with an explicit length: control characters, DEL and a byte above 0x7f.
    const std::string bytes("\x01\n\r\x7f\xff", 5);
    const std::string longName = "--" + std::string(500, 'a');
    // The bad bytes given as an option, as a --rect value and as a --format value, and then an
    // option name 502 characters long.
    for (const std::vector<std::string_view>& arguments :
         {std::vector<std::string_view>{bytes}, {"--rect", bytes}, {"--rect", "0,0,1,1", "--format", bytes},
          {longName}}) {
        const OutlineCommandLine command = Parse(arguments);
        ASSERT_EQ(command.action, OutlineCommandLine::Action::UsageError);
        for (const char c : command.error)
            EXPECT_TRUE(c >= 0x20 && c < 0x7f) << command.error;
        // The 500-letter name must not be echoed whole.
        EXPECT_LT(command.error.size(), 200u);
    }
}


// The outline options and --metrics as the parser reads them: the last value
// of an option counts, and "--name value" and "--name=value" are alike.
struct OptionsReadingRow {
    const char* name;
    std::vector<std::string_view> arguments;
    // The options expected after parsing; {} stands for the defaults.
    TOutlineOptions options;
    bool metrics;

    friend void PrintTo(const OptionsReadingRow& row, std::ostream* os) { *os << row.name; }
};

class OptionsReading : public ::testing::TestWithParam<OptionsReadingRow> {};

TEST_P(OptionsReading, SetsTheRequest)
{
    const OptionsReadingRow& row = GetParam();
    // Every row starts from a valid --rect, so only its own arguments can make it fail.
    std::vector<std::string_view> arguments = {"--rect", "0,0,8,4"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    const OutlineCommandLine command = Parse(arguments);
    ASSERT_EQ(command.action, OutlineCommandLine::Action::Run) << command.error;
    // Compares the whole TOutlineOptions, so an option set by mistake fails as well.
    EXPECT_EQ(command.request.options, row.options);
    EXPECT_EQ(command.request.metrics, row.metrics);
}

// A braced TOutlineOptions lists rounding, rect-as, axis points and method in that order and
// leaves the rest at their defaults. DefaultsGivenOutright shows those defaults are up, dragged
// and twice, and ClassicGivenOutright that the method's default is classic. A flag repeated, as
// --metrics twice, is no error.
INSTANTIATE_TEST_SUITE_P(
    Arguments, OptionsReading,
    ::testing::Values(
        OptionsReadingRow{"Defaults", {}, {}, false},
        OptionsReadingRow{"Nearest", {"--rounding", "nearest"}, {ERounding::Nearest}, false},
        OptionsReadingRow{"NormalisedAttached", {"--rect-as=normalised"}, {ERounding::Up, ERectAs::Normalised}, false},
        OptionsReadingRow{"Once", {"--axis-points", "once"}, {ERounding::Up, ERectAs::Dragged, EAxisPoints::Once},
                          false},
        OptionsReadingRow{"DefaultsGivenOutright",
                          {"--rounding=up", "--rect-as", "dragged", "--axis-points", "twice"}, {}, false},
        OptionsReadingRow{"LastValueCounts",
                          {"--rounding", "nearest", "--rounding", "up", "--axis-points=once", "--axis-points=twice",
                           "--rect-as", "dragged", "--rect-as", "normalised"},
                          {ERounding::Up, ERectAs::Normalised, EAxisPoints::Twice}, false},
        OptionsReadingRow{"Metrics", {"--metrics"}, {}, true},
        OptionsReadingRow{"MetricsTwice", {"--metrics", "--metrics"}, {}, true},
        OptionsReadingRow{"MetricsAsJsonWithEveryOption",
                          {"--format", "json", "--metrics", "--all", "--rounding", "nearest", "--rect-as", "normalised",
                           "--axis-points", "once"},
                          {ERounding::Nearest, ERectAs::Normalised, EAxisPoints::Once}, true},
        OptionsReadingRow{"Direct", {"--method", "direct"},
                          {ERounding::Up, ERectAs::Dragged, EAxisPoints::Twice, EMethod::Direct}, false},
        OptionsReadingRow{"ClassicGivenOutright", {"--method=classic"}, {}, false},
        OptionsReadingRow{"LastMethodCounts", {"--method", "direct", "--method=classic", "--rounding", "nearest"},
                          {ERounding::Nearest}, false},
        OptionsReadingRow{"DirectNormalisedMeasured",
                          {"--method=classic", "--rect-as", "normalised", "--method", "direct", "--metrics", "--all"},
                          {ERounding::Up, ERectAs::Normalised, EAxisPoints::Twice, EMethod::Direct}, true}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
