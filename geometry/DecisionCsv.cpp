/*
 * Writes decision records as CSV by formatting each row straight into a fixed 64 KiB CsvBuffer and
 * handing filled buffers to a caller's sink. WriteDecisionRowsCsv does the work: it puts the
 * header, clamps the requested row range, calls Reserve before every row so that Put and Number
 * stay inside the array, and ends with Flush. The other two functions wrap it, one for the whole
 * record and one turning an ostream into a sink that reports the stream's state.
 */
#include "DecisionCsv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <ostream>

namespace {

// The longest line: k and p as 20 characters each, x and y as 11, the
// region as 3, the move and the separators.
constexpr std::size_t kLongestLine = 80;
constexpr std::size_t kBufferSize = std::size_t{1} << 16;

class CsvBuffer {
public:
    explicit CsvBuffer(const std::function<bool(std::string_view)>& sink)
        : m_sink(sink)
    {
    }

    // Makes room for one more line; false when the sink refused the text
    // before it.
    bool Reserve()
    {
        // A flush happens only when fewer than kLongestLine bytes remain, so a row of up to 80
        // characters always fits after Reserve returns true.
        return kBufferSize - m_used >= kLongestLine || Flush();
    }

    bool Flush()
    {
        // An empty buffer counts as taken without calling the sink; the buffer is emptied even
        // when the sink refuses.
        const bool taken = m_used == 0 || m_sink(std::string_view(m_text.data(), m_used));
        m_used = 0;
        return taken;
    }

    void Put(std::string_view text)
    {
        std::memcpy(m_text.data() + m_used, text.data(), text.size());
        m_used += text.size();
    }

    void Put(char c) { m_text[m_used++] = c; }

    template <class Integer>
    void Number(Integer value)
    {
        char* at = m_text.data() + m_used;
        // The room is there: Reserve made space for the longest line.
        at = std::to_chars(at, m_text.data() + m_text.size(), value).ptr;
        m_used = static_cast<std::size_t>(at - m_text.data());
    }

private:
    // Only a reference is held, so the sink must outlive the buffer.
    const std::function<bool(std::string_view)>& m_sink;
    std::array<char, kBufferSize> m_text{};
    std::size_t m_used = 0;
};

} // namespace

bool WriteDecisionsCsv(const TDecisionRecord& record, const std::function<bool(std::string_view)>& sink)
{
    return WriteDecisionRowsCsv(record, 0, record.steps.size(), sink);
}

bool WriteDecisionRowsCsv(const TDecisionRecord& record, std::size_t first, std::size_t count,
                          const std::function<bool(std::string_view)>& sink)
{
    // The 64 KiB array goes on the heap rather than the stack.
    auto buffer = std::make_unique<CsvBuffer>(sink);
    // The header needs no Reserve because the buffer is still empty.
    buffer->Put("k,region,x,y,p,move\n");
    // Rows past the end are dropped and a first past the end gives none; e.g. 10 steps, first 8,
    // count 5 writes rows 8 and 9. Taking end as begin plus min(count, size - begin) cannot
    // overflow the way first + count could.
    const std::size_t begin = std::min(first, record.steps.size());
    const std::size_t end = begin + std::min(count, record.steps.size() - begin);
    for (std::size_t k = begin; k < end; ++k) {
        const TDecisionStep& step = record.steps[k];
        if (!buffer->Reserve())
            return false;
        buffer->Number(std::uint64_t{k});
        buffer->Put(',');
        // The uint8_t region is widened to unsigned so that it is printed as a plain number.
        buffer->Number(unsigned{step.region});
        buffer->Put(',');
        buffer->Number(step.x);
        buffer->Put(',');
        buffer->Number(step.y);
        buffer->Put(',');
        buffer->Number(step.p);
        buffer->Put(',');
        buffer->Put(std::string_view(MoveName(step.move)));
        buffer->Put('\n');
    }
    return buffer->Flush();
}

bool WriteDecisionsCsv(const TDecisionRecord& record, std::ostream& out)
{
    const bool written = WriteDecisionsCsv(record, [&out](std::string_view text) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return static_cast<bool>(out);
    });
    // The result needs both the writer's result and the stream's state after the last write.
    return written && static_cast<bool>(out);
}
