/*
 * Runs a parsed request and turns the result into an exit code. ComputeOutline builds the points
 * with a TGrapEllipse. A refusal is printed and returned as a failure before anything is written.
 * Otherwise one of three writers is chosen: the decision table as CSV, the metrics text, or the
 * encoded points. Each is a callable that WriteOutput hands either a sink that streams blocks to
 * standard output or an atomic file writer. Every failure is reported once, through PrintError, on
 * standard error.
 */
#include "OutlineCommand.h"

#include "AtomicFileWriter.h"
#include "OutlineCommandLine.h"
#include "DecisionCsv.h"
#include "Grapellipse.h"
#include "OutlineEncoder.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// Writes all of a block to standard output, through interruptions and
// short writes.
bool WriteToStandardOutput(std::string_view block, int& error)
{
    while (!block.empty()) {
        // write may take fewer bytes than asked; remove_prefix drops only what was taken, so with
        // 10 bytes and a return of 4 the loop sends the remaining 6.
        const ssize_t written = ::write(STDOUT_FILENO, block.data(), block.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            // errno is kept here, before any other call can change it, so that StandardOutputError
            // can name the cause later.
            error = errno;
            return false;
        }
        block.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// One line on standard error, whatever bytes a file name put in it.
void PrintError(std::string_view message)
{
    // Every byte outside printable ASCII is shown as \xNN, so a file name holding a newline cannot
    // split the message over two lines.
    std::fprintf(stderr, "ellipse-outline: %s\n", EscapedForMessage(message).c_str());
}

std::string StandardOutputError(int error)
{
    return std::string("Cannot write to standard output: ") + std::strerror(error);
}

// Sends the text to standard output or, atomically, to the request's file;
// false after printing why it could not be written.
template <class Encode>
bool WriteOutput(const OutlineRequest& request, const Encode& encode)
{
    if (request.outputFile.empty()) {
        int error = 0;
        // The lambda captures error by reference, so the errno of the block that failed is still
        // there when encode returns false.
        const auto toStandardOutput = [&error](std::string_view block) { return WriteToStandardOutput(block, error); };
        if (!encode(OutlineBlockSink(toStandardOutput))) {
            PrintError(StandardOutputError(error));
            return false;
        }
        return true;
    }
    // A name that does not decode would be written under another name.
    const QByteArray nameBytes = QByteArray::fromStdString(request.outputFile);
    const QString name = QFile::decodeName(nameBytes);
    // The name must survive the round trip from bytes to QString and back unchanged; otherwise the
    // QString would address a different path on disk.
    if (QFile::encodeName(name) != nameBytes) {
        PrintError("Cannot write \"" + request.outputFile + "\": the name is not valid UTF-8");
        return false;
    }
    // WriteFileAtomically returns a message only on failure; an empty optional means the file was
    // written.
    if (const std::optional<QString> error = WriteFileAtomically(name, encode)) {
        PrintError(error->toUtf8().toStdString());
        return false;
    }
    return true;
}

} // namespace

int PrintToStandardOutput(std::string_view text)
{
    int error = 0;
    if (WriteToStandardOutput(text, error))
        return kExitSuccess;
    PrintError(StandardOutputError(error));
    return kExitFailure;
}

int RunOutlineCommand(const OutlineRequest& request)
{
    // The ellipse gets the flip height only for a flipped export; every other kind builds it with
    // kCanvasHeight.
    TGrapEllipse ellipse(request.exportKind == OutlineExport::Flipped ? request.flipHeight : kCanvasHeight);
    std::vector<TPoint> traced;
    const OutlinePoints outline = ComputeOutline(request, ellipse, traced);
    if (!outline.refusal.empty()) {
        PrintError(outline.refusal);
        return kExitFailure;
    }
    if (request.exportKind == OutlineExport::Steps) {
        // The table reads ellipse.Decisions() after ComputeOutline has used this same ellipse, so
        // it must not be built before that call.
        const auto table = [&ellipse](const OutlineBlockSink& sink) { return WriteDecisionsCsv(ellipse.Decisions(), sink); };
        return WriteOutput(request, table) ? kExitSuccess : kExitFailure;
    }
    // --all writes every point, so its step is recorded as 1 whatever request.step holds.
    OutlineInfo info{request.rect, request.exportKind == OutlineExport::All ? 1 : request.step, request.angleDegrees};
    if (request.exportKind == OutlineExport::Flipped)
        info.flipHeight = request.flipHeight;
    info.options = request.options;

    // Metrics replace the points entirely and ignore request.format; they still go through
    // WriteOutput, so -o and atomic replacement apply to them.
    if (request.metrics) {
        const OutlineMetrics metrics = MeasureRequest(request, outline.points);
        const std::string text = OutlineMetricsText(info, metrics.quality, metrics.roundingOffset);
        const auto write = [&text](const OutlineBlockSink& sink) { return sink(text); };
        return WriteOutput(request, write) ? kExitSuccess : kExitFailure;
    }
    const auto encode = [&](const OutlineBlockSink& sink) {
        return EncodeOutline(request.format, info, outline.points, sink);
    };
    return WriteOutput(request, encode) ? kExitSuccess : kExitFailure;
}
