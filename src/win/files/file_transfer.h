#pragma once
// M and Shift+M: one file moved or copied into a folder, never over a file already there. The name
// is the file's own, or the first free "name (2).jpg" (free_name.h); the shell's file operation
// (IFileOperation) is told to rename on a collision too, so a file that appears meanwhile is not
// overwritten either, and its progress sink says where the file landed. Where that operation is
// not implemented (Wine only stubs it), the kernel's move and copy, which refuse an existing
// target, do the same. Blocking: the caller runs it off the window's thread (file_job.h).

#include <windows.h>
#include <shobjidl.h>

#include <string>

#include "src/win/files/file_job.h"

namespace lx::win {

enum class TransferKind { move, copy };

// The file `from` into `folder`, named `name` or the next free name there. The outcome's path is
// where it now lies; on failure nothing changed, and the result says why (the folder gone:
// ERROR_PATH_NOT_FOUND; the file held open: a sharing violation; ...).
FileOutcome transfer_file(TransferKind kind, const std::wstring& from, const std::wstring& folder,
                          const std::wstring& name, HWND owner);

// The road through the given file operation (the system's, or a test's own) with the free name
// already chosen. E_NOTIMPL when the operation cannot do it, before anything was done.
FileOutcome transfer_with(IFileOperation& operation, TransferKind kind, const std::wstring& from,
                          const std::wstring& folder, const std::wstring& name, HWND owner);

}  // namespace lx::win
