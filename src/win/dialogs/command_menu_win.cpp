#include "src/win/dialogs/command_menu_win.h"

namespace lx::win {

std::int32_t track_command_menu(HWND owner, POINT at, const std::vector<lx::core::MenuItem>& items) {
    const HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return 0;
    // The submenu the last rows went into; a submenu appended to the menu is destroyed with it.
    HMENU group = nullptr;
    const std::wstring* group_name = nullptr;
    for (const lx::core::MenuItem& item : items) {
        HMENU into = menu;
        if (!item.group.empty()) {
            if (group == nullptr || *group_name != item.group) {
                group = CreatePopupMenu();
                if (group == nullptr || !AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(group),
                                                     item.group.c_str())) {
                    if (group != nullptr) DestroyMenu(group);
                    DestroyMenu(menu);
                    return 0;
                }
                group_name = &item.group;
            }
            into = group;
        } else {
            group = nullptr;
        }
        if (item.command == 0) {
            AppendMenuW(into, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT flags = MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED) | (item.checked ? MF_CHECKED : MF_UNCHECKED);
        AppendMenuW(into, flags, static_cast<UINT_PTR>(item.command), item.text.c_str());
    }
    // The owner must be in the foreground for the menu to close when the user clicks elsewhere.
    SetForegroundWindow(owner);
    const BOOL chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr);
    DestroyMenu(menu);
    return static_cast<std::int32_t>(chosen);
}

}  // namespace lx::win
