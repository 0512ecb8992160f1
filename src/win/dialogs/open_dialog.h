#pragma once
// Ctrl+O: the system's file dialog, offering the types of the format table.

#include <windows.h>

#include <string>

namespace lx::win {

// Asks for one picture with the system's open dialog, starting in `folder` (the dialog's own choice
// when empty or gone). The chosen file's path; empty when the user cancelled or no dialog could be
// shown. The dialog is modal to `owner`.
std::wstring ask_picture_to_open(HWND owner, const std::wstring& folder);

}  // namespace lx::win
