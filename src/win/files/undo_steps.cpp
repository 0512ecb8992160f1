#include "src/win/files/undo_steps.h"

#include <variant>

#include "lx/core/files/path_helpers.h"
#include "src/win/files/file_transfer.h"
#include "src/win/files/recycle_bin.h"
#include "src/win/files/recycle_restore.h"

namespace lx::win {
namespace {

struct Executor {
    HWND owner;

    FileOutcome operator()(const lx::core::RecycledStep& step) const {
        const HRESULT hr = restore_recycled(step.path, owner);
        return {hr, SUCCEEDED(hr) ? step.path : std::wstring()};
    }
    FileOutcome operator()(const lx::core::MovedStep& step) const {
        return transfer_file(TransferKind::move, step.to, lx::core::parent_folder(step.from),
                             lx::core::file_name(step.from), owner);
    }
    FileOutcome operator()(const lx::core::CopiedStep& step) const {
        return {recycle_files({step.copy}, owner), step.copy};
    }
};

}  // namespace

FileOutcome undo_step(const lx::core::UndoRecord& record, HWND owner) { return std::visit(Executor{owner}, record); }

}  // namespace lx::win
