#pragma once
// The file types the open dialog offers, from the format table: every picture the viewer lists
// first (the dialog starts on it), then one type per format, then every file.

#include <string>
#include <vector>

namespace lx::core {

struct FileTypeFilter {
    std::wstring name;     // what the dialog shows
    std::wstring pattern;  // "*.jpg;*.jpeg;…"
};

std::vector<FileTypeFilter> open_dialog_filters();

}  // namespace lx::core
