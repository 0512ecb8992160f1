/*
 * Replaces the global operator new so that, while a FailAllocations object lives, requests of at
 * least its size throw std::bad_alloc on that thread.
 */
#include "tests/win/allocation_failure.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t fail_from = SIZE_MAX;

}  // namespace

namespace lx::test {

// Keeps the previous limit, so nested objects restore it in reverse order.
FailAllocations::FailAllocations(std::size_t from_bytes) : before_(fail_from) { fail_from = from_bytes; }
FailAllocations::~FailAllocations() { fail_from = before_; }

}  // namespace lx::test

void* operator new(std::size_t size) {
    if (size >= fail_from) throw std::bad_alloc();
    // malloc(0) may return null, which would look like a failure.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
