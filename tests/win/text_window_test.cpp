#include "src/win/dialogs/text_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace lx::win {
namespace {

// What the watchdog found under the caption, and the way out it took: Enter for the text window, OK
// for a message box; after 10 s anything still there is closed, so the test never hangs.
struct Shown {
    std::wstring window_class;
    LONG edit_style = 0;
    bool closed_by_key = false;  // gone within 5 s of the key or button
};

// Waits for the window to go after the way out; closes it when it does not.
void wait_gone(HWND w, Shown& shown) {
    for (int i = 0; i < 250 && IsWindow(w); ++i) Sleep(20);
    shown.closed_by_key = !IsWindow(w);
    if (!shown.closed_by_key) PostMessageW(w, WM_CLOSE, 0, 0);
}

std::thread watch_for(const wchar_t* caption, Shown& shown) {
    return std::thread([caption, &shown] {
        for (int i = 0; i < 500; ++i) {
            Sleep(20);
            const HWND w = FindWindowW(nullptr, caption);
            if (w == nullptr || !IsWindowVisible(w)) continue;
            wchar_t cls[64] = {};
            GetClassNameW(w, cls, 64);
            if (const HWND edit = GetDlgItem(w, text_window_text_id)) {
                if (GetWindowTextLengthW(edit) == 0) continue;  // still being filled in
                shown.window_class = cls;
                shown.edit_style = GetWindowLongW(edit, GWL_STYLE);
                PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
                wait_gone(w, shown);
                return;
            }
            shown.window_class = cls;
            PostMessageW(w, WM_COMMAND, IDOK, 0);
            wait_gone(w, shown);
            return;
        }
        if (const HWND w = FindWindowW(nullptr, caption)) PostMessageW(w, WM_CLOSE, 0, 0);
    });
}

TEST(TextWindow, AShortTextStaysInAMessageBoxAndATallOneGetsTheWindowThatEnterCloses) {
    Shown box;
    std::thread watchdog = watch_for(L"짧은 글", box);
    show_text_box(L"한 줄짜리 보고\n둘째 줄", L"짧은 글", MB_ICONINFORMATION);
    watchdog.join();
    EXPECT_EQ(box.window_class, L"#32770");

    std::wstring tall = L"문제가 되는 첫 줄\n\n";
    for (int i = 0; i < 400; ++i) tall += L"  " + std::to_wstring(i) + L"번째 줄: 선택해 옮길 수 있는 글\n";
    Shown window;
    watchdog = watch_for(L"긴 글", window);
    show_text_box(tall, L"긴 글", MB_ICONWARNING);
    watchdog.join();
    EXPECT_EQ(window.window_class, text_window_class);
    EXPECT_TRUE(window.closed_by_key) << "Enter did not close the window";
    EXPECT_TRUE(window.edit_style & ES_READONLY);
    EXPECT_TRUE(window.edit_style & ES_MULTILINE);
    EXPECT_TRUE(window.edit_style & WS_VSCROLL);

    MSG stale;
    EXPECT_FALSE(PeekMessageW(&stale, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "no quit was left behind";
}

}  // namespace
}  // namespace lx::win
