/*
 * Maps the three outline formats to their lower-case names and back. A file name's format comes
 * from the text after its last dot, lowered and then matched against those names.
 */
#include "OutlineFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

std::string_view OutlineFormatName(OutlineFormat format)
{
    switch (format) {
    case OutlineFormat::Csv:
        return "csv";
    case OutlineFormat::Json:
        return "json";
    case OutlineFormat::Svg:
        return "svg";
    }
    // Reached only for a value outside the three enumerators; such a value is named as CSV.
    return "csv";
}

std::optional<OutlineFormat> OutlineFormatFromName(std::string_view name)
{
    for (const OutlineFormat format : OUTLINE_FORMATS) {
        if (name == OutlineFormatName(format))
            return format;
    }
    return std::nullopt;
}

std::optional<OutlineFormat> OutlineFormatFromFileName(std::string_view fileName)
{
    const std::size_t dot = fileName.find_last_of('.');
    const std::size_t slash = fileName.find_last_of('/');
    // A dot before the last slash belongs to a folder, so "dir.v2/points" has no extension and
    // gives no format.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    std::string extension(fileName.substr(dot + 1));
    // Each char goes through unsigned char, since std::tolower is undefined for negative values
    // other than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return OutlineFormatFromName(extension);
}
