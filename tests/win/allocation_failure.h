#pragma once
// Allocation failure on demand for the Windows tests: the test program replaces the global
// operator new, and while a FailAllocations is alive on a thread every allocation of at least the
// given size on that thread throws std::bad_alloc, as it would on a machine out of memory.

#include <cstddef>

namespace lx::test {

class FailAllocations {
public:
    explicit FailAllocations(std::size_t from_bytes);
    ~FailAllocations();
    FailAllocations(const FailAllocations&) = delete;
    FailAllocations& operator=(const FailAllocations&) = delete;

private:
    std::size_t before_;
};

}  // namespace lx::test
