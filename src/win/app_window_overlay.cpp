// The text panel's content: the help lines while the help panel is open, else the information
// lines while the information panel is on (the file's own facts from panel_facts.h), else, in an
// empty window, how to open a picture.

#include "lx/core/info_text.h"
#include "lx/core/key_help.h"
#include "lx/core/path_helpers.h"
#include "src/win/app_window.h"

namespace lx::win {

void AppWindow::refresh_overlay() {
    bool changed = false;
    if (help_shown_) {
        changed = presenter_->set_overlay_lines(lx::core::build_help_lines());
    } else if (info_shown_) {
        changed = presenter_->set_overlay_lines(lx::core::build_info_lines(info_fields()));
    } else if (entry_.path.empty() && list_.empty()) {
        changed = presenter_->set_overlay_lines({std::wstring(lx::core::empty_window_hint)});
    } else {
        changed = presenter_->set_overlay_lines({});
    }
    // New lines with no paint of their own coming (the folder counted after the first frame) still
    // reach the screen; a paint already due takes them along.
    if (changed && hwnd_ != nullptr) InvalidateRect(hwnd_, nullptr, FALSE);
}

void AppWindow::read_panel_facts() {
    panel_facts_.read(entry_.path);
    if (info_shown_ && !help_shown_) refresh_overlay();
}

lx::core::InfoFields AppWindow::info_fields() {
    lx::core::InfoFields f;
    if (entry_.path.empty()) return f;
    f.file_name = lx::core::file_name(entry_.path);
    if (list_.size() > 0) {
        f.position = show_.shown_index() + 1;
        f.count = list_.size();
    }
    // The file's own facts are read after the picture is on screen, never while it is put there.
    if (const FileFacts* file = panel_facts_.known(entry_.path)) {
        f.file_bytes = file->bytes;
        f.taken = file->capture.taken;
        f.camera = file->capture.camera;
        f.lens = file->capture.lens;
        f.exposure = file->capture.exposure;
    } else if (hwnd_ != nullptr && panel_facts_.note_needed()) {
        PostMessageW(hwnd_, message_read_panel_facts, 0, 0);
    }
    if (!entry_.failed) {
        f.picture_size = entry_.display_size();
        f.scale = entry_.scale_in(client_area());
        f.raw_preview = entry_.raw_preview;
        f.embedded_preview = entry_.stand_in();
        f.view_kept = kept_view_.on();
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
