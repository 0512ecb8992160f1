#pragma once
// Ctrl+E: the file's folder in the system's file browser, with the file selected.

#include <string>

#include <windows.h>

namespace lx::win {

// Asks the shell to open the folder and select the file; where the shell cannot, starts the
// Windows folder's explorer.exe with its select argument. S_OK when either was started.
HRESULT show_in_folder(const std::wstring& path);

}  // namespace lx::win
