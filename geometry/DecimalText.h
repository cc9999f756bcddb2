#pragma once

#include <string>

// The exact integers of the decision arithmetic, as the texts that explain it
// write them.
__extension__ using Int128 = __int128;

// The decimal digits of a 128-bit integer, with a minus sign (U+2212, UTF-8)
// before a negative one; the least value included.
std::string DecimalText(Int128 value);
