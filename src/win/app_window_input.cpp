// The window's input: keys, wheel, mouse buttons and drags turned into commands, the commands carried
// out in one place, and the slideshow step. A flip itself is navigate (app_window_open.cpp).

#include <windows.h>

#include "lx/core/command_steps.h"
#include "lx/core/key_commands.h"
#include "lx/core/page_steps.h"
#include "lx/core/path_helpers.h"
#include "lx/core/pointer_input.h"
#include "lx/core/waiting_input.h"
#include "lx/core/window_title.h"
#include "src/win/app_window.h"
#include "src/win/start_clock.h"

namespace lx::win {

using lx::core::PixelSize;

namespace {

// Messages enter through handle_input, which either changes the view directly (drag, Ctrl and
// wheel) or passes a command number to execute; a false return leaves the message to the default
// handling. Both paths share the same state: entry_ holds the picture, its page and its view, and
// a new view is stored there before apply_view or the presenter is told. The wheel and the zoom
// commands meet in zoom_about_point, the pages in go_to_page. waiting_input only looks at queued
// input, and the slideshow tick flips through navigate as the keys do.
bool key_down(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) != 0; }

// GetKeyState follows the messages this thread has taken from its queue, not the keys as they are
// at this instant, so a key press handled late still sees the Shift and Ctrl that belonged to it.
lx::core::KeyModifiers current_modifiers() { return {key_down(VK_SHIFT), key_down(VK_CONTROL)}; }

}  // namespace

// One test decides the key state, the cursor and whether a press starts a drag, so the move cursor
// appears exactly where a drag can begin.
bool AppWindow::overflows() const {
    return entry_.shows_picture() && lx::core::can_pan(entry_.view, entry_.display_size(), client_area());
}

lx::core::KeyState AppWindow::key_state() const { return {overflows(), frame_.fullscreen(), help_shown_}; }

bool AppWindow::handle_input(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    result = 0;
    switch (message) {
        case WM_KEYDOWN: {
            key_repeating_ = (lparam & 0x40000000) != 0;  // the key was already down: auto-repeat
            const std::int32_t code = lx::core::key_code(static_cast<std::uint32_t>(wparam));
            const bool handled = execute(lx::core::key_command(code, current_modifiers(), key_state()));
            // Only what this press runs follows a held key: a wheel turn or a slideshow tick after it does not.
            key_repeating_ = false;
            // False comes from a command number execute doesn't know; the key then goes on to the
            // default handling.
            return handled;
        }
        case WM_KEYUP:
        case WM_KILLFOCUS:
            // A held key ends when it is let go or the keyboard goes to another window.
            hand_over_held_plan();
            return false;  // the default handling follows
        case WM_SETCURSOR:
            // Over the borders and the title bar the default handling picks the cursor, such as
            // the resize arrows.
            if (LOWORD(lparam) != HTCLIENT) return false;
            SetCursor(LoadCursorW(nullptr, overflows() ? IDC_SIZEALL : IDC_ARROW));
            // A nonzero result tells Windows the cursor is set; the default handling would put the
            // class cursor back.
            result = 1;
            return true;
        case WM_LBUTTONDOWN:
            // The capture keeps the moves and the release coming when the pointer leaves the
            // window during a drag.
            if (drag_.press(lx::core::point_from_param(static_cast<std::uint64_t>(lparam)), overflows())) {
                SetCapture(hwnd_);
            }
            return true;
        case WM_MOUSEMOVE:
            on_drag(lparam);
            return true;
        case WM_LBUTTONUP:
            // ReleaseCapture itself sends WM_CAPTURECHANGED to this window, so capture_lost also
            // runs after an ordinary release, nested in this call and after drag_.release().
            if (drag_.release()) ReleaseCapture();
            return true;
        case WM_CAPTURECHANGED:
            drag_.capture_lost();
            return true;
        // The second press of a double click comes as this message in place of WM_LBUTTONDOWN, so
        // it starts no drag.
        case WM_LBUTTONDBLCLK:
            set_fullscreen(!frame_.fullscreen());
            return true;
        case WM_MBUTTONDOWN:
        // Two quick middle presses arrive as a down and a double click; taking both runs the
        // command for each press.
        case WM_MBUTTONDBLCLK:
            execute(lx::core::middle_button_command);
            return true;
        case WM_MOUSEWHEEL:
            on_wheel(wparam, lparam);
            return true;
        case WM_CONTEXTMENU:
            show_command_menu(lparam);
            return true;
        default:
            return false;
    }
}

void AppWindow::on_drag(LPARAM lparam) {
    const auto movement = drag_.move(lx::core::point_from_param(static_cast<std::uint64_t>(lparam)));
    // The press tested the picture only once, and a key or a slideshow tick can change it while
    // the button is held, so it is tested again on each move.
    if (!movement || !entry_.shows_picture()) return;
    const auto view = lx::core::dragged_view(entry_.view, entry_.display_size(), client_area(), *movement);
    if (!view) return;  // already at the edge
    entry_.view = *view;
    apply_view();
}

void AppWindow::on_wheel(WPARAM wparam, LPARAM lparam) {
    // Ctrl as the message saw it, the same fact the forecast of waiting input reads.
    const bool ctrl = (GET_KEYSTATE_WPARAM(wparam) & MK_CONTROL) != 0;
    // The turn is the signed high word: one notch towards the user is -120, which would read as
    // 65416 if taken as unsigned.
    const lx::core::WheelOutcome outcome =
        lx::core::wheel_outcome(wheel_remainder_, lx::core::signed_high_word(static_cast<std::uint64_t>(wparam)), ctrl);
    if (outcome.action == lx::core::WheelAction::navigate) {
        navigate(outcome.delta, true);
    } else if (outcome.action == lx::core::WheelAction::zoom) {
        // Wheel messages carry screen coordinates, unlike the button and move messages. With the
        // client area's corner at (300, 200), a pointer at (700, 500) becomes (400, 300), the
        // point to zoom about.
        const lx::core::ClientPoint screen = lx::core::point_from_param(static_cast<std::uint64_t>(lparam));
        POINT p{screen.x, screen.y};
        if (!ScreenToClient(hwnd_, &p)) return;
        zoom_about_point(outcome.notches, static_cast<float>(p.x), static_cast<float>(p.y));
    }
}

void AppWindow::zoom_about_point(std::int32_t steps, float x, float y) {
    if (!entry_.shows_picture()) return;
    const PixelSize picture = entry_.display_size();
    const PixelSize area = client_area();
    const float scale = lx::core::effective_scale(entry_.view, picture, area);
    // Written as a negation so that a NaN scale is turned away along with zero and negative ones.
    if (!(scale > 0.0f)) return;
    entry_.view = lx::core::zoom_about(entry_.view, picture, area, lx::core::zoom_step(scale, steps), x, y);
    apply_view();
}

// Reports the first waiting key press and the first waiting wheel turn, and leaves both in the
// queue to be handled as usual. The two are looked up separately, so the answer doesn't tell which
// came first.
lx::core::WaitingInput AppWindow::waiting_input() const {
    lx::core::WaitingInput waiting;
    MSG msg;
    if (PeekMessageW(&msg, hwnd_, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE | PM_NOYIELD)) {
        waiting.key_waiting = true;
        waiting.key_virtual = static_cast<std::uint32_t>(msg.wParam);
        waiting.key_modifiers = current_modifiers();
    }
    if (PeekMessageW(&msg, hwnd_, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_NOREMOVE | PM_NOYIELD)) {
        waiting.wheel_waiting = true;
        waiting.wheel_delta = lx::core::signed_high_word(static_cast<std::uint64_t>(msg.wParam));
        waiting.wheel_ctrl = (GET_KEYSTATE_WPARAM(msg.wParam) & MK_CONTROL) != 0;
    }
    return waiting;
}

void AppWindow::on_slideshow_tick() {
    // Must come before navigate: entry_ still names the picture that is about to leave the screen.
    measures_.offer_heaviest(entry_.path, shown_set());
    navigate(+1, false);
    if (slideshow_.flipped()) {
        apply_timers();
        refresh_texts();
        // Posted, not sent, so the tick is over before the window starts to close.
        PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    }
}

void AppWindow::go_to_page(std::int32_t page) {
    // Asking for the page already shown ends here, which keeps its zoom and position.
    if (entry_.path.empty() || entry_.failed || animation_.active() || page == entry_.page) return;
    // Pages count from 0: with 5 pages, 0 to 4 pass and 5 is refused.
    if (page < 0 || page >= entry_.page_count) return;
    // A page that cannot be decoded changes nothing: the view is reset only for one on screen.
    if (!load_page(page, false)) return;
    entry_.reset_view();
    presenter_->set_view(entry_.view);
    refresh_texts();
    redraw_now(false);
}

void AppWindow::rotate(std::int32_t delta) {
    if (!entry_.shows_picture() || !entry_.display_size().valid() || entry_.failed) return;
    if (!entry_.rotate(delta)) return;
    // The user's turns are combined with the file's own orientation, just as copy_shown does, so a
    // copied picture is given the same turn as the one on screen.
    presenter_->set_orientation(lx::core::turn_orientation(entry_.file_orientation, entry_.quarter_turns));
    apply_view();
}

// The result says whether the command is known, not whether it changed anything: panning with no
// picture on screen still returns true.
bool AppWindow::execute(std::int32_t command) {
    using namespace lx::core;
    switch (command) {
        // Does nothing, yet counts as handled, which keeps the key from the default handling.
        case command_handled:
            return true;
        case command_next:
        case command_previous:
            navigate(command == command_next ? +1 : -1, true);
            return true;
        case command_first:
            navigate(first_picture_delta(list_.size(), list_.current()), true);
            return true;
        case command_last:
            navigate(last_picture_delta(list_.size(), list_.current()), true);
            return true;
        case command_next_page:
            go_to_page(next_page(entry_.page, entry_.page_count));
            return true;
        case command_previous_page:
            go_to_page(previous_page(entry_.page, entry_.page_count));
            return true;
        case command_pan_left:
        case command_pan_right:
        case command_pan_up:
        case command_pan_down: {
            const PixelSize area = client_area();
            const PanStep step = command_pan(command, area);
            if (!area.valid() || !entry_.shows_picture()) return true;
            entry_.view = pan_by(entry_.view, entry_.display_size(), area, step.x, step.y);
            apply_view();
            return true;
        }
        case command_zoom_in:
        case command_zoom_out: {
            const PixelSize area = client_area();
            // The keys have no pointer position, so they zoom about the middle: (400, 300) in an
            // area of 800 by 600.
            zoom_about_point(command == command_zoom_in ? 1 : -1, static_cast<float>(area.width) * 0.5f,
                             static_cast<float>(area.height) * 0.5f);
            return true;
        }
        case command_fit:
        case command_actual_size:
            // The whole view is replaced, so an earlier zoom and offset don't survive either
            // command.
            entry_.view = {command == command_fit ? ViewMode::fit : ViewMode::actual, 1.0f, 0.0f, 0.0f};
            apply_view();
            return true;
        case command_toggle_fullscreen:
            set_fullscreen(!frame_.fullscreen());
            return true;
        case command_leave_fullscreen:
            set_fullscreen(false);
            return true;
        case command_quit:
            // Posting lets handle_input finish its work on members, such as clearing
            // key_repeating_, before the close is handled.
            PostMessageW(hwnd_, WM_CLOSE, 0, 0);
            return true;
        case command_toggle_slideshow:
            if (hwnd_ != nullptr) {
                slideshow_.toggle();
                apply_timers();
                refresh_texts();
            }
            return true;
        case command_toggle_info:
        case command_toggle_help: {
            // Both flags go in and both are taken back, since toggling one layer may change the
            // other.
            const OverlayLayers layers = command == command_toggle_info ? toggle_info({info_shown_, help_shown_})
                                                                        : toggle_help({info_shown_, help_shown_});
            info_shown_ = layers.info;
            help_shown_ = layers.help;
            refresh_overlay();
            redraw_now(false);
            return true;
        }
        case command_rotate_clockwise:
        case command_rotate_counter_clockwise:
            rotate(command == command_rotate_clockwise ? +1 : -1);
            return true;
        case command_toggle_animation:
            toggle_animation_pause();
            return true;
        case command_open:
            // A modal dialog runs inside this call and the window may be gone when it returns;
            // open_chosen and delete_shown test hwnd_ again for that reason.
            open_chosen();
            return true;
        case command_delete:
            delete_shown();
            return true;
        case command_copy:
        case command_copy_path:
            copy_shown(command == command_copy_path);
            return true;
        case command_show_in_folder:
            show_shown_in_folder();
            return true;
        case command_toggle_keep_view:
            toggle_keep_view();
            return true;
        case command_about:
            message_box(build_about_text(), MB_ICONINFORMATION);
            return true;
        default:
            return false;
    }
}

}  // namespace lx::win
