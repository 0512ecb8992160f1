/*
 * Holds one picture's file facts at a time, so reading another path or stamp replaces them.
 */
#include "src/win/files/panel_facts.h"

#include <windows.h>

#include "src/win/files/capture_summary_file.h"

namespace lx::win {

const FileFacts* PanelFacts::known(const std::wstring& path, lx::core::FileStamp stamp) const {
    return !path.empty() && path == path_ && stamp == stamp_ ? &facts_ : nullptr;
}

bool PanelFacts::note_needed() {
    if (note_posted_) return false;
    note_posted_ = true;
    return true;
}

void PanelFacts::read(const std::wstring& path, lx::core::FileStamp stamp) {
    // Cleared before the early return, or a note with nothing to read would block all later ones.
    note_posted_ = false;
    if (path.empty() || known(path, stamp) != nullptr) return;
    path_ = path;
    stamp_ = stamp;
    facts_.capture = read_capture_summary(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // The high half is widened before the shift, which a 32-bit value could not take: high 1, low
    // 5 gives 4294967301.
    facts_.bytes = GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)
                       ? (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow
                       : 0;
}

}  // namespace lx::win
