// The main window object in this process: the folder read after the first frame with the
// neighbours prefetched, dropped files, full screen and maximised placement, the About item.

#include "src/win/window/app_window.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lx/core/text/window_title.h"
#include "src/win/measure/start_clock.h"
#include "tests/win/window_test_support.h"

namespace lx::win {
namespace {

using lx::test::pump_until;

std::wstring fixture(const std::wstring& name) { return lx::test::viewer_fixture(name); }

// A drop of these names, as Explorer hands it over.
HDROP drop_of(const std::vector<std::wstring>& names) {
    // The count starts at one for the extra null that ends the whole list, and each name adds its
    // length plus its own null. For "ab" and "c" that is 1 + 3 + 2 = 6 characters: a, b, null, c,
    // null, null.
    std::size_t chars = 1;
    for (const auto& n : names) chars += n.size() + 1;
    // GHND zero-fills the block, so the copy loop below writes no terminators: every null between
    // and after the names is already there.
    const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // An offset in bytes from the start of the structure, not a pointer; the names follow the
    // header directly. fWide marks them as UTF-16.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    // The step past the header is taken in bytes, hence the cast through char*; adding to a
    // DROPFILES* or wchar_t* would scale the offset.
    auto* text = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(drop) + sizeof(DROPFILES));
    for (const auto& n : names) {
        std::copy(n.begin(), n.end(), text);
        // Steps over the name and the zero left behind it, so the next name starts after the
        // terminator.
        text += n.size() + 1;
    }
    // The block is unlocked but not freed here: by the WM_DROPFILES convention the window that
    // receives the handle releases it with DragFinish.
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// Each test gets its own COM apartment on the test thread. The AppWindow objects are locals of the
// test bodies, so they are gone before TearDown leaves the apartment.
struct AppWindowTest : testing::Test {
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(AppWindowTest, FolderIsReadAfterTheFirstFrameAndTheNeighboursArePrefetched) {
    StartClock clock;
    lx::core::TimingProbe probe;
    AppWindow app(lx::test::options_at({50, 50, 600, 450}));
    app.set_start_probes(&clock, &probe);
    const std::wstring path = fixture(L"fifty/p10.jpg");
    // The early decode is asked for before any window exists, and the same path is opened once
    // there is one, still hidden. The window is shown last, so the first frame can already have
    // its picture.
    ASSERT_TRUE(app.prepare_first_picture(path));
    ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
    EXPECT_FALSE(IsWindowVisible(app.hwnd())) << "created hidden";
    app.open_path(path);
    app.show(SW_SHOWNORMAL);
    ASSERT_TRUE(lx::test::wait_for_picture(app));

    EXPECT_TRUE(app.first_present_recorded());
    EXPECT_EQ(app.file_list().size(), 1) << "the folder waits until the first frame is on screen";
    // With only the opened file in the list the title carries no position; the "10/50" prefix
    // appears once the folder has been read.
    EXPECT_EQ(app.title(), L"p10.jpg — 320×200 — 100% — 뵹 Vesk");

    ASSERT_TRUE(pump_until([&] { return app.file_list().size() == 50; }));
    // The index counts from zero, so p10.jpg is at 9 while the title says 10.
    EXPECT_EQ(app.file_list().current(), 9);
    EXPECT_EQ(app.title(), L"10/50 — p10.jpg — 320×200 — 100% — 뵹 Vesk");
    // The stamp read when the file was opened is the listing's, so the picture's key stays: it is
    // not decoded a second time (the four reads below).
    EXPECT_EQ(app.entry().stamp, app.file_list().stamp_at(9));
    EXPECT_TRUE(app.entry().stamp.known());

    // The picture itself, then two ahead and one behind.
    ASSERT_TRUE(pump_until([&] { return app.cache_counters().stores >= 4; }))
        << "stores " << app.cache_counters().stores << ", reads " << app.cache_counters().reads;
    // One snapshot serves the three checks below, so they can't see different moments. Exactly
    // four reads also rules out a repeated decode of the opened picture, which would be a fifth.
    const lx::core::CacheCounters counters = app.cache_counters();
    EXPECT_EQ(counters.reads, 4u);
    EXPECT_GE(counters.plan_updates, 2u);
    EXPECT_EQ(counters.evicted_over_budget, 0u);
    // Room for four pictures of 320×200 at 4 bytes a pixel: 1,024,000 bytes. It is waited for, as
    // the peak may trail the store counter.
    EXPECT_TRUE(pump_until([&] { return app.peak_cache_bytes() >= 4u * 320u * 200u * 4u; }))
        << "the peak follows the worker's notes: " << app.peak_cache_bytes();
    // Once the size has settled, an idle viewer runs no timer at all.
    auto idle = [&] {
        // Idle means that none of the applied timer decisions runs; a single running one makes the
        // wait go on.
        for (const lx::core::TimerDecision& timer : app.timers().applied)
            if (timer.run) return false;
        return true;
    };
    EXPECT_TRUE(pump_until(idle, 3000)) << app.timers().applied[0].run << app.timers().applied[1].run
                                        << app.timers().applied[2].run << app.timers().applied[3].run;
    app.destroy();
    EXPECT_EQ(app.hwnd(), nullptr);
}

TEST_F(AppWindowTest, DropOpensTheFirstFileReadAtItsFullLength) {
    // Ending after the first frame keeps warning boxes away from this unattended window.
    WindowOptions options = lx::test::options_at({50, 50, 500, 400});
    options.exit_after_first_frame = true;
    AppWindow app(options);
    ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
    app.show(SW_SHOWNORMAL);
    wchar_t caption[64] = {};
    GetWindowTextW(app.hwnd(), caption, 64);
    EXPECT_STREQ(caption, L"뵹 Vesk");

    // The 300-letter folder name and the 6 characters after it pass MAX_PATH (260) whatever the
    // fixture prefix is, so a name cut to a fixed buffer would fail the comparison below. The load
    // is expected to fail; only the path matters here.
    const std::wstring long_name = fixture(L"") + std::wstring(300, L'd') + L"\\x.jpg";
    PostMessageW(app.hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop_of({long_name, fixture(L"alpha.png")})), 0);
    ASSERT_TRUE(pump_until([&] { return !app.entry().path.empty(); }));
    EXPECT_EQ(app.entry().path, long_name);
    EXPECT_TRUE(app.entry().failed);

    const std::vector<std::wstring> three{fixture(L"landscape.jpg"), fixture(L"alpha.png"), fixture(L"turned.tif")};
    // The drop goes through the message queue, so nothing has happened until pump_until delivers
    // it.
    PostMessageW(app.hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop_of(three)), 0);
    ASSERT_TRUE(pump_until([&] { return app.entry().path == three[0]; }));
    EXPECT_FALSE(app.entry().failed);
    // rfind with position 0 tests for a prefix; the zoom that follows depends on the window's size
    // and is left out.
    EXPECT_EQ(app.title().rfind(L"landscape.jpg — 640×400 — ", 0), 0u) << lx::core::to_utf8(app.title());
}

TEST_F(AppWindowTest, SystemMenuEndsWithTheAboutItem) {
    AppWindow app(lx::test::options_at({50, 50, 500, 400}));
    ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
    wchar_t name[32] = {};
    GetClassNameW(app.hwnd(), name, 32);
    EXPECT_STREQ(name, L"VeskWindow");
    const HMENU menu = GetSystemMenu(app.hwnd(), FALSE);
    ASSERT_NE(menu, nullptr);
    const int last = GetMenuItemCount(menu) - 1;
    // Both the last item and the one before it are read below. GetMenuItemCount gives -1 on
    // failure, which makes last -2 and stops the test here.
    ASSERT_GE(last, 1);
    EXPECT_EQ(GetMenuItemID(menu, last), 0x10u);
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(last), text, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), lx::core::about_menu_text());
    EXPECT_EQ(GetMenuItemID(menu, last - 1), 0u) << "a separator before it";
}

TEST_F(AppWindowTest, FirstWindowFitsTheWorkAreaAndTheEarlyDecodeFitsTheWindow) {
    // No remembered rectangle (the default client area alone is as large as the virtual screen), and
    // a remembered one larger than the screen.
    for (const lx::core::PlacementRect remembered :
         {lx::core::PlacementRect{}, lx::core::PlacementRect{-20, 30, 3000, 2000}}) {
        AppWindow app(lx::test::options_at(remembered));
        const std::wstring path = fixture(L"landscape.jpg");
        ASSERT_TRUE(app.prepare_first_picture(path));
        ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
        app.open_path(path);
        app.show(SW_SHOWNORMAL);
        ASSERT_TRUE(lx::test::wait_for_picture(app));
        RECT r{};
        GetWindowRect(app.hwnd(), &r);
        // GetMonitorInfoW needs the structure's size filled in before the call.
        MONITORINFO info{sizeof info};
        GetMonitorInfoW(MonitorFromWindow(app.hwnd(), MONITOR_DEFAULTTONEAREST), &info);
        const RECT& work = info.rcWork;
        // The work area leaves out the taskbar, so this is stricter than lying on the monitor.
        EXPECT_TRUE(r.left >= work.left && r.top >= work.top && r.right <= work.right && r.bottom <= work.bottom)
            << remembered.width << ": " << r.left << "," << r.top << " - " << r.right << "," << r.bottom;
        // The decode started before the window foresaw its real size.
        EXPECT_TRUE(app.early_decode().kept) << remembered.width;
        app.destroy();
    }
}

TEST_F(AppWindowTest, FullScreenCoversTheMonitorAndClosingRemembersTheWindowedPlacement) {
    AppWindow app(lx::test::options_at({70, 60, 500, 400}));
    ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
    app.show(SW_SHOWNORMAL);
    app.set_fullscreen(true);
    RECT r{};
    GetWindowRect(app.hwnd(), &r);
    MONITORINFO info{sizeof info};
    GetMonitorInfoW(MonitorFromWindow(app.hwnd(), MONITOR_DEFAULTTONEAREST), &info);
    EXPECT_EQ(r.left, info.rcMonitor.left);
    EXPECT_EQ(r.right, info.rcMonitor.right);
    EXPECT_EQ(r.bottom, info.rcMonitor.bottom);
    EXPECT_NE(GetWindowLongPtrW(app.hwnd(), GWL_STYLE) & WS_POPUP, 0);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; zero means that both are gone.
    EXPECT_EQ(GetWindowLongPtrW(app.hwnd(), GWL_STYLE) & WS_CAPTION, 0);

    app.destroy();
    // Asked after destroy(), so the placement has to outlive the window handle. The rectangle must
    // be the windowed 500×400 one, not the monitor's, with full screen reported separately.
    const lx::core::ClosingWindow m = app.placement_to_remember();
    EXPECT_TRUE(m.fullscreen);
    EXPECT_EQ(m.rect, (lx::core::PlacementRect{70, 60, 500, 400}));
    EXPECT_FALSE(m.maximized);
}

TEST_F(AppWindowTest, RememberedMaximisedWindowShowsMaximisedUnlessStartedMinimisedAndStaysRemembered) {
    for (const int command : {SW_SHOWNORMAL, SW_SHOWMINNOACTIVE, SW_SHOWMINIMIZED}) {
        AppWindow app(lx::test::options_at({80, 70, 500, 400}, true));
        ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
        app.show(command);
        const bool minimised = command != SW_SHOWNORMAL;
        // IsZoomed and IsIconic return a BOOL that is any nonzero value for yes, so it is reduced
        // to a bool before comparing. A minimised window doesn't count as zoomed even if it would
        // restore to maximised.
        EXPECT_EQ(IsZoomed(app.hwnd()) != 0, !minimised) << command;
        EXPECT_EQ(IsIconic(app.hwnd()) != 0, minimised) << command;
        app.destroy();
        // A session that stayed minimised said nothing about maximised.
        EXPECT_TRUE(app.placement_to_remember().maximized) << command;
        // The rectangle is the restored one in all three runs, not the maximised or minimised
        // bounds, so a later session still has a size to restore to.
        EXPECT_EQ(app.placement_to_remember().rect, (lx::core::PlacementRect{80, 70, 500, 400})) << command;
    }
}

TEST_F(AppWindowTest, SessionInFullScreenKeepsTheRememberedMaximisedStateAndLeavesToIt) {
    // One run closes while still in full screen, the other leaves it first. Maximised is
    // remembered in both, full screen only in the first.
    for (const bool leave : {false, true}) {
        AppWindow app(lx::test::options_at({80, 70, 500, 400}, true));
        ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
        app.set_fullscreen(true);  // as a start in full screen does, before the first show
        app.show(SW_SHOWNORMAL);
        if (leave) {
            app.set_fullscreen(false);
            EXPECT_TRUE(IsWindowVisible(app.hwnd()));
            EXPECT_TRUE(IsZoomed(app.hwnd())) << "left to the remembered state";
        }
        app.destroy();
        EXPECT_TRUE(app.placement_to_remember().maximized) << leave;
        EXPECT_EQ(app.placement_to_remember().fullscreen, !leave);
    }
}

}  // namespace
}  // namespace lx::win
