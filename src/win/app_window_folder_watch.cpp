// Following the folder: once the folder is read, a watch (folder_watch.h) notes files that other
// programs add, remove or rename, and the list follows (FileList::follow_listing). The picture on
// screen stays, even when its own file went away; the title's position and count follow it.

#include <new>

#include "lx/core/path_helpers.h"
#include "src/win/app_window.h"
#include "src/win/folder_scan.h"

namespace lx::win {

void AppWindow::watch_folder() {
    if (hwnd_ == nullptr) return;
    folder_watch_.start(list_.folder(), hwnd_, message_folder_changed);
}

void AppWindow::on_folder_changed() {
    // A note from a watch that ended, or from the folder left for a newly opened file.
    if (!folder_watch_.watching() || !folder_scanned_) return;
    folder_watch_.noted();
    const std::wstring shown_name = entry_.path.empty() ? std::wstring() : lx::core::file_name(entry_.path);
    try {
        if (!list_.follow_listing(list_directory(list_.folder()), shown_name)) return;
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
