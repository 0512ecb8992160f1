#pragma once
// What a PE executable relies on: its word size, its subsystem and the DLLs it imports or
// delay-loads, read from the headers through a byte source.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lx/core/readers/byte_source.h"

namespace lx::core {

struct PeSummary {
    bool parsed = false;         // the headers were read completely and consistently
    bool is_64bit = false;       // PE32+ optional header
    bool gui_subsystem = false;  // subsystem 2, a windowed program
    std::uint64_t file_size = 0;
    std::vector<std::string> imports;        // lower-cased DLL names in directory order
    std::vector<std::string> delay_imports;  // likewise, from the delay-import directory
};

// True for the DLLs every Windows installation carries (exact lower-case names) and for API sets.
bool is_system_dll(std::string_view name);

// Any failed read or inconsistency gives an unparsed summary with empty lists (file_size is kept).
PeSummary read_pe_summary(ByteSource& source);

}  // namespace lx::core
