/*
 * Tests the palette's colours by simulating how they look under protanopia, deuteranopia,
 * tritanopia and in greyscale, and by measuring CIEDE2000 differences between colours that can
 * meet on screen. Each colour goes through Seen (the simulation, in sRGB), then LabOf (CIELAB),
 * then Ciede2000; Difference chains the three. The formula is first checked against published
 * pairs; then come the meeting pairs, the distance scale's falling lightness and its ends, its
 * clamping, and the outline's exact red.
 */
#include "Palette.h"

#include <QtTest>

#include <array>
#include <cmath>
#include <numbers>

// The palette against colour-vision deficiencies: the simulation of Machado,
// Oliveira and Fernandes (2009) at full severity, greyscale by relative
// luminance, and CIEDE2000 differences (checked against Sharma, Wu and
// Dalal's 2005 test data) between every pair of colours that mean different
// things and can meet on screen.
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
// A CIELAB colour: lightness L from 0 (black) to about 100 (white), and a and b as the opponent
// axes.
struct Lab {
    double L;
    double a;
    double b;
};

// Grey is not a deficiency but the greyscale view, which is checked separately.
enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia, Grey };
// The visions every meeting pair must pass; greyscale is left out here because only pairs with the
// outline are held to it.
constexpr std::array<Vision, 4> kDeficiencies{Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                              Vision::Tritanopia};

const char* NameOf(Vision v)
{
    switch (v) {
    case Vision::Normal: return "normal";
    case Vision::Protanopia: return "protanopia";
    case Vision::Deuteranopia: return "deuteranopia";
    case Vision::Tritanopia: return "tritanopia";
    case Vision::Grey: return "grey";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

// Machado et al.'s matrices for severity 1.0, applied to linear RGB.
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{{{1.255528, -0.076749, -0.178779},
                              {-0.078411, 0.930809, 0.147602},
                              {0.004733, 0.691367, 0.303900}}};

// The sRGB transfer function: a channel from 0 to 255 becomes linear light from 0 to 1, linear
// below 0.04045 and a 2.4 power above.
double Decode(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Encode(double linear)
{
    // The matrices can give values outside 0..1 for saturated colours, so those are clamped before
    // the inverse transfer; the result is left unrounded.
    const double v = std::clamp(linear, 0.0, 1.0);
    return 255 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
}

// The colour as seen, in sRGB (0 to 255, not rounded).
std::array<double, 3> Seen(const QColor& c, Vision v)
{
    const std::array<double, 3> lin{Decode(c.red()), Decode(c.green()), Decode(c.blue())};
    // Normal returns the channels as they are, skipping the round trip through linear light so
    // that no rounding enters the reference.
    if (v == Vision::Normal)
        return {double(c.red()), double(c.green()), double(c.blue())};
    if (v == Vision::Grey) {
        // The relative luminance weights sum to 1, so a neutral grey keeps its value.
        const double y = Encode(0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]);
        return {y, y, y};
    }
    // Normal and Grey have returned already, so the last branch is reached only for tritanopia.
    const Matrix& m = v == Vision::Protanopia ? kProtanopia : v == Vision::Deuteranopia ? kDeuteranopia : kTritanopia;
    std::array<double, 3> out{};
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = Encode(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2]);
    return out;
}

// sRGB (D65) to CIELAB.
Lab LabOf(const std::array<double, 3>& rgb)
{
    // The same transfer as Decode, applied to the unrounded doubles that Seen gives.
    const auto lin = [](double c) {
        c /= 255;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = lin(rgb[0]);
    const double g = lin(rgb[1]);
    const double b = lin(rgb[2]);
    // X and Z are divided by the D65 white, so white gives X, Y and Z of about 1, hence L near 100
    // and a, b near 0.
    const double X = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double Y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double Z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // A cube root above (6/29)^3 and a linear segment below it; black gives f = 16/116 and so L =
    // 0.
    const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

Lab LabOf(const QColor& c, Vision v = Vision::Normal)
{
    return LabOf(Seen(c, v));
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// CIEDE2000 as Sharma, Wu and Dalal write it out, kL = kC = kH = 1.
double Ciede2000(const Lab& one, const Lab& two)
{
    // The chroma of each colour before the a axis is adjusted.
    const double c1 = std::hypot(one.a, one.b);
    const double c2 = std::hypot(two.a, two.b);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    // G stretches the a axis by a factor of up to 1.5 when the mean chroma is low; as chroma
    // grows, G falls toward 0 and the factor toward 1.
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * one.a;
    const double a2 = (1 + g) * two.a;
    const double cp1 = std::hypot(a1, one.b);
    const double cp2 = std::hypot(a2, two.b);
    const auto hue = [](double b, double a) {
        // A neutral colour has no hue, so 0 is used; the branches below skip the hue terms when
        // either chroma is zero.
        if (a == 0 && b == 0)
            return 0.0;
        const double h = std::atan2(b, a) * 180 / std::numbers::pi;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(one.b, a1);
    const double h2 = hue(two.b, a2);
    // Differences run from one to two; swapping the colours flips every sign, which the squares
    // and the dC times dH product both ignore, so the result is symmetric, as the test checks.
    const double dL = two.L - one.L;
    const double dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        // The hue difference is wrapped into -180..180: h1 = 350 and h2 = 10 give -340, wrapped to
        // 20.
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    // dH turns the hue angle difference into a distance, scaled by the geometric mean of the
    // chromas.
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2));
    const double lMean = (one.L + two.L) / 2;
    const double cpMean = (cp1 + cp2) / 2;
    // With a neutral colour its hue is 0, so the sum is the other colour's hue.
    double hMean = h1 + h2;
    if (cp1 * cp2 != 0) {
        // Hues more than 180 apart are averaged the short way round: 350 and 10 sum to 360, which
        // is not below 360, so the mean is (360 - 360) / 2 = 0 rather than 180.
        if (std::fabs(h1 - h2) <= 180)
            hMean = (h1 + h2) / 2;
        else
            hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    // T weights the hue term by where the mean hue lies.
    const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
        0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
    // dTheta and rC form the rotation term rT, which couples the chroma and hue differences near a
    // mean hue of 275 degrees.
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cpMean7 = std::pow(cpMean, 7);
    const double rC = 2 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7)));
    const double l50 = (lMean - 50) * (lMean - 50);
    // The weights grow with distance from the middle lightness of 50 and with chroma, so equal raw
    // differences count for less there.
    const double sL = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sC = 1 + 0.045 * cpMean;
    const double sH = 1 + 0.015 * cpMean * t;
    const double rT = -std::sin(Radians(2 * dTheta)) * rC;
    // kL, kC and kH are 1, so each difference is divided by its weight alone.
    return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) + rT * (dC / sC) * (dH / sH));
}

double Difference(const QColor& x, const QColor& y, Vision v)
{
    return Ciede2000(LabOf(x, v), LabOf(y, v));
}

// The least CIEDE2000 difference that any checked pair may have.
constexpr double kLeastDifference = 15;
// Stands for the white canvas in the pairs.
constexpr QColor kWhite{255, 255, 255};

} // namespace

// Lets Lab be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Lab)

class PaletteTest : public QObject {
    Q_OBJECT

private slots:
    void ciede2000MatchesThePublishedData_data();
    void ciede2000MatchesThePublishedData();
    void simulationsKeepGreyAndMoveColours();
    void coloursThatMeetDifferUnderEveryVision_data();
    void coloursThatMeetDifferUnderEveryVision();
    void distanceScaleReadsInGrey();
    void distanceScaleEndsDifferUnderEveryVision();
    void distanceScaleClampsAndIsSymmetric();
    void outlineStaysPureRed();
};

// Rows of Sharma, Wu and Dalal's Table 1 (pair numbers as there): the hue
// turning past 0/360, the mean hue's two cases, neutral colours, and a
// large difference.
void PaletteTest::ciede2000MatchesThePublishedData_data()
{
    QTest::addColumn<Lab>("one");
    QTest::addColumn<Lab>("two");
    QTest::addColumn<double>("expected");
    QTest::newRow("pair 1, blue, hue near 270") << Lab{50, 2.6772, -79.7751} << Lab{50, 0, -82.7485} << 2.0425;
    QTest::newRow("pair 4, blue, the other side") << Lab{50, -1.3802, -84.2814} << Lab{50, 0, -82.7485} << 1.0000;
    QTest::newRow("pair 7, one neutral") << Lab{50, 0, 0} << Lab{50, -1, 2} << 2.3669;
    QTest::newRow("pair 15, hues across 0 and 180") << Lab{50, 2.49, -0.001} << Lab{50, -2.49, 0.0011} << 7.2195;
    QTest::newRow("pair 20, large") << Lab{50, 2.5, 0} << Lab{73, 25, -18} << 27.1492;
    QTest::newRow("pair 22, large, hue mean wraps") << Lab{50, 2.5, 0} << Lab{56, -27, -3} << 31.9030;
    QTest::newRow("pair 23") << Lab{50, 2.5, 0} << Lab{58, 24, 15} << 19.4535;
    QTest::newRow("pair 28, green") << Lab{60.2574, -34.0099, 36.2677} << Lab{60.4626, -34.1751, 39.4387} << 1.2644;
    QTest::newRow("pair 32, blue violet") << Lab{22.7233, 20.0904, -46.6940} << Lab{23.0331, 14.9730, -42.5619}
                                          << 2.0373;
    QTest::newRow("pair 34, light") << Lab{90.8027, -2.0831, 1.4410} << Lab{91.1528, -1.6435, 0.0447} << 1.4441;
    QTest::newRow("pair 37, near black") << Lab{2.0776, 0.0795, -1.1350} << Lab{0.9033, -0.0636, -0.5514} << 0.9082;
}

void PaletteTest::ciede2000MatchesThePublishedData()
{
    QFETCH(Lab, one);
    QFETCH(Lab, two);
    QFETCH(double, expected);
    // The tolerance matches the four decimals of the expected values; on failure, the message
    // shows the computed value to six decimals.
    QVERIFY2(std::fabs(Ciede2000(one, two) - expected) < 1e-4, qPrintable(QString::number(Ciede2000(one, two), 'f', 6)));
    // Symmetric.
    QVERIFY(std::fabs(Ciede2000(two, one) - expected) < 1e-4);
}

// A grey stays grey under every simulation (each matrix's rows sum to 1);
// pure red and pure green, far apart normally, come close under protanopia
// and deuteranopia but not under tritanopia; greyscale keeps white and black.
void PaletteTest::simulationsKeepGreyAndMoveColours()
{
    for (const Vision v : {Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia, Vision::Grey}) {
        // The 0.6 tolerance allows for matrix rows that sum to 1 only to six decimals and for the
        // decode and encode round trip.
        const std::array<double, 3> grey = Seen(QColor(128, 128, 128), v);
        for (const double c : grey)
            QVERIFY2(std::fabs(c - 128) < 0.6, NameOf(v));
    }
    const QColor red(255, 0, 0);
    const QColor green(0, 160, 0);
    QVERIFY(Difference(red, green, Vision::Normal) > 50);
    QVERIFY(Difference(red, green, Vision::Protanopia) < 20);
    QVERIFY(Difference(red, green, Vision::Deuteranopia) < 15);
    QVERIFY(Difference(red, green, Vision::Tritanopia) > 40);
    // Greyscale keeps white at its normal lightness; black reaches L = 0 only up to rounding,
    // hence a tolerance rather than an exact comparison.
    QCOMPARE(LabOf(kWhite, Vision::Grey).L, LabOf(kWhite).L);
    QVERIFY(std::fabs(LabOf(Qt::black, Vision::Grey).L) < 1e-9);
}

// The pairs that can meet on screen, each with why.
void PaletteTest::coloursThatMeetDifferUnderEveryVision_data()
{
    QTest::addColumn<QColor>("one");
    QTest::addColumn<QColor>("two");
    using P = Palette;
    // The distance scale's three fixed colours, used in many rows.
    const QColor near = P::DISTANCE_NEAR_COLOR;
    const QColor middle = P::DISTANCE_MIDDLE_COLOR;
    const QColor far = P::DISTANCE_FAR_COLOR;
    struct Row {
        const char* name;
        QColor one;
        QColor two;
    };
    // Each row's text also serves as its test row name.
    const Row rows[] = {
        // The outline's red line runs over the canvas, its cells in either
        // fill, and crosses the ideal ellipse and every mark.
        {"outline vs canvas: the line over the white bitmap", P::OUTLINE, kWhite},
        {"outline vs ideal ellipse: the two curves cross everywhere", P::OUTLINE, P::IDEAL_ELLIPSE},
        {"outline vs cell fill: the line runs over its cells", P::OUTLINE, P::CELL},
        {"outline vs distance near end: the line over shaded cells", P::OUTLINE, near},
        {"outline vs distance middle: the line over shaded cells", P::OUTLINE, middle},
        {"outline vs distance far end: the line over shaded cells", P::OUTLINE, far},
        {"outline vs markers: markers sit on the line", P::OUTLINE, P::POLYLINE_MARKER},
        {"outline vs step marks: frames around outline pixels", P::OUTLINE, P::STEP_MARK},
        {"outline vs break marks: a break's X lies on the line's jump", P::OUTLINE, P::BREAK_MARK},
        {"outline vs repeat labels: labels in cells the line crosses", P::OUTLINE, P::REPEAT_MARK},
        {"outline vs compare frames: the line crosses the second raster", P::OUTLINE, P::COMPARE},
        {"outline vs difference frames: the line crosses differing cells", P::OUTLINE, P::DIFFERENCE},
        // The ideal ellipse crosses the cells and the marks.
        {"ideal vs canvas", P::IDEAL_ELLIPSE, kWhite},
        {"ideal vs cell fill: it crosses every cell", P::IDEAL_ELLIPSE, P::CELL},
        {"ideal vs distance near end", P::IDEAL_ELLIPSE, near},
        {"ideal vs distance middle", P::IDEAL_ELLIPSE, middle},
        {"ideal vs distance far end", P::IDEAL_ELLIPSE, far},
        {"ideal vs markers: it passes by the vertices", P::IDEAL_ELLIPSE, P::POLYLINE_MARKER},
        {"ideal vs step marks", P::IDEAL_ELLIPSE, P::STEP_MARK},
        {"ideal vs break marks", P::IDEAL_ELLIPSE, P::BREAK_MARK},
        {"ideal vs compare frames", P::IDEAL_ELLIPSE, P::COMPARE},
        {"ideal vs difference frames", P::IDEAL_ELLIPSE, P::DIFFERENCE},
        // Marks over the cells in either fill and over the canvas.
        {"grid vs cell fill: lines between cells", P::GRID, P::CELL},
        {"markers vs cell fill", P::POLYLINE_MARKER, P::CELL},
        {"markers vs distance near end", P::POLYLINE_MARKER, near},
        {"markers vs distance middle", P::POLYLINE_MARKER, middle},
        {"markers vs distance far end", P::POLYLINE_MARKER, far},
        {"markers vs compare frames", P::POLYLINE_MARKER, P::COMPARE},
        {"markers vs repeat labels: both in a repeated cell", P::POLYLINE_MARKER, P::REPEAT_MARK},
        {"markers vs difference frames", P::POLYLINE_MARKER, P::DIFFERENCE},
        {"step marks vs canvas", P::STEP_MARK, kWhite},
        {"step marks vs cell fill", P::STEP_MARK, P::CELL},
        {"step marks vs distance near end", P::STEP_MARK, near},
        {"step marks vs distance far end", P::STEP_MARK, far},
        {"step marks vs reveal dots", P::STEP_MARK, P::REVEAL},
        {"step marks vs break marks", P::STEP_MARK, P::BREAK_MARK},
        {"step marks vs compare frames", P::STEP_MARK, P::COMPARE},
        {"step marks vs difference frames", P::STEP_MARK, P::DIFFERENCE},
        {"reveal dots vs canvas", P::REVEAL, kWhite},
        {"reveal dots vs cell fill", P::REVEAL, P::CELL},
        {"break marks vs canvas: a gap's middle can be a blank pixel", P::BREAK_MARK, kWhite},
        {"break marks vs cell fill", P::BREAK_MARK, P::CELL},
        {"break marks vs distance near end", P::BREAK_MARK, near},
        {"break marks vs distance far end", P::BREAK_MARK, far},
        {"break marks vs compare frames", P::BREAK_MARK, P::COMPARE},
        {"break marks vs difference frames", P::BREAK_MARK, P::DIFFERENCE},
        {"repeat labels vs cell fill: text in its cell", P::REPEAT_MARK, P::CELL},
        {"repeat labels vs distance near end", P::REPEAT_MARK, near},
        {"repeat labels vs distance middle", P::REPEAT_MARK, middle},
        {"repeat labels vs distance far end", P::REPEAT_MARK, far},
        {"repeat labels vs compare frames", P::REPEAT_MARK, P::COMPARE},
        {"repeat labels vs difference frames", P::REPEAT_MARK, P::DIFFERENCE},
        // The compared raster and the highlight over everything below.
        {"compare vs canvas: a pixel only the second raster has", P::COMPARE, kWhite},
        {"compare vs cell fill: a frame inside an outline cell", P::COMPARE, P::CELL},
        {"compare vs distance near end", P::COMPARE, near},
        {"compare vs distance middle", P::COMPARE, middle},
        {"compare vs distance far end", P::COMPARE, far},
        {"compare vs grid", P::COMPARE, P::GRID},
        {"difference vs canvas", P::DIFFERENCE, kWhite},
        {"difference vs cell fill", P::DIFFERENCE, P::CELL},
        {"difference vs distance near end", P::DIFFERENCE, near},
        {"difference vs distance middle", P::DIFFERENCE, middle},
        {"difference vs distance far end", P::DIFFERENCE, far},
        {"difference vs compare frames: both on a differing compared pixel", P::DIFFERENCE, P::COMPARE},
        {"difference vs grid: the frame lies along the grid lines", P::DIFFERENCE, P::GRID},
        // An explained step's candidates: side by side, inside an outline
        // cell (chosen) or a blank pixel (other), framed by the step marks,
        // crossed by the outline and the ideal ellipse; the midpoint's cross
        // lies on their common edge.
        {"chosen vs other candidate: adjacent pixels", P::CANDIDATE_CHOSEN, P::CANDIDATE_OTHER},
        {"chosen candidate vs cell fill", P::CANDIDATE_CHOSEN, P::CELL},
        {"chosen candidate vs distance near end", P::CANDIDATE_CHOSEN, near},
        {"chosen candidate vs distance middle", P::CANDIDATE_CHOSEN, middle},
        {"chosen candidate vs distance far end", P::CANDIDATE_CHOSEN, far},
        {"chosen candidate vs compare frames", P::CANDIDATE_CHOSEN, P::COMPARE},
        {"chosen candidate vs difference frames", P::CANDIDATE_CHOSEN, P::DIFFERENCE},
        {"chosen candidate vs outline", P::CANDIDATE_CHOSEN, P::OUTLINE},
        {"chosen candidate vs ideal ellipse", P::CANDIDATE_CHOSEN, P::IDEAL_ELLIPSE},
        {"chosen candidate vs step marks", P::CANDIDATE_CHOSEN, P::STEP_MARK},
        {"chosen candidate vs markers", P::CANDIDATE_CHOSEN, P::POLYLINE_MARKER},
        {"other candidate vs canvas", P::CANDIDATE_OTHER, kWhite},
        {"other candidate vs cell fill", P::CANDIDATE_OTHER, P::CELL},
        {"other candidate vs outline", P::CANDIDATE_OTHER, P::OUTLINE},
        {"other candidate vs ideal ellipse", P::CANDIDATE_OTHER, P::IDEAL_ELLIPSE},
        {"other candidate vs step marks", P::CANDIDATE_OTHER, P::STEP_MARK},
        {"other candidate vs compare frames", P::CANDIDATE_OTHER, P::COMPARE},
        {"other candidate vs difference frames", P::CANDIDATE_OTHER, P::DIFFERENCE},
        {"midpoint vs canvas", P::MIDPOINT, kWhite},
        {"midpoint vs cell fill", P::MIDPOINT, P::CELL},
        {"midpoint vs chosen candidate", P::MIDPOINT, P::CANDIDATE_CHOSEN},
        {"midpoint vs other candidate", P::MIDPOINT, P::CANDIDATE_OTHER},
        {"midpoint vs outline", P::MIDPOINT, P::OUTLINE},
    };
    // Each row becomes one run of the test below.
    for (const Row& row : rows)
        QTest::newRow(row.name) << row.one << row.two;
}

// The outline is what the program is about: whatever is drawn over or
// under it differs from it in grey too, except where a continuous scale
// must pass its lightness (the distance scale's middle). Among the other
// marks, which also differ by shape (frames, crosses, dots, labels),
// lightness cannot keep every pair apart: there are more of them that meet
// than grey levels 15 apart.
void PaletteTest::coloursThatMeetDifferUnderEveryVision()
{
    QFETCH(QColor, one);
    QFETCH(QColor, two);
    // Every meeting pair must stay at least kLeastDifference apart under normal vision and each
    // deficiency; the message names the vision and the difference.
    for (const Vision v : kDeficiencies) {
        const double d = Difference(one, two, v);
        QVERIFY2(d >= kLeastDifference, qPrintable(QStringLiteral("%1: %2").arg(NameOf(v)).arg(d, 0, 'f', 2)));
    }
    // A pair faces the greyscale check only when one side is the outline and neither side is the
    // scale's middle: outline vs cell fill is checked, but grid vs cell fill is not.
    const bool withOutline = one == Palette::OUTLINE || two == Palette::OUTLINE;
    const bool scaleMiddle = one == Palette::DISTANCE_MIDDLE_COLOR || two == Palette::DISTANCE_MIDDLE_COLOR;
    if (withOutline && !scaleMiddle) {
        const double d = Difference(one, two, Vision::Grey);
        QVERIFY2(d >= kLeastDifference, qPrintable(QStringLiteral("grey: %1").arg(d, 0, 'f', 2)));
    }
}

// Its lightness falls strictly from each colour it takes to the next, over
// distances 1/1000 px apart (neighbours that round to the same colour are one
// step); so does its greyscale.
void PaletteTest::distanceScaleReadsInGrey()
{
    constexpr int steps = 1500;
    // 101 lies above any CIELAB lightness (white is about 100), so the first colour passes.
    double last = 101;
    double lastGrey = 101;
    QColor previous;
    int distinct = 0;
    for (int i = 0; i <= steps; ++i) {
        // Step i lies at i/1500 of DISTANCE_FAR, running from 0 up to DISTANCE_FAR itself.
        const QColor c = Palette::DistanceColor(Palette::DISTANCE_FAR * i / steps);
        // Runs of equal colours count as one step, so rounding to 8-bit channels cannot fail the
        // check on ties.
        if (c == previous)
            continue;
        previous = c;
        ++distinct;
        const double l = LabOf(c).L;
        const double grey = LabOf(c, Vision::Grey).L;
        QVERIFY2(l < last, qPrintable(QString::number(i)));
        QVERIFY2(grey < lastGrey, qPrintable(QString::number(i)));
        last = l;
        lastGrey = grey;
    }
    // More than 200 distinct colours shows that the scale is finely graded rather than a few
    // bands.
    QVERIFY(distinct > 200);
}

void PaletteTest::distanceScaleEndsDifferUnderEveryVision()
{
    const QColor near = Palette::DistanceColor(0);
    const QColor far = Palette::DistanceColor(Palette::DISTANCE_FAR);
    // Both ends of the scale are exactly the named colours.
    QCOMPARE(near, Palette::DISTANCE_NEAR_COLOR);
    QCOMPARE(far, Palette::DISTANCE_FAR_COLOR);
    // The ends are held apart in greyscale as well.
    for (const Vision v : {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia, Vision::Grey})
        QVERIFY2(Difference(near, far, v) >= kLeastDifference, NameOf(v));
}

void PaletteTest::distanceScaleClampsAndIsSymmetric()
{
    // A large distance, infinity and NaN all give the far colour, and the middle distance gives
    // exactly the middle colour.
    QCOMPARE(Palette::DistanceColor(7), Palette::DISTANCE_FAR_COLOR);
    QCOMPARE(Palette::DistanceColor(std::numeric_limits<double>::infinity()), Palette::DISTANCE_FAR_COLOR);
    QCOMPARE(Palette::DistanceColor(std::nan("")), Palette::DISTANCE_FAR_COLOR);
    QCOMPARE(Palette::DistanceColor(Palette::DISTANCE_MIDDLE), Palette::DISTANCE_MIDDLE_COLOR);
    // Negative distances give the same colour as positive ones of equal size.
    for (const double d : {0.1, 0.5, 0.9, 1.2})
        QCOMPARE(Palette::DistanceColor(-d), Palette::DistanceColor(d));
}

void PaletteTest::outlineStaysPureRed()
{
    QCOMPARE(Palette::OUTLINE, QColor(255, 0, 0));
    // Bgr packs red in the low byte and blue in the high byte: (1, 2, 3) gives 0x030201, and pure
    // red gives 255.
    QCOMPARE(Palette::Bgr(Palette::OUTLINE), std::uint32_t{255});
    QCOMPARE(Palette::Bgr(QColor(1, 2, 3)), std::uint32_t{0x030201});
}

// QTEST_MAIN supplies main, and the moc include builds the meta-object code for this file's
// QObject class.
QTEST_MAIN(PaletteTest)
#include "PaletteTest.moc"
