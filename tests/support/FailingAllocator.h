#pragma once

#include <cstddef>

// Makes an allocation of at least `bytes` bytes throw std::bad_alloc, as when
// memory runs out: the next one, or the one after `pass` such allocations
// have succeeded. Later allocations succeed again.
void FailNextAllocationOf(std::size_t bytes, int pass = 0);
