#pragma once
// The right-click menu on screen: the rows of command_menu.h as a popup menu, a row of a group in
// that group's submenu, tracked until the user picks a row or dismisses it.

#include <windows.h>

#include <cstdint>
#include <vector>

#include "lx/core/input/command_menu.h"

namespace lx::win {

// Shows the menu at `at` (screen coordinates) for `owner` and returns the command chosen, 0 when
// the menu was dismissed or could not be made.
std::int32_t track_command_menu(HWND owner, POINT at, const std::vector<lx::core::MenuItem>& items);

}  // namespace lx::win
