#pragma once
// Renaming one file in its folder through the shell's file operation (IFileOperation::RenameItem,
// so that Explorer's undo knows the rename), or MoveFileExW where that operation is missing or not
// implemented. Never over another file: a name that is taken is refused before the shell is asked
// (the operation would otherwise offer to replace it), and the fallback never replaces. Blocking
// only for the time of a rename within one folder; run on the window's thread.

#include <windows.h>
#include <shobjidl.h>

#include <string>

namespace lx::win {

// The name is taken by another file of the folder (HRESULT_FROM_WIN32 of ERROR_ALREADY_EXISTS).
inline constexpr HRESULT rename_name_taken = HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);

// S_OK once `path` is called `new_name` (a file name, no folder); rename_name_taken; or why it
// could not be renamed, the file unchanged. A change of case alone is no taken name.
HRESULT rename_file(const std::wstring& path, const std::wstring& new_name, HWND owner);

// The road through the given file operation (the system's, or a test's own). E_NOTIMPL when the
// operation cannot do it, before anything was done.
HRESULT rename_with(IFileOperation& operation, const std::wstring& path, const std::wstring& new_name, HWND owner);

}  // namespace lx::win
