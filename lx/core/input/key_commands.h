#pragma once
// Keys and mouse buttons turned into the viewer's commands. A key is first reduced to a small key
// code, then the key code, the modifiers and three facts about the window decide the command, so
// the same arrow key flips pictures while the picture fits and pans once it overflows the window.
// Virtual-key numbers are the Windows ones, spelled out here so the rules build anywhere.

#include <cstdint>
#include <optional>

#include "lx/core/files/sort_order.h"

namespace lx::core {

enum KeyCode : std::int32_t {
    key_none = 0,
    key_left = 1,
    key_right = 2,
    key_up = 3,
    key_down = 4,
    key_page_up = 5,
    key_page_down = 6,
    key_home = 7,
    key_end = 8,
    key_enter = 9,
    key_f11 = 10,
    key_escape = 11,
    key_space = 12,
    key_plus = 13,
    key_minus = 14,
    key_zero = 15,
    key_one = 16,
    key_info = 17,    // I
    key_rotate = 18,  // R
    key_pause = 19,   // P
    key_tab = 20,
    key_open = 21,            // O
    key_delete = 22,          // Delete
    key_copy = 23,            // C
    key_show_in_folder = 24,  // E
    key_keep_view = 25,       // L
    key_sort = 41,            // S: the orders; Ctrl+S saves the turn
    key_move = 36,            // M
    key_z = 37,               // Z: Ctrl+Z undoes, Z alone enlarges small pictures
    key_rename = 46,          // F2
    key_wheel_job = 47,       // W
    key_background = 48,      // B
    key_two = 26,
    key_three = 27,
    key_four = 28,
    key_five = 29,
    key_reject = 30,  // X
};

enum Command : std::int32_t {
    command_none = 0,
    command_handled = 1,  // an arrow up or down while the picture fits: swallowed, nothing done
    command_next = 2,
    command_previous = 3,
    command_first = 4,
    command_last = 5,
    command_next_page = 6,
    command_previous_page = 7,
    command_pan_left = 8,  // shows more of the left side
    command_pan_right = 9,
    command_pan_up = 10,
    command_pan_down = 11,
    command_zoom_in = 12,
    command_zoom_out = 13,
    command_fit = 14,
    command_actual_size = 15,
    command_toggle_fullscreen = 16,
    command_leave_fullscreen = 17,
    command_quit = 18,
    command_toggle_slideshow = 19,
    command_toggle_info = 20,
    command_rotate_clockwise = 21,
    command_rotate_counter_clockwise = 22,
    command_toggle_animation = 23,
    command_toggle_help = 24,
    command_open = 25,              // the system's file dialog
    command_delete = 26,            // the shown file to the Recycle Bin
    command_copy = 27,              // the file and its picture to the clipboard
    command_copy_path = 28,         // the full path to the clipboard as text
    command_show_in_folder = 29,    // the file's folder, with the file selected
    command_toggle_keep_view = 30,  // keep the zoom and the position across flips
    command_about = 31,             // the About box; no key, reached by the menus
    // The mark written into the file on screen (lx/core/metadata/picture_mark.h): none, one to five
    // stars, and the reject, which a second press takes off again.
    command_mark_none = 32,
    command_mark_1 = 33,
    command_mark_2 = 34,
    command_mark_3 = 35,
    command_mark_4 = 36,
    command_mark_5 = 37,
    command_toggle_reject = 38,
    command_save_turn = 39,  // the turn on screen written into the file's orientation
    command_move_to_target = 40,    // the shown file into the target folder
    command_copy_to_target = 41,    // a copy of the shown file into the target folder
    command_choose_target = 42,     // the system's folder dialog chooses the target folder
    command_undo = 43,              // the last delete, move or copy taken back
    // The folder's order, one command each (S gives the one after the order in use), and its reverse.
    command_sort_by_name = 48,
    command_sort_by_taken = 49,
    command_sort_by_modified = 50,
    command_sort_by_size = 51,
    command_sort_by_type = 52,
    command_reverse_sort = 53,
    command_next_folder = 54,      // the first picture of the next sibling folder
    command_previous_folder = 55,  // ... of the previous one
    command_rename = 56,            // the rename box over the window, for the shown file
    command_toggle_wheel_job = 57,  // the wheel flips or zooms (Ctrl+wheel does the other)
    command_next_background = 58,   // dark, light, checkerboard in turn
    command_background_dark = 59,   // the menu's rows of the three backgrounds
    command_background_light = 60,
    command_background_checkerboard = 61,
    command_toggle_enlarge = 62,    // fit enlarges pictures smaller than the window, or never
    command_narrow_all = 64,        // the whole folder again
    command_narrow_1 = 65,          // only pictures rated at least one star
    command_narrow_2 = 66,
    command_narrow_3 = 67,
    command_narrow_4 = 68,
    command_narrow_5 = 69,
    command_narrow_not_rejected = 70,  // all but the rejects
    command_sweep_rejects = 71,     // every rejected picture of the folder to the Recycle Bin
};
inline constexpr std::int32_t last_command = command_sweep_rejects;

// The command that puts the folder in order by `key`, and the key a sort command names (none for
// another command).
std::int32_t sort_command(SortKey key);
std::optional<SortKey> sort_command_key(std::int32_t command);

// The middle mouse button, pressed or double-clicked.
inline constexpr std::int32_t middle_button_command = command_toggle_fullscreen;

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
};

// What the window is showing, as far as the keys care.
struct KeyState {
    bool overflows = false;  // the picture is wider or taller than the client area at its scale
    bool fullscreen = false;
    bool help_shown = false;
    SortKey sort_key = SortKey::name;  // the folder's order in use, which S moves on from
};

// The key code of a virtual key; 0 for every key the viewer does not handle (the keypad's 0 and 1
// among them).
std::int32_t key_code(std::uint32_t virtual_key);

// The command of a key code under the modifiers and the state; 0 for key code 0 or an unknown one.
std::int32_t key_command(std::int32_t code, KeyModifiers modifiers, KeyState state);

}  // namespace lx::core
