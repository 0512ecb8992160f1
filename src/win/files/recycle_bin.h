#pragma once
// Moving a picture's files to the Recycle Bin (one file, or a camera's RAW+JPEG pair) in one
// operation of the shell, never deleting them for good: the shell's file operation with
// undo allowed (IFileOperation), or SHFileOperationW where that operation is missing or not
// implemented. Where the volume has no Recycle Bin the file operation's own warning asks before
// anything is destroyed. Blocking: the caller runs it off the window's thread.

#include <windows.h>
#include <shobjidl.h>

#include <string>
#include <vector>

namespace lx::win {

// The user said no (to the shell's warning): nothing was changed, nothing is to be said.
inline constexpr HRESULT recycle_cancelled = HRESULT_FROM_WIN32(ERROR_CANCELLED);

// S_OK once every file of `paths` left its folder for the Recycle Bin; recycle_cancelled when one
// is still there; or why they could not go. A file another program holds open without delete
// sharing, or one the user may not delete, fails before the shell is asked, and then none moves.
HRESULT recycle_files(const std::vector<std::wstring>& paths, HWND owner);

// S_OK when the file could leave its folder now; else why not (another program holds it open
// without delete sharing, the user may not delete it, it is gone). Moves and recycles ask it first.
HRESULT check_deletable(const std::wstring& path);

// The road through the given file operation (the system's, or a test's own): every file asked for,
// then performed once. E_NOTIMPL when the operation cannot do it, before anything was done.
HRESULT recycle_with(IFileOperation& operation, const std::vector<std::wstring>& paths, HWND owner);

}  // namespace lx::win
