#include "OutlineFile.h"

#include "AtomicFileWriter.h"

std::optional<QString> SaveOutline(const QString& fileName, OutlineFormat format, const OutlineInfo& info,
                                   std::span<const TPoint> points)
{
    AtomicFileWriter file(fileName);
    const bool written = file.Open()
        && EncodeOutline(format, info, points, [&file](std::string_view block) { return file.Write(block); })
        && file.Commit();
    if (written)
        return std::nullopt;
    return file.ErrorMessage();
}
