#pragma once
// Ctrl+Z's executors, one per kind of step in the undo stack (undo_stack.h): recycled files are
// restored by the Recycle Bin (recycle_restore.h), moved files are moved back to their folder under
// their old names or, when another file took one, the next free one (file_transfer.h), a copy is
// sent to the Recycle Bin (recycle_bin.h), never deleted for good, and a mark is written back as it
// was (file_mark.h). A step of several files goes on past a file that fails, so that every file
// that can come back does; the outcome's `done` names them. Blocking: run on the file job's thread
// (file_job.h), after the window's own readers let go of the files.

#include <windows.h>

#include "lx/core/files/undo_stack.h"
#include "src/win/files/file_job.h"

namespace lx::win {

// The outcome's path is the file the step was about, where it lies now: back in its folder, or
// (for a copy) the copy's old path; for a mark, the picture's path.
FileOutcome undo_step(const lx::core::UndoRecord& record, HWND owner);

}  // namespace lx::win
