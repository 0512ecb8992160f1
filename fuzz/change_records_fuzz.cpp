// Arbitrary bytes as a directory watch's buffer: the walk stays inside the buffer, and its records,
// merged as a burst, give steps that name only listed pictures without folder separators.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lx/core/files/change_burst.h"
#include "lx/core/files/change_records.h"
#include "lx/core/files/format_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const lx::core::ChangeRecords parsed = lx::core::parse_change_records(data, size);
    if (parsed.records.size() > size / 12) std::abort();
    lx::core::ChangeBurst burst;
    for (const lx::core::ChangeRecord& r : parsed.records) {
        if (r.name.empty() || r.name.size() * 2 > size) std::abort();
        burst.add(r);
    }
    for (const lx::core::BurstStep& step : burst.take_steps()) {
        const std::wstring& name = step.kind == lx::core::BurstStepKind::renamed ? step.new_name : step.name;
        if (step.kind != lx::core::BurstStepKind::removed && !lx::core::is_listed_path(name)) std::abort();
        if (name.find_first_of(L"\\/") != std::wstring::npos) std::abort();
    }
    if (!burst.empty()) std::abort();
    return 0;
}
