/*
 * Builds the formula texts of a TDecisionRecord's start values with its numbers filled in, and
 * resets a record. Region1Formula and Region2Formula square the radii in 128 bits and write every
 * number through DecimalText. Region2Formula writes the exact start, a multiple of ¼, through
 * Quarters, then the truncated integer. MoveName gives the letters the tables print.
 */
#include "DecisionRecord.h"

#include "DecimalText.h"

#include <string_view>

namespace {

// A multiple of 1/4, given as four times its value, in decimals.
std::string Quarters(Int128 fourTimes)
{
    // Indexed by the magnitude of the remainder, 0 to 3.
    static constexpr std::string_view fraction[] = {"", ".25", ".5", ".75"};
    const Int128 whole = fourTimes / 4;
    const auto rest = static_cast<int>(fourTimes % 4);
    // Division truncates toward zero, so for −1 (−0.25) whole is 0 and would lose the sign; the
    // minus is then written out, giving "−0.25". For −7, whole is −1 and rest −3, giving "−1.75".
    std::string text = whole == 0 && rest < 0 ? "\u22120" : DecimalText(whole);
    text += fraction[rest < 0 ? -rest : rest];
    return text;
}

} // namespace

void TDecisionRecord::Reset()
{
    rx = 0;
    ry = 0;
    start1 = 0;
    start2 = 0;
    start2Quarters = 0;
    x2 = 0;
    y2 = 0;
    reachedRegion2 = false;
    region2Begin = 0;
    steps.clear();
}

std::string TDecisionRecord::Region1Formula() const
{
    const Int128 A = Int128{rx} * rx;
    const Int128 B = Int128{ry} * ry;
    std::string text = "ry\u00b2 \u2212 rx\u00b2\u00b7ry + rx\u00b2/4 = ";
    text += DecimalText(B) + " \u2212 " + DecimalText(A) + "\u00b7" + DecimalText(ry) + " + " + DecimalText(A) + "/4";
    text += " = " + DecimalText(B) + " \u2212 " + DecimalText(A * ry) + " + " + DecimalText(A / 4);
    text += " = " + DecimalText(start1);
    return text;
}

std::string TDecisionRecord::Region2Formula() const
{
    const Int128 A = Int128{rx} * rx;
    const Int128 B = Int128{ry} * ry;
    // (2·x2 + 1)² is four times (x2 + ½)², so B·(2·x2 + 1)² is already the four-times value that
    // Quarters takes.
    const Int128 twoX1 = 2 * Int128{x2} + 1;
    const Int128 yMinus1 = Int128{y2} - 1;
    std::string text = "ry\u00b2\u00b7(x + \u00bd)\u00b2 + rx\u00b2\u00b7(y \u2212 1)\u00b2 \u2212 rx\u00b2\u00b7ry\u00b2 = ";
    text += DecimalText(B) + "\u00b7(" + DecimalText(x2) + " + \u00bd)\u00b2 + " + DecimalText(A) + "\u00b7(" + DecimalText(y2)
        + " \u2212 1)\u00b2 \u2212 " + DecimalText(A) + "\u00b7" + DecimalText(B);
    text += " = " + Quarters(B * twoX1 * twoX1) + " + " + DecimalText(A * yMinus1 * yMinus1) + " \u2212 "
        + DecimalText(A * B);
    // 4·start2 + start2Quarters gives back four times the exact start; e.g. start2 0 and
    // start2Quarters 1 give "0.25", then " → 0".
    text += " = " + Quarters(4 * Int128{start2} + start2Quarters);
    if (start2Quarters != 0)
        text += " \u2192 " + DecimalText(start2);
    return text;
}

const char* MoveName(EDecisionMove move)
{
    switch (move) {
    case EDecisionMove::E:
        return "E";
    case EDecisionMove::SE:
        return "SE";
    case EDecisionMove::S:
        return "S";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}
