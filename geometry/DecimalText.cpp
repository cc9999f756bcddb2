#include "DecimalText.h"

// The digits come from the negative side, where every value has a magnitude
// (the least Int128 has no positive counterpart), so nothing is negated.
std::string DecimalText(Int128 value)
{
    const bool negative = value < 0;
    char digits[48];
    char* end = digits + sizeof digits;
    char* at = end;
    Int128 rest = negative ? value : -value;
    do {
        *--at = static_cast<char>('0' - static_cast<int>(rest % 10));
        rest /= 10;
    } while (rest != 0);
    std::string text = negative ? "\u2212" : "";
    text.append(at, end);
    return text;
}
