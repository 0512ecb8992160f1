// M, Shift+M, Ctrl+M and Ctrl+Z: the picture moved or copied into the target folder the user chose
// (folder_dialog.h, remembered in the settings file), and the last delete, sweep, move, copy or mark
// taken back (undo_stack.h, undo_steps.h). A RAW+JPEG pair goes as one picture: both files, one
// step. The shell's work runs on the file job's thread (file_job.h); the window says where the file
// went in the title, and why a command failed in a box. After a move the next picture comes up as
// after Delete; an undone step brings its pictures back into their places.

#include <algorithm>
#include <variant>

#include "lx/core/files/file_list.h"
#include "lx/core/files/free_name.h"
#include "lx/core/files/format_table.h"
#include "lx/core/files/path_helpers.h"
#include "lx/core/metadata/mark_editor.h"
#include "lx/core/text/delete_text.h"
#include "lx/core/text/transfer_text.h"
#include "src/win/dialogs/folder_dialog.h"
#include "src/win/files/folder_scan.h"
#include "src/win/files/file_transfer.h"
#include "src/win/files/undo_steps.h"
#include "src/win/window/app_window.h"

namespace lx::win {
namespace {

// How long a move waits for the worker's decode of the file, as Delete does.
constexpr int let_go_wait_ms = 3000;

lx::core::UndoneKind undone_kind(const lx::core::UndoRecord& record) {
    if (std::holds_alternative<lx::core::RecycledStep>(record)) return lx::core::UndoneKind::restored;
    if (std::holds_alternative<lx::core::MovedStep>(record)) return lx::core::UndoneKind::moved_back;
    if (std::holds_alternative<lx::core::MarkedStep>(record)) return lx::core::UndoneKind::mark_restored;
    return lx::core::UndoneKind::copy_recycled;
}

// The file a step is about as the user knows it: where it was before the step (the first of several).
std::wstring step_path(const lx::core::UndoRecord& record) {
    if (const auto* r = std::get_if<lx::core::RecycledStep>(&record)) return r->paths.front();
    if (const auto* m = std::get_if<lx::core::MovedStep>(&record)) return m->files.front().from;
    if (const auto* k = std::get_if<lx::core::MarkedStep>(&record)) return k->files.front().path;
    return std::get<lx::core::CopiedStep>(record).copies.front();
}

// The files the undoing takes away from where they lie now: the moved files in the target folder,
// or the copies. None for recycled files (they are in the bin) and for marks (they stay).
std::vector<std::wstring> files_taken(const lx::core::UndoRecord& record) {
    std::vector<std::wstring> taken;
    if (const auto* m = std::get_if<lx::core::MovedStep>(&record)) {
        for (const lx::core::MovedFile& file : m->files) taken.push_back(file.to);
    }
    if (const auto* c = std::get_if<lx::core::CopiedStep>(&record)) taken = c->copies;
    return taken;
}

// The files the window's readers let go of before the undoing: those it takes away, and the files
// whose marks it writes back.
std::vector<std::wstring> files_let_go(const lx::core::UndoRecord& record) {
    if (const auto* k = std::get_if<lx::core::MarkedStep>(&record)) {
        std::vector<std::wstring> files;
        for (const lx::core::MarkedFile& file : k->files) files.push_back(file.path);
        return files;
    }
    return files_taken(record);
}

// Moves or copies `files` (a picture's, then a pair's RAW) into `folder`, stopping at the first that
// fails, so that a pair is never split by a RAW that went without its JPEG.
FileOutcome transfer_files(TransferKind kind, const std::vector<std::wstring>& files, const std::wstring& folder,
                           HWND owner) {
    FileOutcome all;
    for (const std::wstring& file : files) {
        const FileOutcome one = transfer_file(kind, file, folder, lx::core::file_name(file), owner);
        if (FAILED(one.result)) {
            all.result = one.result;
            break;
        }
        if (all.done.empty()) all.path = one.path;
        all.done.push_back(one.path);
    }
    return all;
}

constexpr HRESULT cancelled = HRESULT_FROM_WIN32(ERROR_CANCELLED);

}  // namespace

bool AppWindow::choose_target() {
    if (hwnd_ == nullptr) return false;
    std::wstring chosen;
    const std::wstring start = move_target_.empty() ? controller_.list().folder() : move_target_;
    modal([&] { chosen = ask_target_folder(hwnd_, start); });
    if (hwnd_ == nullptr || chosen.empty()) return false;
    move_target_ = chosen;
    return true;
}

bool AppWindow::let_go_for_file_command(const std::vector<std::wstring>& files) {
    bool let_go = true;
    for (const std::wstring& file : files) let_go = let_go && let_go_for_file_command(file);
    return let_go;
}

bool AppWindow::let_go_for_file_command(const std::wstring& path) {
    // A playing animation, the worker's decoder and a render for the clipboard may hold the file
    // open (see delete_shown): they let go first, so that a file still held is another program's.
    controller_.file_leaving(path);
    return cache_.let_go_of_file(path, let_go_wait_ms) &&
           clipboard_.let_go_of_file(path, static_cast<int>(clipboard_render_wait_ms));
}

void AppWindow::transfer_shown(const std::wstring& path, bool copy) {
    if (path.empty() || hwnd_ == nullptr || file_job_.busy()) return;
    // Asked the first time, and remembered.
    if (move_target_.empty() && !choose_target()) return;
    const std::wstring folder = move_target_;
    const lx::core::TransferKind words = copy ? lx::core::TransferKind::copy : lx::core::TransferKind::move;
    if (!copy && lx::core::same_folder(lx::core::parent_folder(path), folder)) {
        controller_.say(lx::core::already_there_note(folder));
        return;
    }
    // A RAW+JPEG pair goes together: the JPEG first, then its RAW.
    const std::vector<std::wstring> files = controller_.files_of(path);
    if (!copy && !let_go_for_file_command(files)) {
        controller_.file_kept(path);
        message_box(lx::core::transfer_failure_text(words, path, lx::core::delete_still_reading), MB_ICONWARNING);
        return;
    }
    const TransferKind kind = copy ? TransferKind::copy : TransferKind::move;
    const HWND owner = hwnd_;
    pending_job_ = {copy ? FileCommand::copy : FileCommand::move, files, folder, std::nullopt};
    const bool started = file_job_.start([kind, files, folder, owner] { return transfer_files(kind, files, folder, owner); },
                                         hwnd_, message_file_job_done);
    if (!started) {
        if (!copy) controller_.file_kept(path);
        message_box(lx::core::transfer_failure_text(words, path, E_OUTOFMEMORY), MB_ICONWARNING);
    }
}

void AppWindow::undo_last() {
    // A mark still being written is the newest step once written: the undo waits for it.
    if (hwnd_ == nullptr || file_job_.busy() || deletion_.busy() || marks_.writing()) return;
    std::optional<lx::core::UndoRecord> record = undo_.take();
    if (!record) {
        controller_.say(lx::core::nothing_to_undo_note());
        return;
    }
    const std::vector<std::wstring> taken = files_let_go(*record);
    if (!let_go_for_file_command(taken)) {
        for (const std::wstring& file : taken) controller_.file_kept(file);
        undo_.put_back(*record);
        message_box(lx::core::undo_failure_text(undone_kind(*record), step_path(*record), lx::core::delete_still_reading),
                    MB_ICONWARNING);
        return;
    }
    const lx::core::UndoRecord step = *record;
    const HWND owner = hwnd_;
    pending_job_ = {FileCommand::undo, {}, {}, step};
    if (!file_job_.start([step, owner] { return undo_step(step, owner); }, hwnd_, message_file_job_done)) {
        for (const std::wstring& file : taken) controller_.file_kept(file);
        undo_.put_back(step);
        message_box(lx::core::undo_failure_text(undone_kind(step), step_path(step), E_OUTOFMEMORY), MB_ICONWARNING);
    }
}

void AppWindow::on_file_job_done() {
    if (!file_job_.busy()) return;
    const FileOutcome outcome = file_job_.finish();
    const PendingFileJob job = std::move(pending_job_);
    pending_job_ = {};
    if (job.command == FileCommand::undo) {
        if (job.record) on_undone(*job.record, outcome);
        return;
    }
    const bool copy = job.command == FileCommand::copy;
    const lx::core::TransferKind words = copy ? lx::core::TransferKind::copy : lx::core::TransferKind::move;
    const std::wstring& shown = job.files.front();
    // The files that went are one step, whatever stopped the rest.
    if (!outcome.done.empty()) {
        if (copy) {
            undo_.push(lx::core::CopiedStep{outcome.done});
        } else {
            lx::core::MovedStep step;
            for (std::size_t i = 0; i < outcome.done.size(); ++i) step.files.push_back({job.files[i], outcome.done[i]});
            undo_.push(step);
            // A pair's RAW leaves the list before its JPEG, as after Delete.
            for (std::size_t i = outcome.done.size(); i-- > 0;) controller_.file_removed(job.files[i]);
        }
    }
    if (FAILED(outcome.result)) {
        if (!copy && outcome.done.empty()) controller_.file_kept(shown);
        if (outcome.result != cancelled) {
            const std::wstring& failed = job.files[std::min(outcome.done.size(), job.files.size() - 1)];
            message_box(lx::core::transfer_failure_text(words, failed, outcome.result), MB_ICONWARNING);
        }
        return;
    }
    const bool renamed = !lx::core::same_file_name(lx::core::file_name(outcome.path), lx::core::file_name(shown));
    controller_.say(lx::core::transfer_note(words, job.folder, outcome.path, renamed));
}

void AppWindow::on_undone(const lx::core::UndoRecord& record, const FileOutcome& outcome) {
    const lx::core::UndoneKind kind = undone_kind(record);
    const std::vector<std::wstring> taken = files_taken(record);
    const std::vector<std::wstring> let_go = files_let_go(record);
    // What came back counts, whatever held up the rest of the step.
    if (const auto* marked = std::get_if<lx::core::MarkedStep>(&record)) {
        for (const lx::core::MarkedFile& file : marked->files) {
            if (std::find(outcome.done.begin(), outcome.done.end(), file.path) == outcome.done.end()) continue;
            // Its pixels are as they were: restamped, not decoded again; a sidecar leaves the file as it is.
            if (lx::core::mark_road(lx::core::format_family_of(file.path)) != lx::core::MarkRoad::sidecar) {
                controller_.file_rewritten(file.path, file_stamp(file.path));
                if (file.path == mark_asked_path_) mark_asked_stamp_ = file_stamp(file.path);
            }
            controller_.mark_known(file.path, file.before);
        }
        for (const std::wstring& file : let_go) controller_.file_kept(file);
    } else if (kind != lx::core::UndoneKind::copy_recycled) {
        for (const std::wstring& file : taken) controller_.file_removed(file);
        bool elsewhere = false;
        for (const std::wstring& file : outcome.done) elsewhere = !controller_.file_returned(file) || elsewhere;
        // The folder on screen is another one now: the picture's own folder opens with it.
        if (elsewhere && !outcome.done.empty()) open_path(outcome.done.front());
    } else if (!outcome.done.empty()) {
        for (const std::wstring& file : taken) controller_.file_removed(file);
    }
    if (FAILED(outcome.result)) {
        if (outcome.done.empty()) {
            for (const std::wstring& file : taken) controller_.file_kept(file);
            // A step whose file is gone for good is forgotten; one held up by a cause that may pass
            // (the file in use, its old folder gone or its name taken there) is tried again by the
            // next Ctrl+Z. A step partly undone is not tried again: what is left of it is said.
            const bool gone = outcome.result == lx::core::undo_not_in_bin ||
                              outcome.result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
            if (!gone) undo_.put_back(record);
        }
        if (outcome.result != cancelled) {
            message_box(lx::core::undo_failure_text(kind, step_path(record), outcome.result), MB_ICONWARNING);
        }
        return;
    }
    controller_.say(lx::core::undone_note(kind, outcome.path, outcome.done.size()));
}

}  // namespace lx::win
