#pragma once
// The information panel's facts that come from the file itself: its size on disk and what the camera
// recorded. Reading them opens the file, so a flip never does: the panel first shows the picture's
// own facts, the window's note to itself (message_read_panel_facts) then reads the file's once the
// picture is on screen, and the panel shows them from then on. They are read once per path and
// file stamp: a file written anew is read again. Only the window's thread uses it.

#include <cstdint>
#include <string>

#include "lx/core/files/folder_news.h"
#include "lx/core/readers/capture_summary.h"

namespace lx::win {

struct FileFacts {
    std::uint64_t bytes = 0;  // 0 when the file could not be asked
    lx::core::CaptureSummary capture;
};

class PanelFacts {
public:
    // The facts of `path` with `stamp` when they were read for it; null otherwise.
    const FileFacts* known(const std::wstring& path, lx::core::FileStamp stamp) const;
    // Facts are wanted for a path not known yet: true unless a note to read them is already on its
    // way, in which case the caller posts one.
    bool note_needed();
    // The note arrived: reads the facts of `path` (the entry on screen now, as listed with `stamp`)
    // unless they are known.
    void read(const std::wstring& path, lx::core::FileStamp stamp);

private:
    std::wstring path_;
    lx::core::FileStamp stamp_;
    FileFacts facts_;
    bool note_posted_ = false;
};

}  // namespace lx::win
