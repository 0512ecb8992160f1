#pragma once
// The paths the system knows for this process and this user: the running executable, a known
// folder, the system folder. Each is empty when the system cannot give it.

#include <windows.h>
#include <shlobj.h>

#include <string>

namespace lx::win {

// The running executable's full path; empty when the module path cannot be read or is 260
// characters or longer (a path that does not fit counts as not available).
std::wstring current_exe_path();

// SHGetKnownFolderPath of `id`.
std::wstring known_folder(REFKNOWNFOLDERID id);

// The system folder (GetSystemDirectoryW), where the command processor and its helpers live.
std::wstring system_folder();

}  // namespace lx::win
