#include "DecisionExplain.h"

#include "DecimalText.h"
#include "Grapellipse.h"

#include <string_view>

namespace {

constexpr std::string_view kMinus = "\u2212";
constexpr std::string_view kDot = "\u00b7";
constexpr std::string_view kSquared = "\u00b2";

// The parts one after another. (GCC 12 warns falsely about a literal added
// to a std::string at -O3, so the texts are appended, never added.)
template <class... Parts>
std::string Cat(const Parts&... parts)
{
    std::string text;
    (text.append(std::string_view(parts)), ...);
    return text;
}

// A number of half pixels as pixels: "5.5", "−0.5", "6".
std::string Halves(std::int64_t twice)
{
    const Int128 value = twice;
    const bool negative = value < 0;
    const Int128 magnitude = negative ? -value : value;
    std::string text(negative ? kMinus : std::string_view());
    text += DecimalText(magnitude / 2);
    if (magnitude % 2 != 0)
        text += ".5";
    return text;
}

TPoint64 Canvas(const TPoint& centre, const TPoint64& offset)
{
    return {centre.x + offset.x, centre.y - offset.y};
}

THalfPoint CanvasHalf(const TPoint& centre, const THalfPoint& offset)
{
    return {2 * std::int64_t{centre.x} + offset.x2, 2 * std::int64_t{centre.y} - offset.y2};
}

// The radii a build can have. Within them every number formed here fits
// 128 bits: A, B <= 2^40 and x, y, p within 64 bits.
bool RadiiInRange(const TDecisionRecord& record)
{
    return record.rx >= 0 && record.rx <= TGrapEllipse::MAX_RADIUS && record.ry >= 0
        && record.ry <= TGrapEllipse::MAX_RADIUS;
}

} // namespace

std::string PointText(const TPoint64& p)
{
    return Cat("(", DecimalText(p.x), ", ", DecimalText(p.y), ")");
}

std::string HalfPointText(const THalfPoint& p)
{
    return Cat("(", Halves(p.x2), ", ", Halves(p.y2), ")");
}

// The loops of TGrapEllipse::DrawShape, replayed for one row. After the plot
// of (x, y) with the value p, region 1 moves to x' = x + 1 and, for p >= 0,
// y' = y − 1, then adds 2·B·x' + B and, where y moved, −2·A·y' (the running
// sums tx = 2·B·x' and ty = 2·A·y' of the code), and goes on while
// 2·B·x' < 2·A·y'. Region 2 moves to y' = y − 1 and, for p <= 0, x' = x + 1,
// then adds 2·B·x' where x moved, −2·A·y' and A, and goes on while y' >= 0.
// Each candidate pair shares the next column (region 1) or row (region 2),
// so the midpoint is (x + 1, y − ½) or (x + ½, y − 1). The numbers are
// formed in 128 bits: for a record of the rasterizer they are those the
// code forms in 64, and a record made up otherwise cannot overflow them.
std::optional<TExplainedStep> ExplainStep(const TDecisionRecord& record, std::size_t k, const TPoint& centre)
{
    if (k >= record.steps.size() || !RadiiInRange(record))
        return std::nullopt;
    const TDecisionStep& step = record.steps[k];
    const Int128 A = Int128{record.rx} * record.rx;
    const Int128 B = Int128{record.ry} * record.ry;
    const std::int64_t x = step.x;
    const std::int64_t y = step.y;
    const Int128 p = step.p;

    TExplainedStep out;
    out.k = k;
    out.region = step.region == 2 ? 2 : 1;
    out.pixel = {x, y};
    out.last = k + 1 == record.steps.size();

    TStepCandidates c;
    bool movesX = false;
    bool movesY = false;
    if (out.region == 1) {
        movesX = true;
        movesY = step.move != EDecisionMove::E;
        c.chosenMove = movesY ? EDecisionMove::SE : EDecisionMove::E;
        c.otherMove = movesY ? EDecisionMove::E : EDecisionMove::SE;
        c.chosen = {x + 1, movesY ? y - 1 : y};
        c.other = {x + 1, movesY ? y : y - 1};
        c.midpoint = {2 * (x + 1), 2 * y - 1};
        out.decision = Cat("p = ", DecimalText(p), p < 0 ? " < 0" : " \u2265 0");
    } else {
        movesY = true;
        movesX = step.move == EDecisionMove::SE;
        c.chosenMove = movesX ? EDecisionMove::SE : EDecisionMove::S;
        c.otherMove = movesX ? EDecisionMove::S : EDecisionMove::SE;
        c.chosen = {movesX ? x + 1 : x, y - 1};
        c.other = {movesX ? x : x + 1, y - 1};
        c.midpoint = {2 * x + 1, 2 * (y - 1)};
        out.decision = Cat("p = ", DecimalText(p), p <= 0 ? " \u2264 0" : " > 0");
    }
    const Int128 nextX = movesX ? x + 1 : x;
    const Int128 nextY = movesY ? y - 1 : y;

    // "2·B·n" with the numbers, and "2·ry²·x" with the names.
    const auto twice = [](Int128 factor, Int128 n) { return Cat("2", kDot, DecimalText(factor), kDot, DecimalText(n)); };
    const auto named = [](std::string_view radius, std::string_view coordinate) {
        return Cat("2", kDot, radius, kSquared, kDot, coordinate);
    };
    if (out.region == 1) {
        const Int128 tx = 2 * B * nextX;
        const Int128 ty = 2 * A * nextY;
        out.loopGoesOn = tx < ty;
        out.loopTest = Cat(named("ry", "x"), " = ", twice(B, nextX), " = ", DecimalText(tx),
                           out.loopGoesOn ? " < " : " \u2265 ", named("rx", "y"), " = ", twice(A, nextY), " = ",
                           DecimalText(ty));
        const Int128 next = p + tx + B - (movesY ? ty : 0);
        out.rule = Cat("p + ", named("ry", "x"), " + ry", kSquared);
        out.update = Cat("p = ", DecimalText(p), " + ", twice(B, nextX), " + ", DecimalText(B));
        if (movesY) {
            out.rule += Cat(" ", kMinus, " ", named("rx", "y"));
            out.update += Cat(" ", kMinus, " ", twice(A, nextY));
        }
        out.update += Cat(" = ", DecimalText(next));
    } else {
        out.loopGoesOn = nextY >= 0;
        out.loopTest = Cat("y = ", DecimalText(nextY), out.loopGoesOn ? " \u2265 0" : " < 0");
        if (!out.loopGoesOn) {
            out.decision.clear();
            return out;
        }
        const Int128 next = p + (movesX ? 2 * B * nextX : 0) - 2 * A * nextY + A;
        const std::string xTerm = movesX ? Cat(" + ", named("ry", "x")) : std::string();
        const std::string xNumbers = movesX ? Cat(" + ", twice(B, nextX)) : std::string();
        out.rule = Cat("p", xTerm, " ", kMinus, " ", named("rx", "y"), " + rx", kSquared);
        out.update = Cat("p = ", DecimalText(p), xNumbers, " ", kMinus, " ", twice(A, nextY), " + ", DecimalText(A), " = ",
                         DecimalText(next));
    }

    c.chosenPixel = Canvas(centre, c.chosen);
    c.otherPixel = Canvas(centre, c.other);
    c.midpointPixel = CanvasHalf(centre, c.midpoint);
    out.candidates = c;
    return out;
}

std::optional<TExplainedStart> ExplainRegionStart(const TDecisionRecord& record, int region)
{
    if (!RadiiInRange(record))
        return std::nullopt;
    TExplainedStart out;
    out.region = region;
    if (region == 1) {
        out.start = {0, record.ry};
        out.midpoint = {2, 2 * record.ry - 1};
        out.value = record.start1;
        out.formula = record.Region1Formula();
    } else if (region == 2 && record.reachedRegion2) {
        out.start = {record.x2, record.y2};
        out.midpoint = {2 * std::int64_t{record.x2} + 1, 2 * (std::int64_t{record.y2} - 1)};
        out.value = record.start2;
        out.formula = record.Region2Formula();
    } else {
        return std::nullopt;
    }
    return out;
}
