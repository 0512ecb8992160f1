#pragma once
// The colour profile file of a monitor, as the display's colour settings name it.

#include <windows.h>

#include <string>

namespace lx::win {

// GetICMProfileW of the context, cut at its first NUL; empty for a null context or on failure.
std::wstring profile_of_dc(HDC dc);
// The profile of the monitor the window is on; empty for a null handle.
std::wstring profile_for_window(HWND window);
// The profile of a monitor before any window exists; empty for a null handle or an unknown monitor.
std::wstring profile_for_monitor(HMONITOR monitor);

}  // namespace lx::win
