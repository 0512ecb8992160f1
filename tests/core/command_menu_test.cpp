/*
 * Checks the context menu against the command numbers, the key help table and the state of the
 * window. command_menu_rows gives the fixed rows, and build_command_menu turns them into items
 * with text, enabled state and tick for a given set of facts. A row with command 0 is a separator.
 * The first test looks at the table itself, the second at the texts, and the third at the enabled
 * and ticked rows for four window states.
 */
#include "lx/core/input/command_menu.h"

#include <gtest/gtest.h>

#include <set>

#include "lx/core/input/key_commands.h"
#include "lx/core/text/key_help.h"

namespace lx::core {
namespace {

// Gives null when no row has the command. The pointer leads into the vector passed in, so that
// vector has to outlive its use.
const MenuItem* item_of(const std::vector<MenuItem>& items, std::int32_t command) {
    for (const MenuItem& item : items)
        if (item.command == command) return &item;
    return nullptr;
}

TEST(CommandMenu, EveryRowIsACommandTheWindowExecutesOnceWithTheKeyTheHelpNames) {
    // Collects the commands met so far, both to catch one listed twice and to check at the end
    // that the required ones are there.
    std::set<std::int32_t> seen;
    std::wstring help_keys;
    for (const KeyHelpRow& row : key_help_rows()) {
        std::wstring keys(row.key);
        // "Ctrl+1…5" names Ctrl+1 to Ctrl+5.
        if (const std::size_t range = keys.find(L'…'); range != std::wstring::npos && range > 0 && range + 1 < keys.size()) {
            // For "Ctrl+1…5" the range sign is at index 6, so the stem is "Ctrl+" and the digits
            // run from 1 to 5. The loop appends to the string it reads its bounds from, which
            // works because the indexes lie in the unchanged front part.
            const std::wstring stem = keys.substr(0, range - 1);
            for (wchar_t d = keys[range - 1]; d <= keys[range + 1]; ++d) keys += L"\n" + stem + d;
        }
        // The line break keeps a key from matching across the end of one row and the start of the
        // next.
        help_keys += keys + L"\n";
    }
    for (const MenuRow& row : command_menu_rows()) {
        if (row.command == 0) continue;
        // Commands have to lie above command_handled and up to last_command, so one added past the
        // end needs last_command moved too.
        EXPECT_GT(row.command, command_handled);
        EXPECT_LE(row.command, last_command);
        EXPECT_TRUE(seen.insert(row.command).second) << "twice: " << row.command;
        // Rows without a key are left out, since an empty text would be found in any string and
        // prove nothing.
        if (!row.key.empty()) {
            EXPECT_NE(help_keys.find(row.key), std::wstring::npos) << "not in the key table: " << row.command;
        }
    }
    // A group's rows stand together, never around a separator, so each is one submenu.
    std::set<std::wstring_view> groups_done;
    // A group is finished as soon as a row with another group follows, and meeting it again means
    // that it was split. The empty group is not recorded, so rows outside a submenu may come in
    // several places.
    std::wstring_view group;
    for (const MenuRow& row : command_menu_rows()) {
        if (row.group != group) {
            if (!group.empty()) groups_done.insert(group);
            EXPECT_EQ(groups_done.count(row.group), 0u) << "a group split in two";
            group = row.group;
        }
        // A separator between two rows of one group would end that group and make the check above
        // fail as well.
        if (row.command == 0) EXPECT_TRUE(row.group.empty()) << "a separator inside a submenu";
    }
    // The commands the menu must offer.
    for (const std::int32_t c : {command_open, command_copy, command_copy_path, command_show_in_folder, command_delete,
                                 command_fit, command_actual_size, command_toggle_keep_view, command_rotate_clockwise,
                                 command_rotate_counter_clockwise, command_toggle_fullscreen, command_toggle_slideshow,
                                 command_toggle_info, command_toggle_help, command_about, command_sort_by_name,
                                 command_sort_by_taken, command_sort_by_modified, command_sort_by_size,
                                 command_sort_by_type, command_reverse_sort, command_next_folder,
                                 command_previous_folder, command_narrow_all, command_narrow_1, command_narrow_2,
                                 command_narrow_3, command_narrow_4, command_narrow_5, command_narrow_not_rejected,
                                 command_sweep_rejects})
        EXPECT_EQ(seen.count(c), 1u) << c;
}

TEST(CommandMenu, TextsCarryTheKeyAfterATab) {
    // Default facts are enough here, because the texts do not depend on what is shown.
    const std::vector<MenuItem> items = build_command_menu({});
    EXPECT_EQ(item_of(items, command_actual_size)->text, L"원본 크기(1:1)\t1");
    EXPECT_EQ(item_of(items, command_rotate_counter_clockwise)->text, L"반대 방향 90도 회전\tShift+R");
    EXPECT_EQ(item_of(items, command_toggle_keep_view)->text, L"보기 유지\tL");
    EXPECT_EQ(item_of(items, command_copy_path)->text, L"경로 복사\tCtrl+Shift+C");
    EXPECT_EQ(item_of(items, command_delete)->text, L"휴지통으로 옮기기\tDelete");
    EXPECT_EQ(item_of(items, command_about)->text, L"뵹 Vesk 정보") << "no key, no tab";
    // One item for one row in the same order, which is what lets the separator below be found by
    // its index.
    EXPECT_EQ(items.size(), command_menu_rows().size());
    EXPECT_EQ(item_of(items, command_narrow_3)->text, L"★3 이상\tShift+3");
    EXPECT_EQ(item_of(items, command_narrow_3)->group, L"좁혀 보기");
    EXPECT_EQ(items[5], MenuItem{}) << "a separator";
}

TEST(CommandMenu, RowsAreEnabledWhereTheyApplyAndTickedByTheirState) {
    struct Case {
        const char* what;
        MenuFacts facts;
        std::set<std::int32_t> disabled;
        std::set<std::int32_t> ticked;
    };
    // The defaults already tick three rows: sorting by name, the dark background and no narrowing.
    // They appear in the expected sets until a case changes them.
    MenuFacts nothing;
    MenuFacts one_fitted;
    one_fitted.picture_shown = true;
    one_fitted.file_shown = true;
    // With a single picture there is nothing to go on to, so the slideshow row is disabled.
    one_fitted.picture_count = 1;
    // Copied after one_fitted is filled in, so it starts with a picture and a file shown.
    MenuFacts busy = one_fitted;
    busy.picture_count = 12;
    busy.view_mode = ViewMode::actual;
    busy.view_kept = true;
    busy.fullscreen = true;
    busy.slideshow = true;
    busy.info_shown = true;
    busy.wheel_job = WheelJob::zoom;
    busy.background = Background::checkerboard;
    busy.enlarge_small = true;
    busy.narrowing = {Narrowing::Kind::stars, 3};
    // A file is shown but no picture, as when it could not be decoded. Rows that act on the file,
    // such as delete, stay enabled, while those that need the pixels do not, and neither view mode
    // is ticked.
    MenuFacts failed_in_folder;
    failed_in_folder.file_shown = true;
    failed_in_folder.picture_count = 5;
    failed_in_folder.help_shown = true;
    // The second value reverses the order, which ticks its own row besides the sort key's.
    failed_in_folder.sort = {SortKey::taken, true};
    failed_in_folder.narrowing = {Narrowing::Kind::not_rejected, 0};
    // These rows need a picture on screen. With nothing shown they are joined below by the rows
    // that need a file or more than one picture.
    const std::set<std::int32_t> picture_rows{command_copy, command_fit, command_actual_size, command_rotate_clockwise,
                                              command_rotate_counter_clockwise, command_save_turn};
    std::set<std::int32_t> nothing_disabled = picture_rows;
    nothing_disabled.insert({command_toggle_slideshow, command_copy_path, command_show_in_folder, command_delete,
                             command_move_to_target, command_copy_to_target, command_rename, command_mark_none,
                             command_mark_1, command_mark_2, command_mark_3, command_mark_4, command_mark_5,
                             command_toggle_reject});

    const Case cases[] = {
        {"nothing shown", nothing, nothing_disabled, {command_sort_by_name, command_background_dark, command_narrow_all}},
        {"one fitted picture", one_fitted, {command_toggle_slideshow},
         {command_fit, command_sort_by_name, command_background_dark, command_narrow_all}},
        {"everything on", busy, {},
         {command_actual_size, command_toggle_keep_view, command_toggle_fullscreen, command_toggle_slideshow,
          command_toggle_info, command_sort_by_name, command_toggle_wheel_job, command_background_checkerboard,
          command_toggle_enlarge, command_narrow_3}},
        {"a failed entry in a folder, by date taken reversed", failed_in_folder, picture_rows,
         {command_toggle_help, command_sort_by_taken, command_reverse_sort, command_background_dark,
          command_narrow_not_rejected}},
    };
    for (const Case& c : cases) {
        for (const MenuItem& item : build_command_menu(c.facts)) {
            if (item.command == 0) continue;
            // Both checks go in both directions: a row missing from a set must be enabled or
            // unticked. A new command that is disabled or ticked in one of these states therefore
            // has to be added to its set.
            EXPECT_EQ(item.enabled, c.disabled.count(item.command) == 0) << c.what << ": " << item.command;
            EXPECT_EQ(item.checked, c.ticked.count(item.command) == 1) << c.what << ": " << item.command;
        }
    }
}

}  // namespace
}  // namespace lx::core
