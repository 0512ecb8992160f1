// M, Shift+M, Ctrl+M and Ctrl+Z: the picture moved or copied into the target folder the user chose
// (folder_dialog.h, remembered in the settings file), and the last delete, move or copy taken back
// (undo_stack.h, undo_steps.h). The shell's work runs on the file job's thread (file_job.h); the
// window says where the file went in the title, and why a command failed in a box. After a move the
// next picture comes up as after Delete; an undone step brings its picture back into its place.

#include <variant>

#include "lx/core/files/file_list.h"
#include "lx/core/files/free_name.h"
#include "lx/core/files/path_helpers.h"
#include "lx/core/text/delete_text.h"
#include "lx/core/text/transfer_text.h"
#include "src/win/dialogs/folder_dialog.h"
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
    return lx::core::UndoneKind::copy_recycled;
}

// The file a step is about as the user knows it: where it was before the step.
std::wstring step_path(const lx::core::UndoRecord& record) {
    if (const auto* r = std::get_if<lx::core::RecycledStep>(&record)) return r->path;
    if (const auto* m = std::get_if<lx::core::MovedStep>(&record)) return m->from;
    return std::get<lx::core::CopiedStep>(record).copy;
}

// The file the undoing takes away from where it lies now: the moved file in the target folder, or
// the copy. None for a recycled file (it is in the bin).
std::wstring file_taken(const lx::core::UndoRecord& record) {
    if (const auto* m = std::get_if<lx::core::MovedStep>(&record)) return m->to;
    if (const auto* c = std::get_if<lx::core::CopiedStep>(&record)) return c->copy;
    return {};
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
    if (!copy && !let_go_for_file_command(path)) {
        controller_.file_kept(path);
        message_box(lx::core::transfer_failure_text(words, path, lx::core::delete_still_reading), MB_ICONWARNING);
        return;
    }
    const TransferKind kind = copy ? TransferKind::copy : TransferKind::move;
    const HWND owner = hwnd_;
    pending_job_ = {copy ? FileCommand::copy : FileCommand::move, path, folder, std::nullopt};
    const bool started = file_job_.start(
        [kind, path, folder, owner] { return transfer_file(kind, path, folder, lx::core::file_name(path), owner); },
        hwnd_, message_file_job_done);
    if (!started) {
        if (!copy) controller_.file_kept(path);
        message_box(lx::core::transfer_failure_text(words, path, E_OUTOFMEMORY), MB_ICONWARNING);
    }
}

void AppWindow::undo_last() {
    if (hwnd_ == nullptr || file_job_.busy() || deletion_.busy()) return;
    std::optional<lx::core::UndoRecord> record = undo_.take();
    if (!record) {
        controller_.say(lx::core::nothing_to_undo_note());
        return;
    }
    const std::wstring taken = file_taken(*record);
    if (!taken.empty() && !let_go_for_file_command(taken)) {
        controller_.file_kept(taken);
        undo_.put_back(*record);
        message_box(lx::core::undo_failure_text(undone_kind(*record), step_path(*record), lx::core::delete_still_reading),
                    MB_ICONWARNING);
        return;
    }
    const lx::core::UndoRecord step = *record;
    const HWND owner = hwnd_;
    pending_job_ = {FileCommand::undo, {}, {}, step};
    if (!file_job_.start([step, owner] { return undo_step(step, owner); }, hwnd_, message_file_job_done)) {
        if (!taken.empty()) controller_.file_kept(taken);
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
    if (FAILED(outcome.result)) {
        if (!copy) controller_.file_kept(job.from);
        if (outcome.result != cancelled) {
            message_box(lx::core::transfer_failure_text(words, job.from, outcome.result), MB_ICONWARNING);
        }
        return;
    }
    if (copy) {
        undo_.push(lx::core::CopiedStep{outcome.path});
    } else {
        undo_.push(lx::core::MovedStep{job.from, outcome.path});
        controller_.file_removed(job.from);
    }
    const bool renamed = !lx::core::same_file_name(lx::core::file_name(outcome.path), lx::core::file_name(job.from));
    controller_.say(lx::core::transfer_note(words, job.folder, outcome.path, renamed));
}

void AppWindow::on_undone(const lx::core::UndoRecord& record, const FileOutcome& outcome) {
    const lx::core::UndoneKind kind = undone_kind(record);
    const std::wstring taken = file_taken(record);
    if (FAILED(outcome.result)) {
        if (!taken.empty()) controller_.file_kept(taken);
        // A step whose file is gone for good is forgotten; one held up by a cause that may pass
        // (the file in use, its old folder gone or its name taken there) is tried again by the next
        // Ctrl+Z.
        const bool gone = outcome.result == lx::core::undo_not_in_bin ||
                          outcome.result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        if (!gone) undo_.put_back(record);
        if (outcome.result != cancelled) {
            message_box(lx::core::undo_failure_text(kind, step_path(record), outcome.result), MB_ICONWARNING);
        }
        return;
    }
    if (!taken.empty()) controller_.file_removed(taken);
    if (kind != lx::core::UndoneKind::copy_recycled && !controller_.file_returned(outcome.path)) {
        // The folder on screen is another one now: the picture's own folder opens with it.
        open_path(outcome.path);
    }
    controller_.say(lx::core::undone_note(kind, outcome.path));
}

}  // namespace lx::win
