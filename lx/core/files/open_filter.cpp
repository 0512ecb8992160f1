/*
 * Builds the open dialog's filter list in one pass over the format table, each listed row feeding
 * both the combined entry and one of its own.
 */
#include "lx/core/files/open_filter.h"

#include "lx/core/files/format_table.h"

namespace lx::core {
namespace {

void add_patterns(std::wstring& pattern, const FormatInfo& row) {
    for (const wchar_t* const* e = row.extensions; *e != nullptr; ++e) {
        if (!pattern.empty()) pattern += L';';
        pattern += L"*.";
        pattern += *e;
    }
}

}  // namespace

std::vector<FileTypeFilter> open_dialog_filters() {
    std::vector<FileTypeFilter> filters;
    filters.push_back({L"모든 사진", L""});
    for (int i = 0; i < format_count(); ++i) {
        const FormatInfo& row = format_info_at(i);
        if (!row.listed) continue;
        // front() is looked up anew each round, because push_back may reallocate the vector and
        // leave a kept reference dangling.
        add_patterns(filters.front().pattern, row);
        FileTypeFilter one{row.display_name, L""};
        add_patterns(one.pattern, row);
        filters.push_back(std::move(one));
    }
    filters.push_back({L"모든 파일", L"*.*"});
    return filters;
}

}  // namespace lx::core
