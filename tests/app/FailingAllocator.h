#pragma once

#include <cstddef>

// Makes the next allocation of at least `bytes` bytes throw std::bad_alloc,
// as when memory runs out; later allocations succeed again.
void FailNextAllocationOf(std::size_t bytes);
