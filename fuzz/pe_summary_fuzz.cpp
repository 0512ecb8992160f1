// Feeds arbitrary bytes to the PE summary reader and to the report built from its result.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lx/core/readers/byte_source.h"
#include "lx/core/readers/pe_summary.h"
#include "src/reports/executable_report.h"

namespace {

// Accepts 1 to 255 characters of printable ASCII without capitals, so the reader has to hand names
// over in lower case. Bytes above 127 fail whether char is signed or not.
bool plausible_name(const std::string& name) {
    if (name.empty() || name.size() > 255) return false;
    for (char c : name) {
        if (c < 32 || c > 126 || (c >= 'A' && c <= 'Z')) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lx::core::MemoryByteSource source(data, size);
    const lx::core::PeSummary s = lx::core::read_pe_summary(source);
    // The size has to be right even when the bytes do not parse as a PE file.
    if (s.file_size != size) __builtin_trap();
    if (!s.parsed && (!s.imports.empty() || !s.delay_imports.empty())) __builtin_trap();
    if (s.imports.size() > 255 || s.delay_imports.size() > 256) __builtin_trap();
    for (const auto* list : {&s.imports, &s.delay_imports}) {
        for (const std::string& name : *list) {
            if (!plausible_name(name)) __builtin_trap();
        }
    }
    // The input's length picks the flag, so both values are reached without spending an input byte
    // on it.
    const std::string report = lx::reports::executable_report(L"vesk.exe", s, size % 2 == 1);
    if (report.empty()) __builtin_trap();
    return 0;
}
