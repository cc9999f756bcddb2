/*
 * Writes decision records as Markdown or LaTeX tables and maps the table formats, CSV included, to
 * and from file extensions. Each table writer gets a row's cells from CellsOf, escapes them for
 * the target syntax, appends the line to a PieceBuffer and calls EndLine. EndLine hands the text
 * to the sink once it reaches kPiece bytes, and a final Flush sends the rest. WriteDecisions picks
 * the writer by format and sends CSV to WriteDecisionsCsv.
 */
#include "DecisionTables.h"

#include "DecisionCsv.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

constexpr std::size_t kPiece = std::size_t{1} << 16;

// Collects the text and hands it on in pieces of about kPiece bytes; after
// a refused piece it takes nothing more.
class PieceBuffer {
public:
    explicit PieceBuffer(const std::function<bool(std::string_view)>& sink)
        : m_sink(sink)
    {
        // Room for a full piece plus a row, so the string need not grow between flushes.
        m_text.reserve(kPiece + 256);
    }

    void Put(std::string_view text) { m_text += text; }

    // Hands on the text once a piece is full; false once the sink refused.
    bool EndLine() { return m_text.size() < kPiece || Flush(); }

    bool Flush()
    {
        // Once the sink has refused, m_ok stays false, later text is thrown away and the sink is
        // never called again.
        if (m_ok && !m_text.empty())
            m_ok = m_sink(m_text);
        m_text.clear();
        return m_ok;
    }

private:
    const std::function<bool(std::string_view)>& m_sink;
    std::string m_text;
    bool m_ok = true;
};

// The cells of one row; the numbers with an ASCII minus.
struct RowCells {
    std::string k, region, x, y, p;
    std::string_view move;
};

RowCells CellsOf(const TDecisionRecord& record, std::size_t k)
{
    // std::to_string writes negative numbers with an ASCII '-', unlike DecimalText.
    const TDecisionStep& s = record.steps[k];
    return {std::to_string(k), std::to_string(unsigned{s.region}), std::to_string(s.x), std::to_string(s.y),
            std::to_string(s.p), MoveName(s.move)};
}

// The parts one after another (appended: GCC 12 warns falsely about a
// literal added to a std::string at -O3).
template <class... Parts>
std::string Cat(const Parts&... parts)
{
    std::string text;
    (text.append(std::string_view(parts)), ...);
    return text;
}

constexpr std::string_view kColumns[] = {"k", "region", "x", "y", "p", "move"};

// A number for LaTeX: a negative one in math mode.
std::string LatexNumber(const std::string& text)
{
    // A leading hyphen is put into math mode so that it prints as a minus sign; e.g. "-332"
    // becomes "$-332$".
    return !text.empty() && text.front() == '-' ? Cat("$", text, "$") : text;
}

} // namespace

std::string_view StepsFormatExtension(EStepsFormat format)
{
    switch (format) {
    case EStepsFormat::Csv:
        return "csv";
    case EStepsFormat::Markdown:
        return "md";
    case EStepsFormat::Latex:
        return "tex";
    }
    // The fallback for a value outside the enumerators.
    return "csv";
}

std::optional<EStepsFormat> StepsFormatFromFileName(std::string_view fileName)
{
    const std::size_t dot = fileName.find_last_of('.');
    const std::size_t slash = fileName.find_last_of('/');
    // With no dot, or with the last dot inside a directory name, there is no extension; e.g.
    // "out.d/table" gives none. A name ending in a dot gives an empty extension, which matches no
    // format.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    std::string extension(fileName.substr(dot + 1));
    // The extension is lowercased, so "table.MD" is read as Markdown; tolower receives an unsigned
    // char, which it requires.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const EStepsFormat format : STEPS_FORMATS)
        if (extension == StepsFormatExtension(format))
            return format;
    return std::nullopt;
}

std::string EscapeMarkdownCell(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Characters that could start emphasis, code, a link or HTML, or end a table cell, get a
        // backslash; line breaks become spaces so the row stays one table line.
        switch (c) {
        case '\\':
        case '|':
        case '*':
        case '_':
        case '`':
        case '<':
        case '>':
        case '[':
        case ']':
            out += '\\';
            out += c;
            break;
        case '\n':
        case '\r':
            out += ' ';
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string EscapeLatex(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
            // Backslash, tilde and caret become text commands because they cannot simply be
            // escaped with a backslash; the other special characters can.
            out += "\\textbackslash{}";
            break;
        case '~':
            out += "\\textasciitilde{}";
            break;
        case '^':
            out += "\\textasciicircum{}";
            break;
        case '{':
        case '}':
        case '$':
        case '&':
        case '#':
        case '%':
        case '_':
            out += '\\';
            out += c;
            break;
        case '\n':
        case '\r':
            out += ' ';
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool WriteDecisionsMarkdown(const TDecisionRecord& record, const std::function<bool(std::string_view)>& sink)
{
    PieceBuffer buffer(sink);
    buffer.Put("|");
    for (const std::string_view column : kColumns)
        buffer.Put(Cat(" ", EscapeMarkdownCell(column), " |"));
    // The alignment row puts the five numeric columns on the right and the move column on the
    // left.
    buffer.Put("\n| ---: | ---: | ---: | ---: | ---: | :--- |\n");
    for (std::size_t k = 0; k < record.steps.size(); ++k) {
        const RowCells cells = CellsOf(record, k);
        for (const std::string* number : {&cells.k, &cells.region, &cells.x, &cells.y, &cells.p})
            buffer.Put(Cat("| ", EscapeMarkdownCell(*number), " "));
        buffer.Put(Cat("| ", EscapeMarkdownCell(cells.move), " |\n"));
        // A refused piece ends the table at once and gives false.
        if (!buffer.EndLine())
            return false;
    }
    return buffer.Flush();
}

bool WriteDecisionsLatex(const TDecisionRecord& record, const std::function<bool(std::string_view)>& sink)
{
    PieceBuffer buffer(sink);
    // Five right-aligned columns and one left-aligned, in the order of kColumns.
    buffer.Put("\\begin{tabular}{rrrrrl}\n\\hline\n");
    for (std::size_t i = 0; i < std::size(kColumns); ++i)
        buffer.Put(Cat(i == 0 ? "" : " & ", EscapeLatex(kColumns[i])));
    // " \\\\" in the source is LaTeX's row end, a double backslash.
    buffer.Put(" \\\\\n\\hline\n");
    for (std::size_t k = 0; k < record.steps.size(); ++k) {
        const RowCells cells = CellsOf(record, k);
        buffer.Put(Cat(LatexNumber(cells.k), " & ", LatexNumber(cells.region), " & ", LatexNumber(cells.x), " & ",
                       LatexNumber(cells.y), " & ", LatexNumber(cells.p), " & ", EscapeLatex(cells.move), " \\\\\n"));
        if (!buffer.EndLine())
            return false;
    }
    // The closing lines are added only when every row was taken.
    buffer.Put("\\hline\n\\end{tabular}\n");
    return buffer.Flush();
}

bool WriteDecisions(EStepsFormat format, const TDecisionRecord& record,
                    const std::function<bool(std::string_view)>& sink)
{
    switch (format) {
    case EStepsFormat::Markdown:
        return WriteDecisionsMarkdown(record, sink);
    case EStepsFormat::Latex:
        return WriteDecisionsLatex(record, sink);
    case EStepsFormat::Csv:
        break;
    }
    // CSV, and any value outside the switch, goes to the CSV writer.
    return WriteDecisionsCsv(record, sink);
}
