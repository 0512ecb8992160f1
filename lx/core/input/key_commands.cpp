#include "lx/core/input/key_commands.h"

namespace lx::core {
namespace {

// Virtual-key numbers of the keys the viewer reads.
constexpr std::uint32_t vk_tab = 0x09;
constexpr std::uint32_t vk_return = 0x0D;
constexpr std::uint32_t vk_escape = 0x1B;
constexpr std::uint32_t vk_space = 0x20;
constexpr std::uint32_t vk_prior = 0x21;
constexpr std::uint32_t vk_next = 0x22;
constexpr std::uint32_t vk_end = 0x23;
constexpr std::uint32_t vk_home = 0x24;
constexpr std::uint32_t vk_left = 0x25;
constexpr std::uint32_t vk_up = 0x26;
constexpr std::uint32_t vk_right = 0x27;
constexpr std::uint32_t vk_down = 0x28;
constexpr std::uint32_t vk_delete = 0x2E;
constexpr std::uint32_t vk_0 = 0x30;
constexpr std::uint32_t vk_1 = 0x31;
constexpr std::uint32_t vk_b = 0x42;
constexpr std::uint32_t vk_2 = 0x32;
constexpr std::uint32_t vk_3 = 0x33;
constexpr std::uint32_t vk_4 = 0x34;
constexpr std::uint32_t vk_5 = 0x35;
constexpr std::uint32_t vk_c = 0x43;
constexpr std::uint32_t vk_e = 0x45;
constexpr std::uint32_t vk_i = 0x49;
constexpr std::uint32_t vk_o = 0x4F;
constexpr std::uint32_t vk_l = 0x4C;
constexpr std::uint32_t vk_m = 0x4D;
constexpr std::uint32_t vk_p = 0x50;
constexpr std::uint32_t vk_r = 0x52;
constexpr std::uint32_t vk_s = 0x53;
constexpr std::uint32_t vk_w = 0x57;
constexpr std::uint32_t vk_x = 0x58;
constexpr std::uint32_t vk_z = 0x5A;
constexpr std::uint32_t vk_add = 0x6B;
constexpr std::uint32_t vk_subtract = 0x6D;
constexpr std::uint32_t vk_f2 = 0x71;
constexpr std::uint32_t vk_f11 = 0x7A;
constexpr std::uint32_t vk_oem_plus = 0xBB;
constexpr std::uint32_t vk_oem_minus = 0xBD;

}  // namespace

std::int32_t key_code(std::uint32_t virtual_key) {
    switch (virtual_key) {
        case vk_left: return key_left;
        case vk_right: return key_right;
        case vk_up: return key_up;
        case vk_down: return key_down;
        case vk_prior: return key_page_up;
        case vk_next: return key_page_down;
        case vk_home: return key_home;
        case vk_end: return key_end;
        case vk_return: return key_enter;
        case vk_f11: return key_f11;
        case vk_escape: return key_escape;
        case vk_space: return key_space;
        case vk_oem_plus:
        case vk_add: return key_plus;
        case vk_oem_minus:
        case vk_subtract: return key_minus;
        case vk_0: return key_zero;
        case vk_1: return key_one;
        case vk_2: return key_two;
        case vk_3: return key_three;
        case vk_4: return key_four;
        case vk_5: return key_five;
        case vk_x: return key_reject;
        case vk_i: return key_info;
        case vk_r: return key_rotate;
        case vk_p: return key_pause;
        case vk_tab: return key_tab;
        case vk_o: return key_open;
        case vk_delete: return key_delete;
        case vk_c: return key_copy;
        case vk_e: return key_show_in_folder;
        case vk_l: return key_keep_view;
        case vk_s: return key_sort;
        case vk_m: return key_move;
        case vk_z: return key_z;
        case vk_f2: return key_rename;
        case vk_w: return key_wheel_job;
        case vk_b: return key_background;
        default: return key_none;
    }
}

std::int32_t key_command(std::int32_t code, KeyModifiers modifiers, KeyState state) {
    switch (code) {
        // Ctrl goes to the folder beside, whether the picture flips or pans.
        case key_left:
            if (modifiers.ctrl) return command_previous_folder;
            return state.overflows ? command_pan_left : command_previous;
        case key_right:
            if (modifiers.ctrl) return command_next_folder;
            return state.overflows ? command_pan_right : command_next;
        case key_up: return state.overflows ? command_pan_up : command_handled;
        case key_down: return state.overflows ? command_pan_down : command_handled;
        case key_page_up: return modifiers.ctrl ? command_previous_page : command_previous;
        case key_page_down: return modifiers.ctrl ? command_next_page : command_next;
        case key_home: return command_first;
        case key_end: return command_last;
        case key_enter:
        case key_f11: return command_toggle_fullscreen;
        case key_escape:
            if (state.help_shown) return command_toggle_help;
            return state.fullscreen ? command_leave_fullscreen : command_quit;
        case key_space: return command_toggle_slideshow;
        case key_plus: return command_zoom_in;
        case key_minus: return command_zoom_out;
        // Ctrl gives a mark, Shift alone narrows the folder by the marks.
        case key_zero:
            if (modifiers.ctrl) return command_mark_none;
            return modifiers.shift ? command_narrow_all : command_fit;
        case key_one:
            if (modifiers.ctrl) return command_mark_1;
            return modifiers.shift ? command_narrow_1 : command_actual_size;
        case key_two:
        case key_three:
        case key_four:
        case key_five: {
            const std::int32_t stars = code - key_two + 2;
            if (modifiers.ctrl) return command_mark_1 + stars - 1;
            return modifiers.shift ? command_narrow_1 + stars - 1 : command_none;
        }
        case key_reject: return modifiers.shift ? command_narrow_not_rejected : command_toggle_reject;
        case key_info: return command_toggle_info;
        case key_rotate: return modifiers.shift ? command_rotate_counter_clockwise : command_rotate_clockwise;
        case key_pause: return command_toggle_animation;
        case key_tab: return command_toggle_help;
        case key_open: return modifiers.ctrl ? command_open : command_none;
        case key_delete: return modifiers.ctrl ? command_sweep_rejects : command_delete;
        case key_copy:
            if (!modifiers.ctrl) return command_none;
            return modifiers.shift ? command_copy_path : command_copy;
        case key_show_in_folder: return modifiers.ctrl ? command_show_in_folder : command_none;
        case key_keep_view: return command_toggle_keep_view;
        // S takes the orders; Ctrl+S saves the turn on screen into the file.
        case key_sort:
            if (modifiers.ctrl) return modifiers.shift ? command_none : command_save_turn;
            return modifiers.shift ? command_reverse_sort : sort_command(next_sort_key(state.sort_key));
        case key_move:
            if (modifiers.ctrl) return command_choose_target;
            return modifiers.shift ? command_copy_to_target : command_move_to_target;
        // Ctrl+Z undoes; Z alone enlarges small pictures, or no longer.
        case key_z:
            if (modifiers.ctrl) return modifiers.shift ? command_none : command_undo;
            return modifiers.shift ? command_none : command_toggle_enlarge;
        case key_rename: return command_rename;
        // No Ctrl combination of these letters is theirs.
        case key_wheel_job: return modifiers.ctrl ? command_none : command_toggle_wheel_job;
        case key_background: return modifiers.ctrl ? command_none : command_next_background;
        default: return command_none;
    }
}

std::int32_t sort_command(SortKey key) { return command_sort_by_name + static_cast<std::int32_t>(key); }

std::optional<SortKey> sort_command_key(std::int32_t command) {
    if (command < command_sort_by_name || command > command_sort_by_type) return std::nullopt;
    return static_cast<SortKey>(command - command_sort_by_name);
}

}  // namespace lx::core
