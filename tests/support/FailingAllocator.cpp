/*
 * Replaces plain and nothrow new with one malloc-based function that can be armed to throw once
 * for a large request, and every delete frees with free; FailNextAllocationOf arms it.
 */
#include "FailingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Replaces the global allocation functions of the test program so that a
// test can make one large allocation fail.
namespace {

std::atomic<std::size_t> failAt{0};
std::atomic<int> toPass{0};

void* Allocate(std::size_t size)
{
    std::size_t threshold = failAt.load();
    // Zero means disarmed. FailNextAllocationOf(1000, 2) lets two requests of at least 1,000 bytes
    // pass (the counter reads 2, then 1) and fails the third; the exchange then disarms, so only
    // one request fails.
    if (threshold != 0 && size >= threshold && toPass.fetch_sub(1) <= 0
        && failAt.compare_exchange_strong(threshold, 0))
        throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

} // namespace

void FailNextAllocationOf(std::size_t bytes, int pass)
{
    // The count is stored before the threshold, so a request that sees the new threshold also sees
    // its count.
    toPass.store(pass);
    failAt.store(bytes);
}

void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
