// The right-click menu: the command table (command_menu.h) for what the window shows now, and the
// chosen row executed as its key would be.

#include <windowsx.h>

#include "lx/core/command_menu.h"
#include "src/win/app_window.h"
#include "src/win/command_menu_win.h"

namespace lx::win {

void AppWindow::show_command_menu(LPARAM at) {
    POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    // From the keyboard (Shift+F10 or the menu key) the message has no point: the client's corner.
    if (point.x == -1 && point.y == -1) {
        point = {0, 0};
        ClientToScreen(hwnd_, &point);
    }
    lx::core::MenuFacts facts;
    facts.picture_shown = entry_.shows_picture() && !entry_.failed;
    facts.file_shown = !entry_.path.empty();
    facts.picture_count = list_.size();
    facts.view_mode = entry_.view.mode;
    facts.view_kept = kept_view_.on();
    facts.fullscreen = frame_.fullscreen();
    facts.slideshow = slideshow_.on();
    facts.info_shown = info_shown_;
    facts.help_shown = help_shown_;
    execute(track_command_menu(hwnd_, point, lx::core::build_command_menu(facts)));
}

}  // namespace lx::win
