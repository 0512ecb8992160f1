#pragma once
// The process's memory figures at one moment, in bytes; all zero when the system gave none.

#include <cstdint>

namespace lx::core {

struct MemorySnapshot {
    std::uint64_t working_set = 0;
    std::uint64_t peak_working_set = 0;
    std::uint64_t private_bytes = 0;
};

}  // namespace lx::core
