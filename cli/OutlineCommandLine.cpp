/*
 * Turns command-line arguments into an OutlineCommandLine: an action (run, help, version or usage
 * error) and a filled OutlineRequest. ParseOutlineCommandLine walks the arguments once and matches
 * each against kOptions, splitting off an attached value. It hands the value to a reader
 * (ReadRect, ReadPositive, ReadDegrees, ReadChoice) that returns either a message or nothing; the
 * first message ends parsing as a usage error. The loop records which options appeared. Afterwards
 * those records are checked for forbidden combinations and pick the export kind. All user text in
 * messages passes through Quoted and EscapedForMessage, so any bytes show as printable ASCII.
 */
#include "OutlineCommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

#ifndef ELLIPSE_VERSION
#error "ELLIPSE_VERSION must be defined by the build"
#endif

std::string EscapedForMessage(std::string_view text)
{
    // Digits for the \xNN escapes, indexed by the high and low nibble of a byte.
    constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char byte : text) {
        // The cast to unsigned char keeps bytes from 0x80 up positive, so a byte 0xE9 gives "\xe9"
        // and a newline gives "\x0a". DEL (0x7f) is escaped too.
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

namespace {

// An argument as it appears in a message: in single quotes, escaped as
// EscapedForMessage does, and cut short when very long.
std::string Quoted(std::string_view text)
{
    // The cut is by bytes, so a UTF-8 character split at the 64th byte still shows, as \xNN
    // escapes.
    constexpr std::size_t kShown = 64;
    std::string out(1, '\'');
    out.append(EscapedForMessage(text.substr(0, kShown)));
    if (text.size() > kShown)
        out += "...";
    out += "'";
    return out;
}

enum class NumberError {
    None,
    Malformed,
    OutOfRange,
};

// A whole number in decimal that is the whole text: an optional '-' and
// digits, nothing else (no '+', no spaces, no fraction).
NumberError ReadInt32(std::string_view text, std::int32_t& value)
{
    const char* end = text.data() + text.size();
    // For an int, from_chars takes a leading '-' but no '+' or spaces. Empty text gives
    // invalid_argument. Trailing text such as "12x" leaves ptr short of end. "2147483648" reads to
    // its end but is result_out_of_range.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec == std::errc::invalid_argument || ptr != end)
        return NumberError::Malformed;
    return ec == std::errc::result_out_of_range ? NumberError::OutOfRange : NumberError::None;
}

// The power of ten of the leading digit of a decimal number that
// std::from_chars read in full but found out of a double's range: at or
// above 0 it was too large, below 0 too small. The exponent is read with
// saturation, so no text can overflow it.
std::int64_t DecimalMagnitude(std::string_view text)
{
    // A leading '-' is skipped; the sign plays no part in the magnitude.
    std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    std::int64_t integerDigits = 0;
    std::int64_t leadingFractionZeros = 0;
    bool seenNonZero = false;
    // Leading zeros of the integer part are not counted, so "00012" has integerDigits 3.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        seenNonZero = seenNonZero || text[i] != '0';
        integerDigits += seenNonZero ? 1 : 0;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            // Zeros after the point count only while no non-zero digit has been seen: "0.001"
            // gives 2 leading zeros.
            if (!seenNonZero && integerDigits == 0 && text[i] == '0')
                ++leadingFractionZeros;
            else
                seenNonZero = true;
        }
    }
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), std::int64_t{1} << 40);
        exponent = negative ? -exponent : exponent;
    }
    // The leading digit's power is integerDigits - 1 for a number at least 1, else minus one more
    // than the zeros after the point. "1e400" gives 0 + 400 = 400 (too large); "0.001e-400" gives
    // -3 - 400 = -403 (too small); "123.4e5" gives 2 + 5 = 7.
    const std::int64_t lead = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
    return lead + exponent;
}

// A real number in decimal (optionally with an exponent) that is the whole
// text and finite. A value too small for a double becomes 0 of its sign, as
// the nearest double; one too large is out of range.
NumberError ReadDegrees(std::string_view text, double& value)
{
    const char* end = text.data() + text.size();
    double read = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), end, read);
    if (ec == std::errc::invalid_argument || ptr != end)
        return NumberError::Malformed;
    // An out-of-range read is sorted by magnitude, because from_chars reports both overflow and
    // underflow the same way.
    if (ec == std::errc::result_out_of_range) {
        if (DecimalMagnitude(text) >= 0)
            return NumberError::OutOfRange;
        // text is not empty here, since empty text fails above as invalid_argument, so text[0] is
        // readable. "-1e-999" becomes -0.0.
        read = text[0] == '-' ? -0.0 : 0.0;
    }
    // from_chars also reads "inf", "infinity" and "nan" without a range error; these are refused
    // as malformed.
    if (!std::isfinite(read))
        return NumberError::Malformed;
    value = read;
    return NumberError::None;
}

std::optional<std::string> ReadRect(std::string_view text, TRect& rect)
{
    std::int32_t corners[4] = {};
    std::size_t start = 0;
    // Fields are read in order L, T, R, B. The first error stops the read and returns a message
    // naming the whole text.
    for (std::size_t k = 0; k < 4; ++k) {
        // The first three fields end at a comma and the fourth runs to the end. So "1,2,3,4,5"
        // gives a fourth field "4,5", which is malformed, and "1,2,3" finds no third comma.
        const std::size_t comma = k < 3 ? text.find(',', start) : text.size();
        const NumberError error = comma == std::string_view::npos
            ? NumberError::Malformed
            : ReadInt32(text.substr(start, comma - start), corners[k]);
        if (error == NumberError::OutOfRange) {
            return "--rect " + Quoted(text)
                + " is out of range: each of L,T,R,B must lie within -2147483648..2147483647";
        }
        if (error != NumberError::None)
            return "invalid --rect " + Quoted(text) + ": expected four whole numbers L,T,R,B";
        start = comma + 1;
    }
    // The corners are kept as given; R < L or B < T stays a leftward or upward drag here, and no
    // reordering happens.
    rect = {corners[0], corners[1], corners[2], corners[3]};
    return std::nullopt;
}

// A whole number from 1 to the int32 maximum: a --step or a --flip height.
std::optional<std::string> ReadPositive(std::string_view option, std::string_view text, std::int32_t& value)
{
    const std::string name = std::string(option);
    switch (ReadInt32(text, value)) {
    case NumberError::Malformed:
        return "invalid " + name + " " + Quoted(text) + ": expected a whole number";
    case NumberError::OutOfRange:
        return name + " " + Quoted(text) + " is out of range: expected 1 to 2147483647";
    case NumberError::None:
        break;
    }
    // ReadInt32 allows negatives and zero, so "0" and "-5" pass it and are refused here, e.g.
    // "--step must be 1 or more, not -5".
    if (value < 1)
        return name + " must be 1 or more, not " + std::to_string(value);
    return std::nullopt;
}

// Options that take a value, and those that stand alone.
enum class Option {
    Rect,
    Step,
    Angle,
    All,
    Flip,
    Steps,
    Format,
    Output,
    Rounding,
    RectAs,
    AxisPoints,
    Method,
    Metrics,
    Help,
    Version,
};

// takesValue decides whether the option consumes an attached or following value, and whether an
// attached value is an error.
struct OptionName {
    std::string_view name;
    Option option;
    bool takesValue;
};

// Each name appears once, and only "-o" is short, so a two-character prefix can only match "-o".
constexpr OptionName kOptions[] = {
    {"--rect", Option::Rect, true},     {"--step", Option::Step, true},     {"--angle", Option::Angle, true},
    {"--all", Option::All, false},      {"--flip", Option::Flip, true},     {"--steps", Option::Steps, false},
    {"--format", Option::Format, true}, {"-o", Option::Output, true},       {"--rounding", Option::Rounding, true},
    {"--rect-as", Option::RectAs, true}, {"--axis-points", Option::AxisPoints, true},
    {"--method", Option::Method, true}, {"--metrics", Option::Metrics, false}, {"--help", Option::Help, false}, {"--version", Option::Version, false},
};

// The outline options' values, named as the library names them. A new
// option of the kind is one row here and one case in the parser.
constexpr char kRoundingValues[] = "up or nearest";
constexpr char kRectAsValues[] = "dragged or normalised";
constexpr char kAxisPointsValues[] = "twice or once";
constexpr char kMethodValues[] = "classic or direct";

// One of an option's named values, as `parse` reads it; otherwise the
// message names the option, the value and those it takes.
template <class Value>
std::optional<std::string> ReadChoice(std::string_view option, std::string_view text,
                                      std::optional<Value> (*parse)(std::string_view), const char* expected,
                                      Value& value)
{
    // parse returns nothing for a name it does not know, and value is then left as it was.
    if (const std::optional<Value> read = parse(text)) {
        value = *read;
        return std::nullopt;
    }
    return "unknown " + std::string(option) + " " + Quoted(text) + ": expected " + expected;
}

// Used only in the message for an option given last with no value. The default covers options that
// take no value, which never reach that message.
const char* ValueHint(Option option)
{
    switch (option) {
    case Option::Rect:
        return "L,T,R,B";
    case Option::Step:
        return "N";
    case Option::Angle:
        return "DEG";
    case Option::Flip:
        return "HEIGHT";
    case Option::Format:
        return "csv, json or svg";
    case Option::Output:
        return "FILE";
    case Option::Rounding:
        return kRoundingValues;
    case Option::RectAs:
        return kRectAsValues;
    case Option::AxisPoints:
        return kAxisPointsValues;
    case Option::Method:
        return kMethodValues;
    default:
        return "";
    }
}

OutlineCommandLine UsageError(std::string message)
{
    // The request is left at its defaults; callers read only action and error.
    OutlineCommandLine result;
    result.action = OutlineCommandLine::Action::UsageError;
    result.error = std::move(message);
    return result;
}

} // namespace

OutlineCommandLine ParseOutlineCommandLine(std::span<const std::string_view> arguments)
{
    OutlineCommandLine result;
    OutlineRequest& request = result.request;
    // These flags record which options appeared. The request's fields hold defaults that cannot
    // tell "given" from "not given". A repeated option is read again and the later value wins.
    bool haveRect = false;
    bool haveStep = false;
    bool haveAll = false;
    bool haveFlip = false;
    bool haveAngle = false;
    bool haveSteps = false;
    bool haveFormat = false;
    bool haveRounding = false;
    bool haveAxisPoints = false;
    bool endOfOptions = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The command takes no operands. A bare word, a lone "-", or anything at all after "--" is
        // refused.
        if (endOfOptions || argument.size() < 2 || argument[0] != '-')
            return UsageError("unexpected argument " + Quoted(argument) + " (see --help)");
        if (argument == "--") {
            endOfOptions = true;
            continue;
        }

        // Split "--name=value" and "-oFILE" into the option and its value.
        std::string_view name = argument;
        std::optional<std::string_view> attached;
        if (argument.starts_with("--")) {
            // Only the first '=' splits, so "--rect=1,2,3,4" gives name "--rect", and "--format="
            // gives an attached but empty value.
            if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
                name = argument.substr(0, equals);
                attached = argument.substr(equals + 1);
            }
        } else if (argument.size() > 2) {
            name = argument.substr(0, 2);
            attached = argument.substr(2);
        }
        const OptionName* known = nullptr;
        for (const OptionName& candidate : kOptions) {
            if (candidate.name == name)
                known = &candidate;
        }
        if (!known) {
            // For a long option with '=', only the part before '=' is shown; a short one is shown
            // whole.
            const std::string_view shown = argument.starts_with("--") ? name : argument;
            return UsageError("unknown option " + Quoted(shown) + " (see --help)");
        }
        const std::string shownName(known->name);

        std::string_view value;
        if (!known->takesValue) {
            // A flag given a value, as in "--all=1", is refused rather than ignored.
            if (attached)
                return UsageError("option " + shownName + " takes no value");
        } else if (attached) {
            value = *attached;
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken as the value even when it starts with '-', so "--angle
            // -30" reads -30 degrees.
            value = arguments[++i];
        } else {
            return UsageError("option " + shownName + " needs a value: " + ValueHint(known->option));
        }

        std::optional<std::string> error;
        switch (known->option) {
        // Help and version return at once; later arguments go unchecked, but errors in earlier
        // ones have already returned.
        case Option::Help:
            result.action = OutlineCommandLine::Action::Help;
            return result;
        case Option::Version:
            result.action = OutlineCommandLine::Action::Version;
            return result;
        case Option::Rect:
            error = ReadRect(value, request.rect);
            haveRect = true;
            break;
        case Option::Step:
            error = ReadPositive("--step", value, request.step);
            haveStep = true;
            break;
        case Option::Angle:
            haveAngle = true;
            switch (ReadDegrees(value, request.angleDegrees)) {
            case NumberError::Malformed:
                error = "invalid --angle " + Quoted(value) + ": expected a finite number of degrees";
                break;
            case NumberError::OutOfRange:
                error = "--angle " + Quoted(value) + " is out of range: it must fit a double";
                break;
            case NumberError::None:
                break;
            }
            break;
        case Option::All:
            haveAll = true;
            break;
        case Option::Flip:
            error = ReadPositive("--flip", value, request.flipHeight);
            haveFlip = true;
            break;
        case Option::Steps:
            haveSteps = true;
            break;
        case Option::Format:
            haveFormat = true;
            if (const auto format = OutlineFormatFromName(value))
                request.format = *format;
            else
                error = "unknown --format " + Quoted(value) + ": expected csv, json or svg";
            break;
        case Option::Output:
            // Only an empty value reaches this, e.g. "-o ''"; the name is still stored, but the
            // error ends parsing before it is used.
            if (value.empty())
                error = "option -o needs a file name";
            request.outputFile = std::string(value);
            break;
        case Option::Rounding:
            haveRounding = true;
            error = ReadChoice("--rounding", value, ParseRounding, kRoundingValues, request.options.rounding);
            break;
        case Option::RectAs:
            error = ReadChoice("--rect-as", value, ParseRectAs, kRectAsValues, request.options.rectAs);
            break;
        case Option::AxisPoints:
            haveAxisPoints = true;
            error = ReadChoice("--axis-points", value, ParseAxisPoints, kAxisPointsValues, request.options.axisPoints);
            break;
        case Option::Method:
            error = ReadChoice("--method", value, ParseMethod, kMethodValues, request.options.method);
            break;
        case Option::Metrics:
            request.metrics = true;
            break;
        }
        if (error)
            return UsageError(std::move(*error));
    }

    // A rectangle is required for every run, including --steps.
    if (!haveRect)
        return UsageError("missing --rect L,T,R,B (see --help)");
    // The --steps checks come before every other combination check, so their message takes
    // priority.
    if (haveSteps) {
        // The table describes the classic build itself: no turn, thinning,
        // flip, rounding of turned points, choice of axis points or other
        // method applies to it, it is CSV only and has no measures. The
        // rectangle it is built from (--rect-as) does apply.
        const bool direct = request.options.method == EMethod::Direct;
        // Only the first conflicting option in this order is named; "--angle 5 --all --steps"
        // reports --angle.
        const char* other = haveAngle ? "--angle"
            : haveStep                ? "--step"
            : haveAll                 ? "--all"
            : haveFlip                ? "--flip"
            : haveRounding            ? "--rounding"
            : haveAxisPoints          ? "--axis-points"
            : request.metrics         ? "--metrics"
            : direct                  ? "--method direct"
                                      : nullptr;
        if (other)
            return UsageError(std::string("--steps writes the decision table and cannot be combined with ") + other);
        // This tests the stored format, not whether --format was given, so "--format csv" is
        // accepted alongside --steps.
        if (request.format != OutlineFormat::Csv)
            return UsageError("--steps writes CSV only and cannot be combined with --format "
                              + std::string(OutlineFormatName(request.format)));
        // Returning here skips the checks below, which the conflicts above already cover for
        // --steps.
        request.exportKind = OutlineExport::Steps;
        result.action = OutlineCommandLine::Action::Run;
        return result;
    }
    // Checked only after --steps, so a --steps request with --method direct gets the --steps
    // message instead.
    if (request.options.method == EMethod::Direct && (haveRounding || haveAxisPoints)) {
        // The direct tracer rounds no turned coordinates and keeps each
        // pixel once: these two choices of the classic have nothing to act
        // on, whatever value they are given.
        return UsageError(std::string("--method direct traces the turned curve and cannot be combined with ")
                          + (haveRounding ? "--rounding" : "--axis-points"));
    }
    if (haveAll && haveFlip)
        return UsageError("--all and --flip cannot be combined");
    if (haveAll && haveStep)
        return UsageError("--all writes every point and cannot be combined with --step");
    if (request.metrics) {
        // The measures are taken in the window's coordinates, where the
        // true ellipse is the rasterizer's, and written as JSON.
        if (haveFlip)
            return UsageError("--metrics measures the outline as the window draws it and cannot be combined with "
                              "--flip");
        // Without --format the stored format is not checked, since metrics are always written as
        // JSON whatever it holds.
        if (haveFormat && request.format != OutlineFormat::Json)
            return UsageError("--metrics writes JSON only and cannot be combined with --format "
                              + std::string(OutlineFormatName(request.format)));
    }
    // All and Flipped cannot both hold here, because the check above refused --all with --flip.
    request.exportKind = haveAll ? OutlineExport::All : haveFlip ? OutlineExport::Flipped : OutlineExport::Decimated;
    result.action = OutlineCommandLine::Action::Run;
    return result;
}

std::string HelpText()
{
    // The combinations this text forbids are the ones ParseOutlineCommandLine refuses; a change to
    // one needs the same change in the other.
    return R"(Usage: ellipse-outline --rect L,T,R,B [--step N] [--angle DEG]
                       [--all | --flip HEIGHT] [--format csv|json|svg]
                       [--rounding up|nearest] [--rect-as dragged|normalised]
                       [--axis-points twice|once] [--method classic|direct]
                       [--metrics] [-o FILE]
       ellipse-outline --rect L,T,R,B [--rect-as dragged|normalised] --steps
                       [-o FILE]
       ellipse-outline --help | --version

Write the outline that the Ellipse rotation window shows for a rectangle: the
ellipse inscribed in it, rasterized with the integer midpoint algorithm,
turned about the rectangle's centre and thinned to every N-th point; or,
with --method direct, the turned ellipse traced directly.

Options:
  --rect L,T,R,B   the rectangle, from the corner (L,T) where a drag starts to
                   the corner (R,B) where it ends, in whole pixels; R < L or
                   B < T is a drag to the left or upward
  --step N         keep every N-th point, starting with the N-th (default 1:
                   every point)
  --angle DEG      turn the outline by DEG degrees, counter-clockwise on screen
                   (default 0); any finite number, as the track bar's
                   position for whole numbers from 0 to 180
  --all            write every rasterized point (not with --step)
  --flip HEIGHT    flip the y axis in a bitmap HEIGHT pixels high: y becomes
                   HEIGHT - 1 - y
  --format FORMAT  csv (the default): a line "x,y", then one "x,y" line per
                   point; json: one line,
                   {"rect":[L,T,R,B],"step":N,"angle":DEG,"points":[[x,y],...]}
                   with "flip":HEIGHT and each option below that is not its
                   default ("rounding", "rect_as", "axis_points", "method")
                   after DEG; svg: the outline as a red polygon on a white
                   1024 x 768 canvas
  --rounding up|nearest
                   how turned coordinates become whole pixels: up (the
                   default, the window's) or to the nearest, ties upward
  --rect-as dragged|normalised
                   the ellipse of the rectangle as dragged (the default: an
                   odd drag left or upward has the larger radius) or of the
                   rectangle with its corners put in order first, the same
                   for every drag direction
  --axis-points twice|once
                   the pixels on the axes twice (the default: in both
                   quadrants that make them) or once
  --method classic|direct
                   how the turned outline is made: classic (the default, the
                   window's) turns the pixels of the unturned outline; direct
                   traces the turned curve itself, each pixel once where its
                   sides are apart (not with --rounding, --axis-points or
                   --steps); --step, --all, --flip and --rect-as apply alike
  --metrics        write how far the points stray from the true ellipse and
                   how they join, as one line of JSON, instead of the points:
                   the request, count, distinct, max_abs, mean_abs, rms,
                   bias, mean_offset {x,y}, breaks {count,largest_jump},
                   repeats {pixels,extra}, and for the classic method with
                   rounding up and a turn rounding_offset {x,y}; with
                   --method direct the request names rect_as and method,
                   and neither rounding nor axis_points (not with --steps,
                   --flip or a --format other than json)
  --steps          write the midpoint algorithm's decision table instead of
                   the points, as CSV: a line "k,region,x,y,p,move", then one
                   line per plotted step of the first quadrant's offsets, with
                   the radii |w >> 1| and |h >> 1| (not with --angle, --step,
                   --all, --flip, --rounding, --axis-points, --metrics or
                   --method direct)
  -o FILE          write to FILE instead of standard output; the file is
                   replaced only once it is written in full
  --help           show this help and exit
  --version        show the version and exit

Exit status: 0 on success, 1 when the rectangle has no width or height, has a
radius above 1048576, or its outline (as built, turned or flipped) would leave
the 32-bit coordinate range, or the output cannot be written, 2 on a usage
error.
)";
}

std::string VersionText()
{
    // ELLIPSE_VERSION comes from the build, and the #error at the top stops compilation when it is
    // absent.
    return std::string("ellipse-outline (Ellipse rotation) ") + ELLIPSE_VERSION + "\n";
}
