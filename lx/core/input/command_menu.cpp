/*
 * Holds the right-click menu as one constant table and turns it into items for the window's
 * present state. `build_command_menu` walks the table from top to bottom, joins each command's
 * label and key, and asks `applies` whether the row can be chosen and `ticked` whether it carries
 * a tick. Both answer from the facts passed in alone, so nothing is remembered between two menus.
 * The order of the rows is the order of the menu, and rows of one submenu must stay next to each
 * other.
 */
#include "lx/core/input/command_menu.h"

#include <array>

#include "lx/core/input/key_commands.h"

namespace lx::core {
namespace {

// A row of default values. Its command 0 is what the builder tests for, so a real command must not
// have the id 0.
constexpr MenuRow separator{};

// A submenu is known by its text alone, so its rows share one constant: two spellings would make
// two submenus.
constexpr std::wstring_view mark_group = L"별점";
constexpr std::wstring_view order_group = L"정렬";
constexpr std::wstring_view background_group = L"배경";
constexpr std::wstring_view narrow_group = L"좁혀 보기";

// A row gives its id, label, key text, need, tick and, for a submenu, the group; a row without a
// group stands in the menu itself. The key text is only shown, and nothing here binds the key, so
// a changed key must be changed in this table too. The order rows run straight into the narrowing
// rows with no separator: the change of group is what ends one submenu and begins the next.
constexpr std::array<MenuRow, 57> kRows = {{
    {command_open, L"열기", L"Ctrl+O", MenuNeed::always, MenuTick::none},
    {command_copy, L"복사", L"Ctrl+C", MenuNeed::picture, MenuTick::none},
    {command_copy_path, L"경로 복사", L"Ctrl+Shift+C", MenuNeed::file, MenuTick::none},
    {command_show_in_folder, L"폴더에서 보기", L"Ctrl+E", MenuNeed::file, MenuTick::none},
    {command_delete, L"휴지통으로 옮기기", L"Delete", MenuNeed::file, MenuTick::none},
    separator,
    {command_fit, L"화면 맞춤", L"0", MenuNeed::picture, MenuTick::fit_view},
    {command_actual_size, L"원본 크기(1:1)", L"1", MenuNeed::picture, MenuTick::actual_view},
    {command_toggle_keep_view, L"보기 유지", L"L", MenuNeed::always, MenuTick::view_kept},
    {command_toggle_enlarge, L"작은 사진을 창에 맞게 키우기", L"Z", MenuNeed::always, MenuTick::enlarge_small},
    separator,
    {command_rotate_clockwise, L"시계 방향 90도 회전", L"R", MenuNeed::picture, MenuTick::none},
    {command_rotate_counter_clockwise, L"반대 방향 90도 회전", L"Shift+R", MenuNeed::picture, MenuTick::none},
    {command_save_turn, L"돌린 방향 저장", L"Ctrl+S", MenuNeed::picture, MenuTick::none},
    {command_mark_1, L"★☆☆☆☆", L"Ctrl+1", MenuNeed::file, MenuTick::none, mark_group},
    {command_mark_2, L"★★☆☆☆", L"Ctrl+2", MenuNeed::file, MenuTick::none, mark_group},
    {command_mark_3, L"★★★☆☆", L"Ctrl+3", MenuNeed::file, MenuTick::none, mark_group},
    {command_mark_4, L"★★★★☆", L"Ctrl+4", MenuNeed::file, MenuTick::none, mark_group},
    {command_mark_5, L"★★★★★", L"Ctrl+5", MenuNeed::file, MenuTick::none, mark_group},
    {command_mark_none, L"별점 지우기", L"Ctrl+0", MenuNeed::file, MenuTick::none, mark_group},
    {command_toggle_reject, L"거부", L"X", MenuNeed::file, MenuTick::none, mark_group},
    separator,
    {command_toggle_fullscreen, L"전체 화면", L"F11", MenuNeed::always, MenuTick::fullscreen},
    {command_toggle_slideshow, L"슬라이드쇼", L"Space", MenuNeed::several_pictures, MenuTick::slideshow},
    separator,
    {command_sort_by_name, L"이름", L"", MenuNeed::always, MenuTick::sort_name, order_group},
    {command_sort_by_taken, L"찍은 날짜", L"", MenuNeed::always, MenuTick::sort_taken, order_group},
    {command_sort_by_modified, L"수정한 날짜", L"", MenuNeed::always, MenuTick::sort_modified, order_group},
    {command_sort_by_size, L"크기", L"", MenuNeed::always, MenuTick::sort_size, order_group},
    {command_sort_by_type, L"종류", L"", MenuNeed::always, MenuTick::sort_type, order_group},
    {command_reverse_sort, L"거꾸로", L"Shift+S", MenuNeed::always, MenuTick::sort_reversed, order_group},
    {command_narrow_all, L"모든 사진", L"Shift+0", MenuNeed::always, MenuTick::narrow_all, narrow_group},
    {command_narrow_1, L"★1 이상", L"Shift+1", MenuNeed::always, MenuTick::narrow_1, narrow_group},
    {command_narrow_2, L"★2 이상", L"Shift+2", MenuNeed::always, MenuTick::narrow_2, narrow_group},
    {command_narrow_3, L"★3 이상", L"Shift+3", MenuNeed::always, MenuTick::narrow_3, narrow_group},
    {command_narrow_4, L"★4 이상", L"Shift+4", MenuNeed::always, MenuTick::narrow_4, narrow_group},
    {command_narrow_5, L"★5", L"Shift+5", MenuNeed::always, MenuTick::narrow_5, narrow_group},
    {command_narrow_not_rejected, L"거부 제외", L"Shift+X", MenuNeed::always, MenuTick::narrow_not_rejected,
     narrow_group},
    {command_sweep_rejects, L"거부한 사진 모두 휴지통으로", L"Ctrl+Delete", MenuNeed::always, MenuTick::none,
     narrow_group},
    {command_next_folder, L"다음 폴더", L"Ctrl+→", MenuNeed::always, MenuTick::none},
    {command_previous_folder, L"이전 폴더", L"Ctrl+←", MenuNeed::always, MenuTick::none},
    separator,
    {command_rename, L"이름 바꾸기", L"F2", MenuNeed::file, MenuTick::none},
    {command_move_to_target, L"정한 폴더로 옮기기", L"M", MenuNeed::file, MenuTick::none},
    {command_copy_to_target, L"정한 폴더로 복사", L"Shift+M", MenuNeed::file, MenuTick::none},
    {command_choose_target, L"옮기거나 복사할 폴더 정하기", L"Ctrl+M", MenuNeed::always, MenuTick::none},
    {command_undo, L"되돌리기", L"Ctrl+Z", MenuNeed::always, MenuTick::none},
    separator,
    {command_background_dark, L"어둡게", L"B", MenuNeed::always, MenuTick::background_dark, background_group},
    {command_background_light, L"밝게", L"B", MenuNeed::always, MenuTick::background_light, background_group},
    {command_background_checkerboard, L"체크무늬", L"B", MenuNeed::always, MenuTick::background_checkerboard,
     background_group},
    {command_toggle_wheel_job, L"휠로 확대·축소", L"W", MenuNeed::always, MenuTick::wheel_zooms},
    {command_toggle_info, L"사진 정보", L"I", MenuNeed::always, MenuTick::info_panel},
    {command_toggle_help, L"사용법", L"Tab", MenuNeed::always, MenuTick::help_panel},
    separator,
    {command_about, L"뵹 Vesk 정보", L"", MenuNeed::always, MenuTick::none},
}};

// A file that failed to open meets `file` but not `picture`, so it can still be renamed or deleted
// while copying the picture and the zoom rows are disabled. The switch has no default, so a
// compiler that warns of unhandled enumerators points here when a need is added.
bool applies(MenuNeed need, const MenuFacts& f) {
    switch (need) {
        case MenuNeed::always: return true;
        case MenuNeed::picture: return f.picture_shown;
        case MenuNeed::file: return f.file_shown;
        // Counts the names in the folder list, not what is on screen: with one name the slideshow
        // has nothing to go on to.
        case MenuNeed::several_pictures: return f.picture_count >= 2;
    }
    return false;
}

// Each row is judged by itself, so several can be ticked at once, such as an order and its
// reversal.
bool ticked(MenuTick tick, const MenuFacts& f) {
    switch (tick) {
        case MenuTick::none: return false;
        // The view mode has a value even with no picture on screen (fit by default), so without
        // the first test a disabled row would carry a tick.
        case MenuTick::fit_view: return f.picture_shown && f.view_mode == ViewMode::fit;
        case MenuTick::actual_view: return f.picture_shown && f.view_mode == ViewMode::actual;
        case MenuTick::view_kept: return f.view_kept;
        case MenuTick::fullscreen: return f.fullscreen;
        case MenuTick::slideshow: return f.slideshow;
        case MenuTick::info_panel: return f.info_shown;
        case MenuTick::help_panel: return f.help_shown;
        case MenuTick::sort_name: return f.sort.key == SortKey::name;
        case MenuTick::sort_taken: return f.sort.key == SortKey::taken;
        case MenuTick::sort_modified: return f.sort.key == SortKey::modified;
        case MenuTick::sort_size: return f.sort.key == SortKey::size;
        case MenuTick::sort_type: return f.sort.key == SortKey::type;
        case MenuTick::sort_reversed: return f.sort.reversed;
        case MenuTick::wheel_zooms: return f.wheel_job == WheelJob::zoom;
        case MenuTick::background_dark: return f.background == Background::dark;
        case MenuTick::background_light: return f.background == Background::light;
        case MenuTick::background_checkerboard: return f.background == Background::checkerboard;
        case MenuTick::enlarge_small: return f.enlarge_small;
        case MenuTick::narrow_all: return !f.narrowing.on();
        case MenuTick::narrow_1:
        case MenuTick::narrow_2:
        case MenuTick::narrow_3:
        case MenuTick::narrow_4:
        case MenuTick::narrow_5:
            // The tick's distance from `narrow_1`, plus one, is the star count: `narrow_3` stands
            // two after it, so it is ticked when `stars` is 3. The five enumerators must therefore
            // stay together and in this order. The kind is tested too, so a star count held under
            // another kind ticks none of them.
            return f.narrowing.kind == Narrowing::Kind::stars &&
                   f.narrowing.stars == static_cast<std::int32_t>(tick) - static_cast<std::int32_t>(MenuTick::narrow_1) + 1;
        case MenuTick::narrow_not_rejected: return f.narrowing.kind == Narrowing::Kind::not_rejected;
    }
    return false;
}

}  // namespace

// The span looks into a constant table that lives as long as the program, so a caller may keep it.
std::span<const MenuRow> command_menu_rows() { return kRows; }

std::vector<MenuItem> build_command_menu(const MenuFacts& facts) {
    std::vector<MenuItem> items;
    // Every row gives exactly one item, so the size is known beforehand and an item has the same
    // index as its row. A row that does not apply is disabled, not left out, which keeps the
    // menu's shape the same each time.
    items.reserve(kRows.size());
    for (const MenuRow& row : kRows) {
        if (row.command == 0) {
            // A default item has command 0 as well, so the separator keeps its mark in the result.
            items.push_back({});
            continue;
        }
        MenuItem item;
        item.command = row.command;
        item.text = row.label;
        // In a Windows menu the tab sets the key in a column of its own, as in "열기", tab,
        // "Ctrl+O". Without a key no tab is added, and the text is the label alone.
        if (!row.key.empty()) {
            item.text += L'\t';
            item.text += row.key;
        }
        item.enabled = applies(row.need, facts);
        item.checked = ticked(row.tick, facts);
        item.group = row.group;
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace lx::core
