#pragma once
// Ctrl+Z's executors, one per kind of step in the undo stack (undo_stack.h): a recycled file is
// restored by the Recycle Bin (recycle_restore.h), a moved file is moved back to its folder under
// its old name or, when another file took it, the next free one (file_transfer.h), and a copy is
// sent to the Recycle Bin (recycle_bin.h), never deleted for good. Blocking: run on the file job's
// thread (file_job.h).

#include <windows.h>

#include "lx/core/files/undo_stack.h"
#include "src/win/files/file_job.h"

namespace lx::win {

// The outcome's path is the file the step was about, where it lies now: back in its folder, or
// (for a copy) the copy's old path.
FileOutcome undo_step(const lx::core::UndoRecord& record, HWND owner);

}  // namespace lx::win
