#include "src/win/files/undo_steps.h"

#include <variant>

#include "lx/core/files/path_helpers.h"
#include "src/win/files/file_mark.h"
#include "src/win/files/file_transfer.h"
#include "src/win/files/recycle_bin.h"
#include "src/win/files/recycle_restore.h"

namespace lx::win {
namespace {

// Counts one file's result into a step's outcome: the first failure is the step's.
void count(FileOutcome& outcome, HRESULT hr, const std::wstring& now) {
    if (SUCCEEDED(hr)) {
        if (outcome.done.empty()) outcome.path = now;
        outcome.done.push_back(now);
    } else if (SUCCEEDED(outcome.result)) {
        outcome.result = hr;
    }
}

struct Executor {
    HWND owner;

    FileOutcome operator()(const lx::core::RecycledStep& step) const {
        FileOutcome outcome;
        for (const std::wstring& path : step.paths) count(outcome, restore_recycled(path, owner), path);
        return outcome;
    }
    FileOutcome operator()(const lx::core::MovedStep& step) const {
        FileOutcome outcome;
        for (const lx::core::MovedFile& file : step.files) {
            const FileOutcome back = transfer_file(TransferKind::move, file.to, lx::core::parent_folder(file.from),
                                                   lx::core::file_name(file.from), owner);
            count(outcome, back.result, back.path);
        }
        return outcome;
    }
    FileOutcome operator()(const lx::core::CopiedStep& step) const {
        const HRESULT hr = recycle_files(step.copies, owner);
        return {hr, step.copies.front(), SUCCEEDED(hr) ? step.copies : std::vector<std::wstring>{}};
    }
    FileOutcome operator()(const lx::core::MarkedStep& step) const {
        FileOutcome outcome;
        for (const lx::core::MarkedFile& file : step.files) {
            const MarkWritten written = write_file_mark(file.path, file.before);
            const HRESULT hr = written.written ? S_OK : FAILED(written.code) ? written.code : E_FAIL;
            count(outcome, hr, file.path);
        }
        return outcome;
    }
};

}  // namespace

FileOutcome undo_step(const lx::core::UndoRecord& record, HWND owner) { return std::visit(Executor{owner}, record); }

}  // namespace lx::win
