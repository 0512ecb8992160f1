// Following the folder: once the folder is read, a watch (folder_watch.h) reads it again whenever
// other programs add, remove or rename files, and the list follows (FileList::follow_listing). The picture on
// screen stays, even when its own file went away; the title's position and count follow it.

#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "lx/core/path_helpers.h"
#include "src/win/app_window.h"

namespace lx::win {

void AppWindow::watch_folder() {
    if (hwnd_ == nullptr) return;
    folder_watch_.start(list_.folder(), hwnd_, message_folder_changed);
}

void AppWindow::on_folder_changed() {
    // A note from a watch that ended, or from the folder left for a newly opened file.
    if (!folder_watch_.watching() || !folder_scanned_) return;
    const std::wstring shown_name = entry_.path.empty() ? std::wstring() : lx::core::file_name(entry_.path);
    try {
        // A note whose names an earlier note took along brings nothing.
        std::optional<std::vector<std::wstring>> names = folder_watch_.take_names();
        if (!names || !list_.follow_listing(std::move(*names), shown_name)) return;
    } catch (const std::bad_alloc&) {
        return;  // no memory for the names: the list stays as it was
    }
    if (entry_.path.empty()) {
        // Nothing was on screen (the folder had no pictures, or they all went): the first one comes up.
        show_current(true);
        redraw_now(false);
        return;
    }
    show_.relisted(list_.index_of(shown_name));
    update_plan();
    refresh_texts();
}

}  // namespace lx::win
