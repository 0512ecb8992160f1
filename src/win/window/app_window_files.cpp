// The file commands, dispatched to their parts: Ctrl+O (open_dialog.h), Delete and the sweep of the
// rejects with Ctrl+Delete (delete_confirmation.h, file_deletion.h), Ctrl+C and Ctrl+Shift+C (picture_clipboard.h), each on the file the controller
// names (the one on screen when the key was pressed or the menu opened). With nothing on screen the
// commands that need a picture do nothing and say nothing.

#include "lx/core/text/copy_text.h"
#include "lx/core/text/delete_text.h"
#include "lx/core/files/path_helpers.h"
#include "src/win/files/absolute_path.h"
#include "src/win/files/folder_scan.h"
#include "src/win/window/app_window.h"
#include "src/win/dialogs/delete_confirmation.h"
#include "src/win/dialogs/open_dialog.h"
#include "src/win/files/recycle_bin.h"

namespace lx::win {
namespace {

// How long Delete waits for the worker's decode of the file: a decode under way cannot be cut short
// (Wine's JPEG codec decodes the whole picture as it opens), and the window is still meanwhile.
constexpr int let_go_wait_ms = 3000;

}  // namespace

void AppWindow::open_chosen() {
    if (hwnd_ == nullptr) return;
    std::wstring chosen;
    modal([&] { chosen = ask_picture_to_open(hwnd_, controller_.list().folder()); });
    if (hwnd_ == nullptr) return;
    // Opened as a dropped file is: a file that vanished meanwhile gives the usual load error.
    if (!chosen.empty()) open_path(absolute_path(chosen));
}

void AppWindow::delete_shown(const std::wstring& path) {
    if (path.empty() || deletion_.busy() || hwnd_ == nullptr) return;
    // A camera's RAW+JPEG pair goes together, unless the user keeps the RAW; without the question,
    // both go.
    std::vector<std::wstring> files = controller_.files_of(path);
    if (deletion_.ask_first()) {
        DeleteAnswer answer;
        modal([&] { answer = ask_delete(hwnd_, files); });
        if (hwnd_ == nullptr || !answer.confirmed) return;
        if (answer.do_not_ask_again) deletion_.stop_asking();
        if (answer.shown_file_only) files.resize(1);
    }
    // A playing animation reads its frames from the open file, which keeps the file from moving;
    // it plays again when the move does not happen. The worker's decoder may hold the file too (a
    // flip left the file's own preview standing in): it lets go first, so that a file still held is
    // another program's.
    controller_.file_leaving(path);
    // So does a render of the picture copied to the clipboard, which then holds the picture itself;
    // the copy cannot be made again, so it is waited for as long as a paste would.
    bool let_go = true;
    for (const std::wstring& file : files) {
        let_go = let_go && cache_.let_go_of_file(file, let_go_wait_ms) &&
                 clipboard_.let_go_of_file(file, static_cast<int>(clipboard_render_wait_ms));
    }
    if (!let_go || !deletion_.start(files, hwnd_, message_delete_done)) {
        controller_.file_kept(path);
        message_box(lx::core::delete_failure_text(path, let_go ? E_OUTOFMEMORY : lx::core::delete_still_reading),
                    MB_ICONWARNING);
    }
}

void AppWindow::on_delete_done() {
    if (!deletion_.busy()) return;
    const DeletionOutcome outcome = deletion_.finish();
    const std::wstring& shown = outcome.paths.front();
    if (FAILED(outcome.result)) {
        // A file of a pair that went all the same is told by the folder's news.
        controller_.file_kept(shown);
        if (outcome.result != recycle_cancelled) {
            message_box(lx::core::delete_failure_text(shown, outcome.result), MB_ICONWARNING);
        }
        return;
    }
    // One operation, one step: a pair's two files, or every reject of a sweep, come back together.
    undo_.push(lx::core::RecycledStep{outcome.paths});
    // A pair's RAW leaves the list before its JPEG, so that the JPEG's removal brings up the next
    // picture with no RAW entry in between.
    for (auto file = outcome.paths.rbegin(); file != outcome.paths.rend(); ++file) controller_.file_removed(*file);
}

void AppWindow::sweep_rejects(std::vector<std::wstring> files, std::int32_t pictures) {
    if (files.empty() || deletion_.busy() || hwnd_ == nullptr) return;
    // Always asked, whatever Delete's own question is set to: many pictures go at once.
    int answer = IDCANCEL;
    const std::wstring question = lx::core::sweep_question(static_cast<std::size_t>(pictures), files.size());
    modal([&] {
        answer = MessageBoxW(hwnd_, question.c_str(), lx::core::program_caption, MB_OKCANCEL | MB_ICONQUESTION);
    });
    if (hwnd_ == nullptr || answer != IDOK) return;
    const bool let_go = let_go_for_file_command(files);
    if (!let_go || !deletion_.start(files, hwnd_, message_delete_done)) {
        for (const std::wstring& file : files) controller_.file_kept(file);
        message_box(lx::core::delete_failure_text(files.front(), let_go ? E_OUTOFMEMORY : lx::core::delete_still_reading),
                    MB_ICONWARNING);
    }
}

void AppWindow::copy_shown(const std::wstring& path, bool path_only) {
    if (path.empty() || hwnd_ == nullptr) return;
    const lx::core::EntryState& entry = controller_.entry();
    if (path_only) {
        PictureClipboard::copy_text(hwnd_, path);
    } else if (!entry.failed && entry.path == path) {
        // The page and the turns on screen; the file's own orientation is read with its pixels.
        const CopiedPicture picture{.path = path,
                                    .page = entry.page,
                                    .quarter_turns = entry.quarter_turns,
                                    .sensor = !entry.raw_preview,
                                    .stamp = file_stamp(path)};
        clipboard_.copy_picture(hwnd_, picture, message_clipboard_rendered);
    }
}

void AppWindow::on_clipboard_rendered() {
    if (const std::optional<CopyRefused> refused = clipboard_.render_ended(hwnd_); refused && hwnd_ != nullptr)
        message_box(lx::core::copy_refusal_text(refused->why, refused->shown, refused->path), MB_ICONWARNING);
}

}  // namespace lx::win
