// The text panel's content: the help lines while the help panel is open, else the information
// lines while the information panel is on, else nothing.

#include "lx/core/info_text.h"
#include "lx/core/key_help.h"
#include "lx/core/path_helpers.h"
#include "src/win/app_window.h"
#include "src/win/capture_summary_file.h"

namespace lx::win {

void AppWindow::refresh_overlay() {
    bool changed = false;
    if (help_shown_) {
        changed = presenter_->set_overlay_lines(lx::core::build_help_lines());
    } else if (info_shown_) {
        changed = presenter_->set_overlay_lines(lx::core::build_info_lines(info_fields()));
    } else {
        changed = presenter_->set_overlay_lines({});
    }
    // New lines with no paint of their own coming (the folder counted after the first frame) still
    // reach the screen; a paint already due takes them along.
    if (changed && hwnd_ != nullptr) InvalidateRect(hwnd_, nullptr, FALSE);
}

lx::core::InfoFields AppWindow::info_fields() {
    lx::core::InfoFields f;
    if (entry_.path.empty()) return f;
    f.file_name = lx::core::file_name(entry_.path);
    if (list_.size() > 0) {
        f.position = show_.shown_index() + 1;
        f.count = list_.size();
    }
    // The file's facts are read once per path.
    if (info_path_ != entry_.path) {
        info_path_ = entry_.path;
        info_capture_ = read_capture_summary(entry_.path);
        WIN32_FILE_ATTRIBUTE_DATA data{};
        info_file_bytes_ = GetFileAttributesExW(entry_.path.c_str(), GetFileExInfoStandard, &data)
                               ? (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow
                               : 0;
    }
    f.file_bytes = info_file_bytes_;
    f.taken = info_capture_.taken;
    f.camera = info_capture_.camera;
    f.lens = info_capture_.lens;
    f.exposure = info_capture_.exposure;
    if (!entry_.failed) {
        f.picture_size = entry_.display_size();
        f.scale = entry_.scale_in(client_area());
        f.raw_preview = entry_.raw_preview;
        f.embedded_preview = entry_.stand_in();
        f.bit_depth = entry_.bit_depth;
    }
    if (animation_.active()) {
        f.frame = animation_.current() + 1;
        f.frame_count = animation_.frame_count();
        f.paused = animation_.paused() || animation_.finished();
        f.bit_depth = 0;
    } else if (!entry_.failed) {
        f.page = entry_.page;
        f.page_count = entry_.page_count;
    }
    return f;
}

}  // namespace lx::win
