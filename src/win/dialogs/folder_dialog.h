#pragma once
// Ctrl+M: the system's folder dialog chooses the folder M moves pictures to and Shift+M copies
// them to.

#include <windows.h>

#include <string>

namespace lx::win {

// Asks for one folder with the system's open dialog in its folder mode, starting in `start` (the
// dialog's own choice when empty or gone). The chosen folder's path; empty when the user cancelled
// or no dialog could be shown. Modal to `owner`.
std::wstring ask_target_folder(HWND owner, const std::wstring& start);

}  // namespace lx::win
