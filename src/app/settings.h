#pragma once
// The remembered state of the viewer between runs and the rules of its text file: key=value lines
// in UTF-8, unknown or malformed lines skipped, so that the file can be edited by hand.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lx/core/files/sort_order.h"
#include "lx/core/input/pointer_input.h"
#include "lx/core/view/background.h"
#include "lx/core/window/render_choice.h"

namespace lx::app {

struct Settings {
    // The window's normal (restored) rectangle in pixels; a width or height of 0 means none is kept.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool maximized = false;
    bool fullscreen = false;
    bool info = false;
    bool keep_view = false;  // flips keep the zoom and the position
    bool downscale_quality = true;
    bool zoom_nearest = true;
    std::int32_t color = 1;      // 0 off, 1 on, 2 always
    std::int32_t precision = 0;  // 0 auto, 1 8bit
    lx::core::RenderChoice render = lx::core::RenderChoice::automatic;
    bool confirm_delete = true;  // the Delete key asks before moving a picture to the Recycle Bin
    lx::core::SortOrder sort;    // the folder's order ("view.sort", "view.sort-reversed")
    std::wstring move_target;    // the folder M and Shift+M send pictures to; empty: none chosen
    lx::core::Background background = lx::core::Background::dark;  // behind and around the picture
    bool enlarge_small = false;  // fit enlarges pictures smaller than the window
    lx::core::WheelJob wheel_job = lx::core::WheelJob::flip;  // what the wheel does without Ctrl
};

// Removes the bytes 0x20, 0x09, 0x0D and 0x0A from both ends (not form feed or vertical tab).
std::string_view trim(std::string_view text);

// "1", "true", "on", "yes" are true; "0", "false", "off", "no" are false; anything else is nothing.
std::optional<bool> settings_bool(std::string_view value);

// Reads the file's bytes over the built-in values; what it does not understand is skipped.
Settings parse_settings(std::string_view bytes);

// The whole file as it is written: two comment lines and one key=value line a setting, each ending
// in "\n", without a byte-order mark.
std::string format_settings(const Settings& settings);

}  // namespace lx::app
