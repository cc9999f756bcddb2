/*
 * Records the decisions of ellipse builds and checks their CSV text: a header, then one line per
 * step with its index, region, pixel, decision value and move. The text must be written whole,
 * whether to a stream or to a sink that takes pieces and may refuse them.
 */
#include "DecisionCsv.h"
#include "Grapellipse.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds from rect with recording on and returns the recorded steps.
TDecisionRecord Record(const TRect& rect)
{
    TGrapEllipse ellipse(768);
    ellipse.SetRecordDecisions(true);
    EXPECT_TRUE(ellipse.BuildFromRect(rect));
    return ellipse.Decisions();
}

std::string Csv(const TDecisionRecord& record)
{
    std::ostringstream out;
    EXPECT_TRUE(WriteDecisionsCsv(record, out));
    return out.str();
}

TEST(DecisionCsv, WorkedExampleOfRadiiEightAndSix)
{
    // Radii 8 and 6 about (8, 6). Region 1 starts at p = 36 − 64·6 + 64/4 = −332. Region 2
    // restarts at (7, 3) with 36·7.5² + 64·2² − 64·36 = −23.
    EXPECT_EQ(Csv(Record({0, 0, 16, 12})),
              "k,region,x,y,p,move\n"
              "0,1,0,6,-332,E\n"
              "1,1,1,6,-224,E\n"
              "2,1,2,6,-44,E\n"
              "3,1,3,6,208,SE\n"
              "4,1,4,5,-108,E\n"
              "5,1,5,5,288,SE\n"
              "6,1,6,4,244,SE\n"
              "7,2,7,3,-23,SE\n"
              "8,2,8,2,361,S\n"
              "9,2,8,1,297,S\n"
              "10,2,8,0,361,S\n");
}

TEST(DecisionCsv, EmptyRecordIsTheHeaderAlone)
{
    EXPECT_EQ(Csv(TDecisionRecord{}), "k,region,x,y,p,move\n");
}

// The largest values a row can hold take the longest line.
TEST(DecisionCsv, ExtremeValuesAreWrittenInFull)
{
    TDecisionRecord record;
    // The fields run p, x, y, region, move, while the line order is region, x, y, p.
    record.steps = {{INT64_MIN, INT32_MIN, INT32_MAX, 2, EDecisionMove::SE}, {INT64_MAX, 0, 0, 1, EDecisionMove::E}};
    EXPECT_EQ(Csv(record), "k,region,x,y,p,move\n"
                           "0,2,-2147483648,2147483647,-9223372036854775808,SE\n"
                           "1,1,0,0,9223372036854775807,E\n");
}

// A large record crosses the buffer many times; the text is the same as row
// by row formatting, and the pieces are whole lines of at most 64 KiB.
TEST(DecisionCsv, LargeRecordIsWrittenInWholeLines)
{
    // Radii of 100,000 and 60,000 give enough rows to fill the 64 KiB pieces many times over.
    const TDecisionRecord record = Record({0, 0, 200000, 120000});
    std::ostringstream expected;
    expected << "k,region,x,y,p,move\n";
    for (std::size_t k = 0; k < record.steps.size(); ++k) {
        const TDecisionStep& s = record.steps[k];
        expected << k << ',' << int{s.region} << ',' << s.x << ',' << s.y << ',' << s.p << ',' << MoveName(s.move)
                 << '\n';
    }
    std::string text;
    std::size_t pieces = 0;
    ASSERT_TRUE(WriteDecisionsCsv(record, [&](std::string_view piece) {
        EXPECT_LE(piece.size(), std::size_t{1} << 16);
        EXPECT_EQ(piece.back(), '\n');
        text += piece;
        ++pieces;
        return true;
    }));
    EXPECT_GT(pieces, 10u);
    EXPECT_EQ(text, expected.str());
}

// A sink that fails stops the writing: it is not asked again.
TEST(DecisionCsv, StopsAtTheFirstRefusedPiece)
{
    const TDecisionRecord record = Record({0, 0, 200000, 120000});
    int calls = 0;
    // The sink accepts its first piece and refuses the second, so exactly two calls are made.
    EXPECT_FALSE(WriteDecisionsCsv(record, [&](std::string_view) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);

    std::ostringstream failed;
    // A stream already in a failed state also makes the write report false.
    failed.setstate(std::ios::badbit);
    EXPECT_FALSE(WriteDecisionsCsv(record, failed));
}

} // namespace
