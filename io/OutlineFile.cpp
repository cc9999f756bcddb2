/*
 * Saves an outline by streaming EncodeOutline's blocks into WriteFileAtomically's sink, so an
 * encoding that stops never leaves a file in place.
 */
#include "OutlineFile.h"

#include "AtomicFileWriter.h"

std::optional<QString> SaveOutline(const QString& fileName, OutlineFormat format, const OutlineInfo& info,
                                   std::span<const TPoint> points, WriteTarget target)
{
    return WriteFileAtomically(
        fileName, [&](const ByteSink& sink) { return EncodeOutline(format, info, points, sink); }, target);
}
