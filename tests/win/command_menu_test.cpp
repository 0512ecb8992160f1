// The right-click menu of a real window: it shows the command table's rows with their keys, greyed
// where they do not apply and ticked by the window's state, and a dismissed menu does nothing. With
// nothing shown the picture commands do nothing and say nothing. (Choosing a row with real input is
// in tests/e2e/keep_view_follow_folder.sh: keys posted into the menu from here are lost whenever a
// window of another program is on the display.)

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "lx/core/input/command_menu.h"
#include "lx/core/input/key_commands.h"
#include "lx/core/text/utf8.h"
#include "lx/core/text/window_title.h"
#include "src/win/window/app_window.h"
#include "tests/win/picture_writer.h"
#include "tests/win/run_program.h"
#include "tests/win/temp_files.h"
#include "tests/win/window_test_support.h"

namespace lx::win {
namespace {

using lx::test::pump_until;

struct SeenRow {
    std::wstring text;
    UINT id = 0;
    bool separator = false;
    bool grayed = false;
    bool checked = false;
};

// A second thread that waits for this process's popup menu, reads its rows, then cancels it. Any
// message box it meets is closed and counted; after the time limit it cancels whatever is up, so a
// test never hangs on a menu or a box.
class MenuHand {
public:
    explicit MenuHand(HWND owner) : owner_(owner), thread_([this] { run(); }) {}
    ~MenuHand() { finish(); }
    void finish() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    const std::vector<SeenRow>& rows() const { return rows_; }
    const std::vector<std::wstring>& submenus() const { return submenus_; }
    int boxes() const { return boxes_; }

private:
    void run() {
        const ULONGLONG end = GetTickCount64() + 10000;
        while (!stop_ && GetTickCount64() < end) {
            for (HWND box : lx::test::process_windows(GetCurrentProcessId(), L"#32770", true)) {
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                ++boxes_;
            }
            const HWND popup = lx::test::find_process_window(GetCurrentProcessId(), L"#32768", true);
            const HMENU menu = popup == nullptr ? nullptr : reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
            if (menu != nullptr && GetMenuItemCount(menu) > 0) {
                read(menu);
                PostMessageW(owner_, WM_CANCELMODE, 0, 0);
                return;
            }
            Sleep(10);
        }
        if (!stop_) PostMessageW(owner_, WM_CANCELMODE, 0, 0);
    }
    void read(HMENU menu) {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[128] = {};
            MENUITEMINFOW info{sizeof info};
            info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
            info.dwTypeData = text;
            info.cch = 128;
            if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
            // A submenu's rows are read in its place, as the table lists them.
            if (info.hSubMenu != nullptr) {
                submenus_.push_back(text);
                read(info.hSubMenu);
                continue;
            }
            rows_.push_back({text, info.wID, (info.fType & MFT_SEPARATOR) != 0, (info.fState & MFS_GRAYED) != 0,
                             (info.fState & MFS_CHECKED) != 0});
        }
    }

    HWND owner_;
    std::vector<SeenRow> rows_;
    std::vector<std::wstring> submenus_;
    std::atomic<int> boxes_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct CommandMenu : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
        app.show(SW_SHOWNORMAL);
    }
    void TearDown() override {
        app.destroy();
        CoUninitialize();
    }
    // Right-clicks the window (the message the system makes of it) with a hand in the menu.
    std::vector<SeenRow> right_click(int* boxes = nullptr) {
        RECT r{};
        GetWindowRect(app.hwnd(), &r);
        MenuHand hand(app.hwnd());
        SendMessageW(app.hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(app.hwnd()), MAKELPARAM(r.left + 80, r.top + 80));
        hand.finish();
        if (boxes != nullptr) *boxes = hand.boxes();
        submenus = hand.submenus();
        return hand.rows();
    }
    const SeenRow* row_of(const std::vector<SeenRow>& rows, std::int32_t command) {
        for (const SeenRow& row : rows)
            if (row.id == static_cast<UINT>(command)) return &row;
        return nullptr;
    }
    AppWindow app{lx::test::options_at({40, 40, 600, 450})};
    std::vector<std::wstring> submenus;  // of the last right-click, in menu order
};

TEST_F(CommandMenu, ShowsTheTableWithKeysAndStatesForWhatIsOnScreen) {
    const std::wstring folder = lx::test::temp_path(L"vesk_menu");
    CreateDirectoryW(folder.c_str(), nullptr);
    for (const wchar_t* name : {L"\\a.png", L"\\b.png"})
        ASSERT_TRUE(lx::test::write_png(folder + name, 1200, 900, [](int x, int) { return x < 600 ? 0xDC1E1Eu : 0x1E28DCu; }));
    app.open_path(folder);
    ASSERT_TRUE(lx::test::wait_for_picture(app));
    ASSERT_EQ(app.file_list().size(), 2);

    const std::vector<SeenRow> rows = right_click();
    lx::core::MenuFacts facts;
    facts.picture_shown = true;
    facts.file_shown = true;
    facts.picture_count = 2;
    const std::vector<lx::core::MenuItem> want = lx::core::build_command_menu(facts);
    ASSERT_EQ(rows.size(), want.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].separator, want[i].command == 0) << i;
        if (want[i].command == 0) continue;
        EXPECT_EQ(rows[i].id, static_cast<UINT>(want[i].command)) << i;
        EXPECT_EQ(rows[i].text, want[i].text) << lx::core::to_utf8(rows[i].text);
        EXPECT_EQ(rows[i].grayed, !want[i].enabled) << lx::core::to_utf8(rows[i].text);
        EXPECT_EQ(rows[i].checked, want[i].checked) << lx::core::to_utf8(rows[i].text);
    }
    // The rows of a group stand in one submenu of its name.
    std::vector<std::wstring> groups;
    for (const lx::core::MenuItem& item : want) {
        if (!item.group.empty() && (groups.empty() || groups.back() != item.group)) groups.push_back(item.group);
    }
    EXPECT_FALSE(groups.empty());
    EXPECT_EQ(submenus, groups);
    ASSERT_NE(row_of(rows, lx::core::command_fit), nullptr);
    EXPECT_TRUE(row_of(rows, lx::core::command_fit)->checked);
    EXPECT_EQ(app.entry().view.mode, lx::core::ViewMode::fit) << "a dismissed menu does nothing";

    // At 1:1 with the view kept, 1:1 and keeping are ticked and fit is not.
    SendMessageW(app.hwnd(), WM_KEYDOWN, '1', 0);
    SendMessageW(app.hwnd(), WM_KEYDOWN, 'L', 0);
    const std::vector<SeenRow> again = right_click();
    ASSERT_NE(row_of(again, lx::core::command_actual_size), nullptr);
    EXPECT_TRUE(row_of(again, lx::core::command_actual_size)->checked);
    EXPECT_FALSE(row_of(again, lx::core::command_fit)->checked);
    EXPECT_TRUE(row_of(again, lx::core::command_toggle_keep_view)->checked);
}

TEST_F(CommandMenu, WithNothingShownThePictureRowsAreGreyAndTheirKeysDoNothingAndSayNothing) {
    int boxes = 0;
    const std::vector<SeenRow> rows = right_click(&boxes);
    for (const std::int32_t command : {lx::core::command_fit, lx::core::command_actual_size, lx::core::command_rotate_clockwise,
                                       lx::core::command_rotate_counter_clockwise, lx::core::command_toggle_slideshow}) {
        ASSERT_NE(row_of(rows, command), nullptr) << command;
        EXPECT_TRUE(row_of(rows, command)->grayed) << command;
    }
    EXPECT_FALSE(row_of(rows, lx::core::command_toggle_fullscreen)->grayed);
    EXPECT_FALSE(row_of(rows, lx::core::command_about)->grayed);
    EXPECT_FALSE(row_of(rows, lx::core::command_toggle_keep_view)->grayed);

    // The keys of the picture commands, with nothing to act on.
    MenuHand watch(app.hwnd());  // closes and counts any box that would come up
    for (const WPARAM key : {WPARAM{'0'}, WPARAM{'1'}, WPARAM{'R'}, WPARAM{VK_OEM_PLUS}, WPARAM{VK_NEXT}, WPARAM{VK_HOME}})
        SendMessageW(app.hwnd(), WM_KEYDOWN, key, 0);
    EXPECT_EQ(app.title(), lx::core::program_caption);
    EXPECT_TRUE(app.entry().path.empty());
    watch.finish();
    EXPECT_EQ(watch.boxes() + boxes, 0) << "no message box";
}

}  // namespace
}  // namespace lx::win
