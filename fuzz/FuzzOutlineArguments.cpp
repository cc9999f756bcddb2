// Splits a byte string at its NUL bytes into the arguments of
// ellipse-outline and reads them as the command does. Any input must either
// give a request within the documented ranges or a usage error of one
// printable line; a request whose outline is small enough to be quick is then
// computed and encoded in every format, as the command would write it.
#include "OutlineCommandLine.h"
#include "DecisionCsv.h"
#include "Grapellipse.h"
#include "OutlineEncoder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Outlines up to this radius are computed; larger ones only read.
constexpr std::int64_t kComputedRadius = 20000;

// Aborts so that the fuzzer records a crash, after printing the broken rule and, where given, the
// text at fault on stderr.
void Require(bool ok, const char* what, const std::string& detail = {})
{
    if (!ok) {
        std::fprintf(stderr, "broken: %s %s\n", what, detail.c_str());
        std::abort();
    }
}

// The range rules hold for every Run request. The outline and its encodings are checked only when
// both the width and the height are within 2·kComputedRadius in magnitude.
void CheckRequest(const OutlineRequest& request)
{
    Require(request.step >= 1, "step below 1");
    Require(std::isfinite(request.angleDegrees), "angle not finite");
    Require(request.exportKind != OutlineExport::Flipped || request.flipHeight >= 1, "flip height below 1");
    Require(request.exportKind != OutlineExport::All || request.step == 1, "--all with a step");
    if (request.exportKind == OutlineExport::Steps) {
        Require(request.step == 1 && request.angleDegrees == 0 && request.format == OutlineFormat::Csv,
                "--steps with a step, angle or format");
    }

    // A width of 40001, for instance, is range-checked only and never computed, which keeps each
    // input fast.
    if (std::abs(WidthOf(request.rect)) > 2 * kComputedRadius || std::abs(HeightOf(request.rect)) > 2 * kComputedRadius)
        return;
    TGrapEllipse ellipse(request.exportKind == OutlineExport::Flipped ? request.flipHeight : 768);
    std::vector<TPoint> traced;
    const OutlinePoints outline = ComputeOutline(request, ellipse, traced);
    // A zero width or height must give a refusal instead of an outline.
    if (WidthOf(request.rect) == 0 || HeightOf(request.rect) == 0)
        Require(!outline.refusal.empty(), "no refusal of an empty rectangle");
    // Only printable ASCII is allowed, which also rules out line breaks, so a refusal stays one
    // line.
    for (const char c : outline.refusal)
        Require(c >= 0x20 && c < 0x7f, "refusal not one printable line", outline.refusal);
    // For --steps the decision table takes the outline's place. It needs the header plus one CSV
    // line per recorded step, and a build with no refusal must have recorded at least one step.
    if (request.exportKind == OutlineExport::Steps) {
        std::size_t lines = 0;
        // The sink counts newlines and always accepts, so a false result can come only from the
        // writer.
        const bool written = WriteDecisionsCsv(ellipse.Decisions(), [&lines](std::string_view block) {
            for (const char c : block)
                lines += c == '\n' ? 1 : 0;
            return true;
        });
        Require(written && lines == ellipse.Decisions().steps.size() + 1, "one CSV line per step");
        Require(!outline.refusal.empty() || !ellipse.Decisions().steps.empty(), "a built outline without steps");
        return;
    }
    const OutlineInfo info{request.rect, request.step, request.angleDegrees};
    // All three formats are encoded whatever request.format says.
    for (const OutlineFormat format : {OutlineFormat::Csv, OutlineFormat::Json, OutlineFormat::Svg}) {
        std::size_t lines = 0;
        const bool written = EncodeOutline(format, info, outline.points, [&lines](std::string_view block) {
            for (const char c : block)
                lines += c == '\n' ? 1 : 0;
            return true;
        });
        Require(written, "encoding stopped");
        // CSV has a header plus one line per point and JSON exactly one newline; the lines of SVG
        // are not counted.
        if (format == OutlineFormat::Csv)
            Require(lines == outline.points.size() + 1, "one CSV line per point");
        if (format == OutlineFormat::Json)
            Require(lines == 1, "JSON on one line");
    }
}

} // namespace

// Splits the input at NUL bytes into at most 32 arguments; e.g. "a\0\0b" gives "a", "" and "b",
// and a trailing NUL adds a last empty argument.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> arguments;
    // start may equal the size so that a trailing NUL yields an empty last argument. With no NUL
    // left, find gives npos, min clamps end to the size, start moves past it and the loop stops.
    for (std::size_t start = 0; start <= bytes.size() && arguments.size() < 32;) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        arguments.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    // Without this, empty input would give one empty argument, since start 0 is not above size 0;
    // an empty command line is tested instead.
    if (bytes.empty())
        arguments.clear();

    const OutlineCommandLine command = ParseOutlineCommandLine(arguments);
    switch (command.action) {
    case OutlineCommandLine::Action::UsageError:
        // A usage error must be non-empty, shorter than 400 bytes and printable ASCII throughout.
        Require(!command.error.empty() && command.error.size() < 400, "error length", command.error);
        for (const char c : command.error)
            Require(c >= 0x20 && c < 0x7f, "error not one printable line", command.error);
        break;
    case OutlineCommandLine::Action::Run:
        CheckRequest(command.request);
        break;
    // Help and Version carry nothing to check.
    case OutlineCommandLine::Action::Help:
    case OutlineCommandLine::Action::Version:
        break;
    }
    return 0;
}
