#pragma once

#include "AtomicFileWriter.h"
#include "OutlineEncoder.h"

#include <QString>

#include <optional>
#include <span>

// Writes the points to a file in the format, atomically (AtomicFileWriter):
// on failure an earlier file of that name stays as it was. Returns nothing
// on success, else the one-line message `Cannot write "NAME": REASON`.
// `target` says whether a device, pipe or socket is written or refused.
std::optional<QString> SaveOutline(const QString& fileName, OutlineFormat format, const OutlineInfo& info,
                                   std::span<const TPoint> points, WriteTarget target = WriteTarget::AnyFile);
