#include "OutlineCommand.h"

#include "AtomicFileWriter.h"
#include "Grapellipse.h"
#include "OutlineEncoder.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <unistd.h>

namespace {

std::string RectText(const TRect& r)
{
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + ","
        + std::to_string(r.Bottom);
}

// Why the library refused a rectangle it was given with width and height.
std::string RefusalReason(const TRect& rect)
{
    const std::int64_t rx = std::abs(WidthOf(rect) >> 1);
    const std::int64_t ry = std::abs(HeightOf(rect) >> 1);
    const std::string limit = std::to_string(TGrapEllipse::MAX_RADIUS);
    if (rx > TGrapEllipse::MAX_RADIUS)
        return "its horizontal radius " + std::to_string(rx) + " is above " + limit;
    if (ry > TGrapEllipse::MAX_RADIUS)
        return "its vertical radius " + std::to_string(ry) + " is above " + limit;
    return "its outline would leave the 32-bit coordinate range";
}

// Writes all of a block to standard output, through interruptions and
// short writes.
bool WriteToStandardOutput(std::string_view block, int& error)
{
    while (!block.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, block.data(), block.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        block.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void PrintError(const std::string& message)
{
    std::fprintf(stderr, "ellipse-outline: %s\n", message.c_str());
}

} // namespace

// 0 - degrees is the exact negation, except that 0 gives +0 as the window's
// integer position does.
double RotationAngle(double degrees)
{
    return static_cast<double>((0.0L - degrees) * std::numbers::pi * (1.0L / 180));
}

OutlinePoints ComputeOutline(const OutlineRequest& request, TGrapEllipse& ellipse)
{
    const TRect& rect = request.rect;
    if (WidthOf(rect) == 0 || HeightOf(rect) == 0) {
        return {{}, "rectangle " + RectText(rect) + " has no " + (WidthOf(rect) == 0 ? "width" : "height")
                        + ": it has no outline"};
    }
    if (!ellipse.BuildFromRect(rect))
        return {{}, "rectangle " + RectText(rect) + " is refused: " + RefusalReason(rect)};
    if (request.angleDegrees != 0)
        ellipse.Rotate(CentreOf(rect), RotationAngle(request.angleDegrees));
    switch (request.exportKind) {
    case OutlineExport::All:
        ellipse.ExportAll();
        return {{ellipse.ptAll.data(), static_cast<std::size_t>(ellipse.nAll)}, {}};
    case OutlineExport::Flipped:
        ellipse.ExportFlipped(request.step);
        return {{ellipse.ptFlipped.data(), static_cast<std::size_t>(ellipse.nFlipped)}, {}};
    case OutlineExport::Decimated:
        break;
    }
    ellipse.ExportDecimated(request.step);
    return {{ellipse.ptDecimated.data(), static_cast<std::size_t>(ellipse.nDecimated)}, {}};
}

int RunOutlineCommand(const OutlineRequest& request)
{
    constexpr std::int32_t kCanvasHeight = 768;
    TGrapEllipse ellipse(request.exportKind == OutlineExport::Flipped ? request.flipHeight : kCanvasHeight);
    const OutlinePoints outline = ComputeOutline(request, ellipse);
    if (!outline.refusal.empty()) {
        PrintError(outline.refusal);
        return kExitFailure;
    }
    const OutlineInfo info{request.rect, request.exportKind == OutlineExport::All ? 1 : request.step,
                           request.angleDegrees};

    if (request.outputFile.empty()) {
        int error = 0;
        const bool written = EncodeOutline(request.format, info, outline.points,
                                           [&error](std::string_view block) { return WriteToStandardOutput(block, error); });
        if (!written) {
            PrintError(std::string("Cannot write to standard output: ") + std::strerror(error));
            return kExitFailure;
        }
        return kExitSuccess;
    }

    AtomicFileWriter file(QFile::decodeName(QByteArray::fromStdString(request.outputFile)));
    const bool written = file.Open()
        && EncodeOutline(request.format, info, outline.points, [&file](std::string_view block) { return file.Write(block); })
        && file.Commit();
    if (!written) {
        PrintError(file.ErrorMessage().toLocal8Bit().toStdString());
        return kExitFailure;
    }
    return kExitSuccess;
}
