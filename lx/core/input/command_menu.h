#pragma once
// The right-click menu as a table: each row names a command by the id its key gives (key_commands.h),
// with its label, the key shown beside it, when it applies, which fact ticks it and the submenu it
// stands in (the marks, the orders and the backgrounds, so that the menu stays short enough to
// read). The window turns the rows into a menu for what it shows now and executes the chosen id as
// if the key was pressed. A new command joins the menu with one row here.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lx/core/files/mark_narrowing.h"
#include "lx/core/files/sort_order.h"
#include "lx/core/input/pointer_input.h"
#include "lx/core/view/background.h"
#include "lx/core/view/viewport.h"

namespace lx::core {

// When a row can be chosen.
enum class MenuNeed : std::int32_t {
    always,
    picture,           // a picture is on screen (not a failed entry)
    file,              // a file is on screen, a picture or one that failed to open
    several_pictures,  // the folder list holds at least two pictures
};

// What puts a tick beside a row.
enum class MenuTick : std::int32_t {
    none,
    fit_view,
    actual_view,
    view_kept,
    fullscreen,
    slideshow,
    info_panel,
    help_panel,
    sort_name,  // the folder's order in use, one tick per order
    sort_taken,
    sort_modified,
    sort_size,
    sort_type,
    sort_reversed,
    wheel_zooms,
    background_dark,
    background_light,
    background_checkerboard,
    enlarge_small,
    narrow_all,  // the narrowing by marks in use, one tick per narrowing
    narrow_1,
    narrow_2,
    narrow_3,
    narrow_4,
    narrow_5,
    narrow_not_rejected,
};

struct MenuRow {
    std::int32_t command = 0;  // 0: a separator
    std::wstring_view label;
    std::wstring_view key;  // empty: the command has no key
    MenuNeed need = MenuNeed::always;
    MenuTick tick = MenuTick::none;
    // Rows next to each other with the same group stand in a submenu of that name; empty: the
    // menu itself.
    std::wstring_view group = {};
};

// The rows in menu order, separators included.
std::span<const MenuRow> command_menu_rows();

// The window's state as the menu sees it.
struct MenuFacts {
    bool picture_shown = false;
    bool file_shown = false;  // a picture or a file that failed to open
    std::int32_t picture_count = 0;  // names in the folder list
    ViewMode view_mode = ViewMode::fit;
    bool view_kept = false;
    bool fullscreen = false;
    bool slideshow = false;
    bool info_shown = false;
    bool help_shown = false;
    SortOrder sort;
    WheelJob wheel_job = WheelJob::flip;
    Background background = Background::dark;
    bool enlarge_small = false;
    Narrowing narrowing;
};

struct MenuItem {
    std::int32_t command = 0;  // 0: a separator
    std::wstring text;         // "label<TAB>key", or the label alone
    bool enabled = true;
    bool checked = false;
    std::wstring group;  // the submenu it stands in; empty: the menu itself

    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

std::vector<MenuItem> build_command_menu(const MenuFacts& facts);

}  // namespace lx::core
