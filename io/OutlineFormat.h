#pragma once

#include <array>
#include <optional>
#include <string_view>

// The file formats an outline is written in.
enum class OutlineFormat {
    Csv,
    Json,
    Svg,
};

// Every format, in the order the program offers them.
inline constexpr std::array OUTLINE_FORMATS{OutlineFormat::Csv, OutlineFormat::Json, OutlineFormat::Svg};

// The format's name as the command line spells it ("csv", "json", "svg"),
// which is also its file name extension without the dot.
std::string_view OutlineFormatName(OutlineFormat format);

// The format of that exact (lower-case) name, if there is one.
std::optional<OutlineFormat> OutlineFormatFromName(std::string_view name);

// The format a file name's extension asks for, in any letter case
// ("points.CSV" is CSV); none when the name has no such extension.
std::optional<OutlineFormat> OutlineFormatFromFileName(std::string_view fileName);
