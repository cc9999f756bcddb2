#include "OutlineEncoder.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <system_error>

namespace {

// The shortest decimal that reads back as the same double, written at
// `out`, which has room for 32 characters; returns its end.
char* ShortestText(char* out, double value)
{
    return std::to_chars(out, out + 32, value).ptr;
}

// The longest text a point can take in any format: two int32 of 11
// characters and at most four characters of punctuation.
constexpr std::size_t kMaxPointChars = 2 * 11 + 4;

// A fixed block of text filled front to back and handed to the sink whenever
// the next piece might not fit, so that no line and no point allocates and
// the sink sees few, large writes.
class BlockBuffer {
public:
    explicit BlockBuffer(const OutlineBlockSink& sink)
        : m_sink(sink)
        , m_block(std::make_unique<char[]>(kOutlineBlockBytes))
        , m_end(m_block.get())
    {
    }

    // Makes room for `bytes` more characters, passing the block on when they
    // would not fit. False once the sink has stopped.
    bool Reserve(std::size_t bytes)
    {
        if (static_cast<std::size_t>(m_block.get() + kOutlineBlockBytes - m_end) >= bytes)
            return true;
        return Flush();
    }

    bool Append(std::string_view text)
    {
        while (!text.empty()) {
            if (!Reserve(1))
                return false;
            const std::size_t room = static_cast<std::size_t>(m_block.get() + kOutlineBlockBytes - m_end);
            const std::size_t n = std::min(room, text.size());
            std::memcpy(m_end, text.data(), n);
            m_end += n;
            text.remove_prefix(n);
        }
        return true;
    }

    // Unchecked appends, after a Reserve that covers them.
    void Put(char c) { *m_end++ = c; }
    void Put(std::int32_t value) { m_end = std::to_chars(m_end, m_end + 11, value).ptr; }
    void Put(double value) { m_end = ShortestText(m_end, value); }

    bool Flush()
    {
        const std::string_view block(m_block.get(), static_cast<std::size_t>(m_end - m_block.get()));
        m_end = m_block.get();
        return block.empty() || m_sink(block);
    }

private:
    const OutlineBlockSink& m_sink;
    std::unique_ptr<char[]> m_block;
    char* m_end;
};

// The punctuation around and between the points of a format: each point is
// `open` x `comma` y `close`, with `between` between two points.
struct PointSyntax {
    std::string_view open;
    char comma;
    std::string_view close;
    std::string_view between;
};

bool PutPoints(BlockBuffer& out, std::span<const TPoint> points, const PointSyntax& syntax)
{
    bool first = true;
    for (const TPoint& p : points) {
        if (!out.Reserve(kMaxPointChars))
            return false;
        if (!first) {
            for (const char c : syntax.between)
                out.Put(c);
        }
        first = false;
        for (const char c : syntax.open)
            out.Put(c);
        out.Put(p.x);
        out.Put(syntax.comma);
        out.Put(p.y);
        for (const char c : syntax.close)
            out.Put(c);
    }
    return true;
}

// ,"key":"name"
bool AppendName(BlockBuffer& out, std::string_view key, std::string_view name)
{
    return out.Append(",\"") && out.Append(key) && out.Append("\":\"") && out.Append(name) && out.Append("\"");
}

bool PutJsonHeader(BlockBuffer& out, const OutlineInfo& info)
{
    if (!out.Append("{\"rect\":[") || !out.Reserve(4 * 12 + 64))
        return false;
    const std::int32_t corners[] = {info.rect.Left, info.rect.Top, info.rect.Right, info.rect.Bottom};
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0)
            out.Put(',');
        out.Put(corners[i]);
    }
    if (!out.Append("],\"step\":") || !out.Reserve(12))
        return false;
    out.Put(info.step);
    if (!out.Append(",\"angle\":") || !out.Reserve(32))
        return false;
    out.Put(info.angleDegrees);
    if (info.flipHeight) {
        if (!out.Append(",\"flip\":") || !out.Reserve(12))
            return false;
        out.Put(*info.flipHeight);
    }
    // Rounding and axis points shape the classic turn only: a traced outline
    // names neither, whatever the window's switches still hold.
    const TOutlineOptions classic;
    const bool turned = info.options.method == EMethod::Classic;
    const bool named = (!turned || info.options.rounding == classic.rounding
                        || AppendName(out, "rounding", NameOf(info.options.rounding)))
        && (info.options.rectAs == classic.rectAs || AppendName(out, "rect_as", NameOf(info.options.rectAs)))
        && (!turned || info.options.axisPoints == classic.axisPoints
            || AppendName(out, "axis_points", NameOf(info.options.axisPoints)))
        && (info.options.method == classic.method || AppendName(out, "method", NameOf(info.options.method)));
    return named && out.Append(",\"points\":[");
}

constexpr std::string_view kSvgHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1024\" height=\"768\" viewBox=\"0 0 1024 768\">\n"
    "<rect width=\"1024\" height=\"768\" fill=\"white\"/>\n"
    "<polygon fill=\"none\" stroke=\"red\" stroke-width=\"4\" transform=\"translate(0.5 0.5)\" points=\"";
constexpr std::string_view kSvgTail = "\"/>\n</svg>\n";

} // namespace

// The text is built in one fixed block of kOutlineBlockBytes that goes to the
// sink each time it fills, so memory does not grow with the outline and no
// point costs an allocation; numbers are formed with std::to_chars (no
// locale: the decimal point is always '.', and the angle is the shortest text
// that reads back as the same double).
bool EncodeOutline(OutlineFormat format, const OutlineInfo& info, std::span<const TPoint> points,
                   const OutlineBlockSink& sink)
{
    BlockBuffer out(sink);
    bool ok = false;
    switch (format) {
    case OutlineFormat::Csv:
        ok = out.Append("x,y\n") && PutPoints(out, points, {"", ',', "\n", ""});
        break;
    case OutlineFormat::Json:
        ok = PutJsonHeader(out, info) && PutPoints(out, points, {"[", ',', "]", ","}) && out.Append("]}\n");
        break;
    case OutlineFormat::Svg:
        ok = out.Append(kSvgHead) && PutPoints(out, points, {"", ',', "", " "}) && out.Append(kSvgTail);
        break;
    }
    return ok && out.Flush();
}

std::string OutlineText(OutlineFormat format, const OutlineInfo& info, std::span<const TPoint> points)
{
    std::string text;
    EncodeOutline(format, info, points, [&text](std::string_view block) {
        text.append(block);
        return true;
    });
    return text;
}

std::string JsonNumber(double value)
{
    if (!std::isfinite(value))
        return "null";
    char text[32];
    return std::string(text, ShortestText(text, value));
}

namespace {

void AppendRequest(std::string& out, const OutlineInfo& info)
{
    const TRect& r = info.rect;
    out += "{\"rect\":[" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + ","
        + std::to_string(r.Bottom) + "],\"step\":" + std::to_string(info.step) + ",\"angle\":"
        + JsonNumber(info.angleDegrees);
    if (info.flipHeight)
        out += ",\"flip\":" + std::to_string(*info.flipHeight);
    const auto name = [&out](std::string_view key, std::string_view value) {
        out += ",\"" + std::string(key) + "\":\"" + std::string(value) + "\"";
    };
    if (info.options.method == EMethod::Classic) {
        name("rounding", NameOf(info.options.rounding));
        name("rect_as", NameOf(info.options.rectAs));
        name("axis_points", NameOf(info.options.axisPoints));
    } else {
        // Rounding and axis points do not apply to the direct trace.
        name("rect_as", NameOf(info.options.rectAs));
        name("method", NameOf(info.options.method));
    }
}

std::string JsonPair(double x, double y)
{
    return "{\"x\":" + JsonNumber(x) + ",\"y\":" + JsonNumber(y) + "}";
}

} // namespace

std::string OutlineMetricsText(const OutlineInfo& info, const TOutlineQuality& quality,
                               const std::optional<TRoundingOffset>& roundingOffset)
{
    std::string out;
    AppendRequest(out, info);
    out += ",\"count\":" + std::to_string(quality.points) + ",\"distinct\":" + std::to_string(quality.distinctPixels)
        + ",\"max_abs\":" + JsonNumber(quality.maxAbs) + ",\"mean_abs\":" + JsonNumber(quality.meanAbs)
        + ",\"rms\":" + JsonNumber(quality.rms) + ",\"bias\":" + JsonNumber(quality.meanSigned)
        + ",\"mean_offset\":" + JsonPair(quality.meanOffsetX, quality.meanOffsetY) + ",\"breaks\":{\"count\":"
        + std::to_string(quality.breaks) + ",\"largest_jump\":" + std::to_string(quality.largestJump)
        + "},\"repeats\":{\"pixels\":" + std::to_string(quality.repeatedPixels)
        + ",\"extra\":" + std::to_string(quality.extraOccurrences) + "}";
    if (roundingOffset)
        out += ",\"rounding_offset\":" + JsonPair(roundingOffset->meanX, roundingOffset->meanY);
    out += "}\n";
    return out;
}
