#pragma once
// The main window's own message numbers, one definition each, for the window, the picture cache
// that posts to it and the tests that wait for them.

#include <windows.h>

namespace lx::win {

// The cache's worker stored a picture. It carries nothing: the window asks the cache what is new.
inline constexpr UINT message_image_ready = WM_APP + 1;
// The window's note to itself to read the rest of the folder once the first frame is up.
inline constexpr UINT message_scan_folder = WM_APP + 2;
// The window's note to itself to read the information panel's file facts once the picture is up.
inline constexpr UINT message_read_panel_facts = WM_APP + 3;

}  // namespace lx::win
