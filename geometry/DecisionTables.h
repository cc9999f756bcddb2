#pragma once

#include "DecisionRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The formats Export Steps writes the decision table in: CSV (DecisionCsv),
// a Markdown table and a LaTeX tabular, all with the columns k, region, x,
// y, p and move, one row per recorded step.
enum class EStepsFormat : std::uint8_t { Csv, Markdown, Latex };

// Every format, in the order the program offers them.
inline constexpr std::array STEPS_FORMATS{EStepsFormat::Csv, EStepsFormat::Markdown, EStepsFormat::Latex};

// The file name extension of a format without the dot: "csv", "md", "tex".
std::string_view StepsFormatExtension(EStepsFormat format);

// The format a file name's extension asks for, in any letter case; none
// when the name has no such extension.
std::optional<EStepsFormat> StepsFormatFromFileName(std::string_view fileName);

// A cell's text for a Markdown table: a backslash, '|', '*', '_', '`', '<',
// '>', '[' and ']' are escaped with a backslash, line breaks become spaces.
std::string EscapeMarkdownCell(std::string_view text);

// Text for LaTeX: \ { } $ & # % _ ~ ^ are written as the commands that set
// them, line breaks become spaces.
std::string EscapeLatex(std::string_view text);

// The table as Markdown: a header row, the alignment row (numbers right,
// the move left), then one row per step, e.g. "| 0 | 1 | 0 | 6 | -332 | E |",
// each line ended by '\n'.
bool WriteDecisionsMarkdown(const TDecisionRecord& record, const std::function<bool(std::string_view)>& sink);

// The table as a LaTeX tabular environment, to be \input into a document:
// rules above and below the header and at the end, rows such as
// "0 & 1 & 0 & 6 & $-332$ & E \\" (negative numbers in math mode, so their
// sign is a minus).
bool WriteDecisionsLatex(const TDecisionRecord& record, const std::function<bool(std::string_view)>& sink);

// The writer of `format`. Each hands its text to `sink` in pieces of about
// 64 KiB and stops, returning false, at the first piece the sink refuses.
bool WriteDecisions(EStepsFormat format, const TDecisionRecord& record,
                    const std::function<bool(std::string_view)>& sink);
