#pragma once

#include "DecisionRecord.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string_view>

// Writes a decision record as CSV: the header line `k,region,x,y,p,move`,
// then one line per row, for instance `3,1,3,6,208,SE`, each ended by '\n'.
// The text is formed in a fixed buffer and handed to `sink` in pieces of up
// to 64 KiB, so no row allocates. A sink returns false when it cannot take
// its piece; the writing stops there and the function returns false.
bool WriteDecisionsCsv(const TDecisionRecord& record, const std::function<bool(std::string_view)>& sink);
// The same for the rows first .. first + count - 1 alone (those that exist),
// after the same header line.
bool WriteDecisionRowsCsv(const TDecisionRecord& record, std::size_t first, std::size_t count,
                          const std::function<bool(std::string_view)>& sink);

// The same into a stream; false when the stream fails.
bool WriteDecisionsCsv(const TDecisionRecord& record, std::ostream& out);
