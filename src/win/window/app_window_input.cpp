// The window's input turned into the controller's events: keys (with whether the press is the
// keyboard's auto-repeat), a key let go, the wheel, mouse buttons and drags, and the right-click
// menu; and the commands the controller hands back, carried out on the picture they name.

#include <windows.h>
#include <windowsx.h>

#include "lx/core/input/command_menu.h"
#include "lx/core/input/key_commands.h"
#include "lx/core/input/pointer_input.h"
#include "lx/core/input/waiting_input.h"
#include "lx/core/text/transfer_text.h"
#include "lx/core/text/window_title.h"
#include "src/win/window/app_window.h"
#include "src/win/dialogs/command_menu_win.h"
#include "src/win/files/show_in_folder.h"

namespace lx::win {

namespace {

// The high bit of GetKeyState says the key is down; the low bit is the toggle state and is masked
// off. The state is the one that goes with the last message this thread took from its queue, so a
// key let go since then still counts for the press being handled.
bool key_down(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) != 0; }

lx::core::KeyModifiers current_modifiers() { return {key_down(VK_SHIFT), key_down(VK_CONTROL)}; }

}  // namespace

// Looks ahead in the queue without taking anything out, and tells the controller, beside the
// auto-repeat flag, whether a key or wheel turn already waiting will navigate too. It is asked
// afresh for each command and each wheel message, since the queue and the controller's state
// change between them.
lx::core::CommandInput AppWindow::command_input(bool repeat) const {
    lx::core::WaitingInput waiting;
    MSG msg;
    if (PeekMessageW(&msg, hwnd_, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE | PM_NOYIELD)) {
        waiting.key_waiting = true;
        waiting.key_virtual = static_cast<std::uint32_t>(msg.wParam);
        // WM_KEYDOWN carries no modifiers, so the waiting key is judged with those in force now.
        waiting.key_modifiers = current_modifiers();
    }
    if (PeekMessageW(&msg, hwnd_, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_NOREMOVE | PM_NOYIELD)) {
        waiting.wheel_waiting = true;
        // The wheel's delta is the signed high word of wParam: 0x0078 is 120, one notch forward,
        // and 0xFF88 is -120, one notch back.
        waiting.wheel_delta = lx::core::signed_high_word(static_cast<std::uint64_t>(msg.wParam));
        waiting.wheel_ctrl = (GET_KEYSTATE_WPARAM(msg.wParam) & MK_CONTROL) != 0;
        waiting.wheel_job = controller_.wheel_job();
    }
    // The same four facts WM_KEYDOWN gathers below, in the same order: a waiting key is forecast
    // by the state that would decide its command. Change both together.
    const lx::core::KeyState state{controller_.overflows(), frame_.fullscreen(), controller_.help_shown(),
                                   controller_.sort().key};
    return {repeat, lx::core::waiting_input_navigates(waiting, controller_.wheel_remainder(), state,
                                                      controller_.list().size())};
}

// True means the message ends here with `result` as its answer; false leaves it to the default
// handling. The answer is 0 except for WM_SETCURSOR.
bool AppWindow::handle_input(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    result = 0;
    // Tested before the switch, so that while it holds a message neither the controller nor the
    // default handling gets it.
    if (rename_holds_input(message)) return true;
    switch (message) {
        case WM_KEYDOWN: {
            const bool repeat = (lparam & 0x40000000) != 0;  // the key was already down: auto-repeat
            const std::int32_t code = lx::core::key_code(static_cast<std::uint32_t>(wparam));
            const lx::core::KeyState state{controller_.overflows(), frame_.fullscreen(), controller_.help_shown(),
                                           controller_.sort().key};
            // A key the controller does not take comes back false and goes on to the default
            // handling.
            return execute(lx::core::key_command(code, current_modifiers(), state), repeat);
        }
        case WM_KEYUP:
        case WM_KILLFOCUS:
            // A held key ends when it is let go or the keyboard goes to another window.
            controller_.key_released();
            return false;  // the default handling follows
        case WM_SETCURSOR:
            // Outside the client area the default handling picks the cursor, such as the sizing
            // arrows on the borders.
            if (LOWORD(lparam) != HTCLIENT) return false;
            SetCursor(LoadCursorW(nullptr, controller_.overflows() ? IDC_SIZEALL : IDC_ARROW));
            // A nonzero answer tells the system the cursor is set; the default handling would put
            // the window class's cursor in its place.
            result = 1;
            return true;
        case WM_LBUTTONDOWN:
            if (controller_.pointer_pressed(lx::core::point_from_param(static_cast<std::uint64_t>(lparam)))) {
                // With the capture, moves and the button's release still arrive when the pointer
                // leaves the window. It is taken only for a press the controller wants to follow.
                SetCapture(hwnd_);
            }
            return true;
        case WM_MOUSEMOVE:
            controller_.pointer_moved(lx::core::point_from_param(static_cast<std::uint64_t>(lparam)));
            return true;
        case WM_LBUTTONUP:
            // ReleaseCapture sends WM_CAPTURECHANGED before it returns, so capture_lost runs after
            // an ordinary release as well as when another window takes the capture.
            if (controller_.pointer_released()) ReleaseCapture();
            return true;
        case WM_CAPTURECHANGED:
            controller_.capture_lost();
            return true;
        // Comes in place of the second WM_LBUTTONDOWN, so pointer_pressed is not called for it,
        // yet the WM_LBUTTONUP that follows still reaches pointer_released.
        case WM_LBUTTONDBLCLK:
            set_fullscreen(!frame_.fullscreen());
            return true;
        case WM_MBUTTONDOWN:
        // The second of two quick presses arrives as a double click; handled alike, neither press
        // is lost.
        case WM_MBUTTONDBLCLK:
            execute(lx::core::middle_button_command);
            return true;
        case WM_MOUSEWHEEL: {
            // Ctrl as the message saw it, the same fact the forecast of waiting input reads.
            const bool ctrl = (GET_KEYSTATE_WPARAM(wparam) & MK_CONTROL) != 0;
            const lx::core::ClientPoint screen = lx::core::point_from_param(static_cast<std::uint64_t>(lparam));
            POINT p{screen.x, screen.y};
            // The wheel message gives screen coordinates, unlike the button and move messages,
            // whose points are the client's already.
            ScreenToClient(hwnd_, &p);
            controller_.wheel(lx::core::signed_high_word(static_cast<std::uint64_t>(wparam)), ctrl, {p.x, p.y},
                              command_input(false));
            return true;
        }
        case WM_CONTEXTMENU:
            show_command_menu(lparam);
            return true;
        default:
            return false;
    }
}

void AppWindow::show_command_menu(LPARAM at) {
    // The signed macros matter: on a monitor left of or above the primary one the coordinates are
    // negative, and LOWORD would turn -200 into 65336.
    POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    // From the keyboard (Shift+F10 or the menu key) the message has no point: the client's corner.
    if (point.x == -1 && point.y == -1) {
        point = {0, 0};
        ClientToScreen(hwnd_, &point);
    }
    const lx::core::EntryState& entry = controller_.entry();
    lx::core::MenuFacts facts;
    facts.picture_shown = entry.shows_picture() && !entry.failed;
    facts.file_shown = !entry.path.empty();
    facts.picture_count = controller_.list().size();
    facts.view_mode = entry.view.mode;
    facts.view_kept = controller_.kept_view().on();
    facts.fullscreen = frame_.fullscreen();
    facts.slideshow = controller_.slideshow().on();
    facts.info_shown = controller_.info_shown();
    facts.help_shown = controller_.help_shown();
    facts.narrowing = controller_.narrowing();
    facts.sort = controller_.sort();
    facts.wheel_job = controller_.wheel_job();
    facts.background = background_;
    facts.enlarge_small = controller_.enlarge_small();
    // The menu runs its own message loop: held as a box is, so the row chosen acts on the picture
    // the menu was opened over.
    std::int32_t chosen = 0;
    modal([&] { chosen = track_command_menu(hwnd_, point, lx::core::build_command_menu(facts)); });
    // The window may have gone while the menu's loop ran, so the handle is tested again. The row
    // then takes the same way through execute as a key does.
    if (hwnd_ != nullptr) execute(chosen);
}

// The controller gets every command first and hands back what the window must do, with 0 for
// nothing. Delete, for instance, comes back as command_delete with a path, and run passes that
// path to delete_shown. The return value is the controller's own word on whether it took the
// command.
bool AppWindow::execute(std::int32_t command, bool repeat) {
    bool handled = false;
    const lx::core::WindowCommand run_here = controller_.command(command, command_input(repeat), handled);
    if (run_here.command != 0) run(run_here);
    return handled;
}

// Works on the path the command carries and does not ask the controller again what is on screen.
// An empty path is turned away here or, as in delete_shown and copy_shown, by the method called.
void AppWindow::run(const lx::core::WindowCommand& command) {
    using namespace lx::core;
    switch (command.command) {
        case command_toggle_fullscreen:
            set_fullscreen(!frame_.fullscreen());
            break;
        case command_leave_fullscreen:
            set_fullscreen(false);
            break;
        case command_quit:
            // close only posts WM_CLOSE, so the window is still there while this call returns
            // through execute.
            close();
            break;
        case command_toggle_animation:
            toggle_animation_pause();
            break;
        case command_open:
            open_chosen();
            break;
        case command_delete:
            delete_shown(command.path);
            break;
        case command_copy:
        case command_copy_path:
            copy_shown(command.path, command.command == command_copy_path);
            break;
        case command_move_to_target:
        case command_copy_to_target:
            transfer_shown(command.path, command.command == command_copy_to_target);
            break;
        case command_choose_target:
            if (choose_target()) controller_.say(lx::core::target_chosen_note(move_target_));
            break;
        case command_undo:
            undo_last();
            break;
        case command_show_in_folder:
            if (!command.path.empty()) show_in_folder(command.path);
            break;
        case command_about:
            message_box(build_about_text(), MB_ICONINFORMATION);
            break;
        case command_next_folder:
        case command_previous_folder:
            // The folder beside, chosen by the controller: opened as a dropped folder is.
            if (!command.path.empty()) open_path(command.path);
            break;
        case command_rename:
            start_rename(command.path);
            break;
        case command_next_background:
            set_background(next_background(background_));
            break;
        case command_background_dark:
            set_background(Background::dark);
            break;
        case command_background_light:
            set_background(Background::light);
            break;
        case command_background_checkerboard:
            set_background(Background::checkerboard);
            break;
        case command_mark_none:
        case command_mark_1:
        case command_mark_2:
        case command_mark_3:
        case command_mark_4:
        case command_mark_5:
        case command_toggle_reject:
            mark_shown(command.path, command.command);
            break;
        case command_save_turn:
            save_turn_shown(command.path);
            break;
        default:
            break;
    }
}

}  // namespace lx::win
