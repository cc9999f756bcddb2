#include "OutlineCommand.h"

#include "AtomicFileWriter.h"
#include "Grapellipse.h"
#include "OutlineEncoder.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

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
        const auto toStandardOutput = [&error](std::string_view block) { return WriteToStandardOutput(block, error); };
        const bool written = EncodeOutline(request.format, info, outline.points, toStandardOutput);
        if (!written) {
            PrintError(std::string("Cannot write to standard output: ") + std::strerror(error));
            return kExitFailure;
        }
        return kExitSuccess;
    }

    AtomicFileWriter file(QFile::decodeName(QByteArray::fromStdString(request.outputFile)));
    const auto toFile = [&file](std::string_view block) { return file.Write(block); };
    const bool written = file.Open() && EncodeOutline(request.format, info, outline.points, toFile) && file.Commit();
    if (!written) {
        PrintError(file.ErrorMessage().toLocal8Bit().toStdString());
        return kExitFailure;
    }
    return kExitSuccess;
}
