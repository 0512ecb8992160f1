#include "src/win/dialogs/command_menu_win.h"

namespace lx::win {

std::int32_t track_command_menu(HWND owner, POINT at, const std::vector<lx::core::MenuItem>& items) {
    const HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return 0;
    for (const lx::core::MenuItem& item : items) {
        if (item.command == 0) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT flags = MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED) | (item.checked ? MF_CHECKED : MF_UNCHECKED);
        AppendMenuW(menu, flags, static_cast<UINT_PTR>(item.command), item.text.c_str());
    }
    // The owner must be in the foreground for the menu to close when the user clicks elsewhere.
    SetForegroundWindow(owner);
    const BOOL chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr);
    DestroyMenu(menu);
    return static_cast<std::int32_t>(chosen);
}

}  // namespace lx::win
