/*
 * Writes decision records as Markdown and LaTeX tables and checks the text exactly, along with
 * cell escaping and picking a table format from a file name. WriteDecisions gets its output
 * through a sink callback: each call receives one piece of text, and the callback returns true to
 * keep the writing going. Written gathers every piece into one string so the whole table can be
 * compared. The large-record test builds a real ellipse so the table runs past the writer's
 * buffer. It then checks that every piece holds whole lines, and that a sink which refuses ends
 * the writing at once.
 */
#include "DecisionTables.h"
#include "EllipseTestSupport.h"
#include "Grapellipse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <ostream>
#include <string>

namespace {

using enum EDecisionMove;

// A small record: two rows, one with a negative p.
TDecisionRecord SmallRecord()
{
    // Only the radii and the rows are set; the start values keep their defaults, because the
    // writers print just the rows.
    TDecisionRecord record;
    record.rx = 4;
    record.ry = 2;
    record.steps = {{-24, 0, 2, 1, E}, {33, 4, 0, 2, SE}};
    return record;
}

std::string Written(EStepsFormat format, const TDecisionRecord& record)
{
    std::string text;
    // The sink accepts every piece, so WriteDecisions must return true here.
    EXPECT_TRUE(WriteDecisions(format, record, [&text](std::string_view piece) {
        text += piece;
        return true;
    }));
    return text;
}

TEST(DecisionMarkdown, HeaderAlignmentAndRows)
{
    // The first column, k, counts rows from 0. Numeric columns are right-aligned with ---: and the
    // move column is left-aligned with :---.
    EXPECT_EQ(Written(EStepsFormat::Markdown, SmallRecord()),
              "| k | region | x | y | p | move |\n"
              "| ---: | ---: | ---: | ---: | ---: | :--- |\n"
              "| 0 | 1 | 0 | 2 | -24 | E |\n"
              "| 1 | 2 | 4 | 0 | 33 | SE |\n");
}

TEST(DecisionMarkdown, EmptyRecordIsTheHeaderAlone)
{
    // With no rows, the output is the header line and the alignment line alone.
    EXPECT_EQ(Written(EStepsFormat::Markdown, TDecisionRecord{}),
              "| k | region | x | y | p | move |\n| ---: | ---: | ---: | ---: | ---: | :--- |\n");
}

TEST(DecisionLatex, TabularWithRulesAndMathMinus)
{
    // Negative values go inside $...$ so LaTeX sets a math minus; 33 stays plain. The column spec
    // rrrrrl right-aligns five columns and left-aligns the move.
    EXPECT_EQ(Written(EStepsFormat::Latex, SmallRecord()),
              "\\begin{tabular}{rrrrrl}\n"
              "\\hline\n"
              "k & region & x & y & p & move \\\\\n"
              "\\hline\n"
              "0 & 1 & 0 & 2 & $-24$ & E \\\\\n"
              "1 & 2 & 4 & 0 & 33 & SE \\\\\n"
              "\\hline\n"
              "\\end{tabular}\n");
}

TEST(DecisionLatex, ExtremeValuesAreWrittenInFull)
{
    TDecisionRecord record;
    // Holds the int64 and int32 extremes in one row; k is 0 and the region is 2, and every digit
    // must appear.
    record.steps = {{INT64_MIN, INT32_MIN, INT32_MAX, 2, S}};
    const std::string text = Written(EStepsFormat::Latex, record);
    EXPECT_NE(text.find("0 & 2 & $-2147483648$ & 2147483647 & $-9223372036854775808$ & S \\\\\n"), std::string::npos)
        << text;
}

struct EscapeRow {
    const char* name;
    std::string text;
    std::string markdown;
    std::string latex;

    friend void PrintTo(const EscapeRow& row, std::ostream* os) { *os << row.name; }
};

class Escaping : public ::testing::TestWithParam<EscapeRow> {};

TEST_P(Escaping, SetsEverySpecialCharacterLiterally)
{
    EXPECT_EQ(EscapeMarkdownCell(GetParam().text), GetParam().markdown);
    EXPECT_EQ(EscapeLatex(GetParam().text), GetParam().latex);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, Escaping,
    ::testing::Values(EscapeRow{"PlainTextStays", "SE -332", "SE -332", "SE -332"},
                      EscapeRow{"TableBarAndBackslash", "a|b\\c", "a\\|b\\\\c", "a|b\\textbackslash{}c"},
                      EscapeRow{"LatexSpecials", "$5 & 10% #1 x_2 {y}", "$5 & 10% #1 x\\_2 {y}",
                                "\\$5 \\& 10\\% \\#1 x\\_2 \\{y\\}"},
                      EscapeRow{"TildeAndCaret", "~^", "~^", "\\textasciitilde{}\\textasciicircum{}"},
                      EscapeRow{"MarkdownEmphasisAndLinks", "*a* `b` [c] <d>", "\\*a\\* \\`b\\` \\[c\\] \\<d\\>",
                                "*a* `b` [c] <d>"},
                      EscapeRow{"LineBreaksBecomeSpaces", "a\nb\r\nc", "a b  c", "a b  c"}),
    RowName{});

struct FormatRow {
    const char* name;
    const char* fileName;
    std::optional<EStepsFormat> format;

    friend void PrintTo(const FormatRow& row, std::ostream* os) { *os << row.name; }
};

class StepsFormatOfName : public ::testing::TestWithParam<FormatRow> {};

TEST_P(StepsFormatOfName, ComesFromTheExtension)
{
    // The extension is matched without regard to case and only in the last path component, so
    // a.tex/steps has no format.
    EXPECT_EQ(StepsFormatFromFileName(GetParam().fileName), GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(
    Names, StepsFormatOfName,
    ::testing::Values(FormatRow{"Csv", "/tmp/steps.csv", EStepsFormat::Csv},
                      FormatRow{"MarkdownUpperCase", "steps.MD", EStepsFormat::Markdown},
                      FormatRow{"Latex", "a.b/steps.tex", EStepsFormat::Latex},
                      FormatRow{"DotInTheFolderOnly", "a.tex/steps", std::nullopt},
                      FormatRow{"UnknownExtension", "steps.txt", std::nullopt},
                      FormatRow{"NoExtension", "steps", std::nullopt}),
    RowName{});

TEST(StepsFormat, ExtensionsReadBack)
{
    // Each format's own extension must map back to that format.
    for (const EStepsFormat format : STEPS_FORMATS)
        EXPECT_EQ(StepsFormatFromFileName("x." + std::string(StepsFormatExtension(format))), format);
}

// A large record crosses the buffer: every row is there, in pieces of whole
// lines, and a sink that refuses stops the writing with false.
TEST(DecisionTables, LargeRecordInWholeLinesAndRefusalStops)
{
    TGrapEllipse ellipse(768);
    ellipse.SetRecordDecisions(true);
    // A build of radii 100000 and 60000 gives enough rows to need several pieces.
    ASSERT_TRUE(ellipse.BuildFromRect({0, 0, 200000, 120000}));
    const TDecisionRecord& record = ellipse.Decisions();
    for (const EStepsFormat format : {EStepsFormat::Markdown, EStepsFormat::Latex}) {
        std::size_t pieces = 0;
        std::size_t lines = 0;
        ASSERT_TRUE(WriteDecisions(format, record, [&](std::string_view piece) {
            // Each piece ends with a newline, so no line is split between two pieces.
            EXPECT_EQ(piece.back(), '\n');
            lines += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
            ++pieces;
            return true;
        }));
        EXPECT_GT(pieces, 2u);
        // Markdown adds 2 lines, the header and the alignment line. LaTeX adds 6: begin, three
        // \hline, the header and end.
        EXPECT_EQ(lines, record.steps.size() + (format == EStepsFormat::Markdown ? 2 : 6));
        std::size_t offered = 0;
        EXPECT_FALSE(WriteDecisions(format, record, [&](std::string_view) {
            ++offered;
            return false;
        }));
        // A sink that refuses the first piece gets exactly one call, and WriteDecisions returns
        // false.
        EXPECT_EQ(offered, 1u);
    }
}

} // namespace
