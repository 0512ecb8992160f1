// The file commands, dispatched to their parts: Ctrl+O (open_dialog.h), Delete (delete_confirmation.h,
// file_deletion.h), Ctrl+C and Ctrl+Shift+C (picture_clipboard.h), Ctrl+E (show_in_folder.h), and the
// list's answer to a file that left the folder (list_removal.h). With nothing on screen the
// commands that need a picture do nothing and say nothing.

#include "lx/core/delete_text.h"
#include "lx/core/format_table.h"
#include "lx/core/list_removal.h"
#include "lx/core/path_helpers.h"
#include "src/win/absolute_path.h"
#include "src/win/app_window.h"
#include "src/win/delete_confirmation.h"
#include "src/win/open_dialog.h"
#include "src/win/recycle_bin.h"
#include "src/win/show_in_folder.h"

namespace lx::win {

void AppWindow::open_chosen() {
    if (hwnd_ == nullptr) return;
    std::wstring chosen;
    modal([&] { chosen = ask_picture_to_open(hwnd_, list_.folder()); });
    if (hwnd_ == nullptr) return;
    // Opened as a dropped file is: a file that vanished meanwhile gives the usual load error.
    if (!chosen.empty()) open_path(absolute_path(chosen));
}

void AppWindow::delete_shown() {
    if (entry_.path.empty() || deletion_.busy() || hwnd_ == nullptr) return;
    const std::wstring path = entry_.path;
    if (deletion_.ask_first()) {
        DeleteAnswer answer;
        modal([&] { answer = ask_delete(hwnd_, path); });
        if (hwnd_ == nullptr || !answer.confirmed) return;
        if (answer.do_not_ask_again) deletion_.stop_asking();
    }
    // A playing animation reads its frames from the open file, which keeps the file from moving;
    // it plays again when the move does not happen.
    stop_animation();
    if (!deletion_.start(path, hwnd_, message_delete_done)) {
        restart_animation(path);
        message_box(lx::core::delete_failure_text(path, E_OUTOFMEMORY), MB_ICONWARNING);
    }
}

void AppWindow::restart_animation(const std::wstring& path) {
    if (entry_.path == path && lx::core::format_family_of(path) == lx::core::FormatFamily::gif) start_animation();
}

void AppWindow::on_delete_done() {
    if (!deletion_.busy()) return;
    const DeletionOutcome outcome = deletion_.finish();
    if (FAILED(outcome.result)) {
        restart_animation(outcome.path);
        if (outcome.result != recycle_cancelled) {
            message_box(lx::core::delete_failure_text(outcome.path, outcome.result), MB_ICONWARNING);
        }
        return;
    }
    remove_listed_file(outcome.path);
}

void AppWindow::remove_listed_file(const std::wstring& path) {
    if (lx::core::join_path(list_.folder(), lx::core::file_name(path)) != path) return;
    const lx::core::ListRemoval removal =
        lx::core::remove_listed_name(list_, lx::core::file_name(path), show_.direction());
    if (!removal.removed) return;
    if (removal.current_removed) {
        // The next picture in the direction of travel, from the cache when it was prefetched;
        // quiet, as a flip is.
        show_current(true, PlanTiming::after_present);
        redraw_now(false);
        update_plan();
        return;
    }
    // The picture on screen stays; its position in the title follows the shorter list.
    show_.relisted(list_.current());
    update_plan();
    refresh_texts();
}

void AppWindow::copy_shown(bool path_only) {
    if (entry_.path.empty() || hwnd_ == nullptr) return;
    if (path_only) {
        PictureClipboard::copy_text(hwnd_, entry_.path);
    } else if (!entry_.failed) {
        clipboard_.copy_picture(hwnd_, entry_.path,
                                lx::core::turn_orientation(entry_.file_orientation, entry_.quarter_turns));
    }
}

void AppWindow::show_shown_in_folder() {
    if (entry_.path.empty()) return;
    show_in_folder(entry_.path);
}

}  // namespace lx::win
