// The window's input in this process: keys and wheel move through a folder as the key table says,
// wrapping at the ends; zoom, pan and turn keys change the view; held keys skip pictures; Space
// switches the slideshow at its interval.

#include <gtest/gtest.h>

#include <string>

#include "lx/core/text/key_help.h"
#include "lx/core/text/utf8.h"
#include "src/win/window/app_window.h"
#include "tests/win/allocation_failure.h"
#include "tests/win/picture_writer.h"
#include "tests/win/screen_pixels.h"
#include "tests/win/temp_files.h"
#include "tests/win/window_test_support.h"

namespace lx::win {
namespace {

using lx::test::pump_until;

// The folder must hold p01.jpg to p50.jpg: SetUp checks the count, and name() builds the paths the
// tests expect.
std::wstring fifty_folder() { return lx::test::viewer_fixture(L"fifty"); }

// Gives each test its own window, shown with the first picture of the folder up, so tests start
// from index 0 and don't depend on each other.
struct InputTest : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
        app.open_path(fifty_folder());
        app.show(SW_SHOWNORMAL);
        ASSERT_TRUE(lx::test::wait_for_picture(app));
        // The whole folder must be listed before a test starts; index 49 as the last picture and
        // "1/50" in the title rest on this count.
        ASSERT_EQ(app.file_list().size(), 50);
    }
    void TearDown() override {
        // app is a member and outlives TearDown, so its window is taken down by hand while COM is
        // still open; its destructor runs only after CoUninitialize.
        app.destroy();
        CoUninitialize();
    }
    // Sent, not posted: the window belongs to this thread, so the key has been handled when the
    // call returns. Letters and digits must be given as uppercase ASCII, which equals their
    // virtual-key codes; a lowercase 'r' (0x72) would arrive as F3.
    void key(WPARAM vk) { SendMessageW(app.hwnd(), WM_KEYDOWN, vk, 0); }
    void wheel(int delta) {
        // The delta travels in the high word as a signed 16-bit value: -120 becomes 0xFF88, which
        // reads back as -120. The low word is 0, so no button or modifier counts as held.
        SendMessageW(app.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                     MAKELPARAM(100, 100));
    }
    // The picture on screen once any show left to the worker has arrived.
    std::wstring shown(int index) {
        // A timeout isn't reported here: the path then on screen is returned, and the caller's
        // comparison with name() fails on it.
        pump_until([&] { return app.entry().path.ends_with(name(index)); }, 5000);
        return app.entry().path;
    }
    static std::wstring name(int index) {
        wchar_t text[16];
        // Indexes count from 0 and file names from 1, so index 0 is p01.jpg and index 49 is
        // p50.jpg.
        swprintf(text, 16, L"p%02d.jpg", index + 1);
        return text;
    }
    AppWindow app{lx::test::options_at({40, 40, 700, 500})};
};

TEST_F(InputTest, NoExceptionLeavesTheWindowProcedure) {
    {
        // The guard lives only in this block, so the keys after it run with allocations working
        // again.
        lx::test::FailAllocations nothing_fits(1);
        key('I');  // the panel's lines cannot be made
        key(VK_RIGHT);
    }
    // The window goes on as before.
    key(VK_HOME);
    // Home comes first because the Right pressed without memory may or may not have moved; from
    // index 0 this one must land on 1.
    key(VK_RIGHT);
    EXPECT_TRUE(shown(1).ends_with(name(1)));
}

TEST_F(InputTest, KeysAndWheelMoveThroughTheFolderAndWrap) {
    EXPECT_EQ(app.file_list().current(), 0);
    // Each step starts where the one before it ended, so their order matters. The fine wheel shows
    // it: from 49, two steps of -40 add up to -80 and stay there, and the third reaches -120, a
    // full notch, and wraps to 0.
    const struct {
        const char* what;
        std::function<void(InputTest&)> act;
        int index;
    } steps[] = {
        {"Right", [](InputTest& t) { t.key(VK_RIGHT); }, 1},
        {"Left", [](InputTest& t) { t.key(VK_LEFT); }, 0},
        {"Left wraps to the last", [](InputTest& t) { t.key(VK_LEFT); }, 49},
        {"PageDown wraps to the first", [](InputTest& t) { t.key(VK_NEXT); }, 0},
        {"PageUp", [](InputTest& t) { t.key(VK_PRIOR); }, 49},
        {"Home", [](InputTest& t) { t.key(VK_HOME); }, 0},
        {"End", [](InputTest& t) { t.key(VK_END); }, 49},
        {"wheel toward the user", [](InputTest& t) { t.wheel(-120); }, 0},
        {"two notches at once still one picture", [](InputTest& t) { t.wheel(240); }, 49},
        {"fine wheel: two steps are not a notch", [](InputTest& t) { t.wheel(-40); t.wheel(-40); }, 49},
        {"the third is", [](InputTest& t) { t.wheel(-40); }, 0},
        {"Up on a fitting picture does nothing", [](InputTest& t) { t.key(VK_UP); }, 0},
    };
    for (const auto& step : steps) {
        step.act(*this);
        // The index changes within the key message, but the picture may come later from the
        // worker, so the index is checked at once and the path through shown().
        EXPECT_EQ(app.file_list().current(), step.index) << step.what;
        EXPECT_TRUE(shown(step.index).ends_with(name(step.index))) << step.what;
    }
    EXPECT_EQ(app.title().rfind(L"1/50 — p01.jpg", 0), 0u) << lx::core::to_utf8(app.title());
    // Every change reached the screen and was logged.
    EXPECT_EQ(app.transitions().records().size(), 10u);
    // Of the twelve steps, two keep the index (the unfinished notch and Up), which leaves the ten
    // records counted above; the picture opened in SetUp adds none.
    EXPECT_EQ(app.transitions().records().back().name, "p01.jpg");
}

TEST_F(InputTest, ZoomedPicturePansWithTheArrowsAndTurnsWithR) {
    // Four steps must make the picture wider than the window; while it still fits, Right would
    // flip.
    for (int i = 0; i < 4; ++i) key(VK_OEM_PLUS);
    ASSERT_EQ(app.entry().view.mode, lx::core::ViewMode::custom);
    const float pan = app.entry().view.pan_x;
    key(VK_RIGHT);  // overflowing: shows more of the right side instead of flipping
    EXPECT_EQ(app.file_list().current(), 0);
    EXPECT_LT(app.entry().view.pan_x, pan);
    key(VK_NEXT);  // PageDown still flips
    EXPECT_EQ(app.file_list().current(), 1);

    key('0');
    EXPECT_EQ(app.entry().view.mode, lx::core::ViewMode::fit);
    key('1');
    EXPECT_EQ(app.entry().view.mode, lx::core::ViewMode::actual);
    for (int i = 1; i <= 4; ++i) {
        key('R');
        // The count runs 1, 2, 3 and back to 0: the fourth turn brings the picture upright.
        EXPECT_EQ(app.entry().quarter_turns, i % 4);
    }
}

// A picture larger than the window, fitted: the arrows flip at every window size, however the fit
// scale rounds.
TEST(FittedPicture, ArrowsFlipAtEveryWindowSize) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    const std::wstring folder = lx::test::fresh_folder(L"vesk_fitted_arrows");
    for (const wchar_t* name : {L"\\a.png", L"\\b.png"}) {
        // A checkerboard of single pixels: (0,0) and (1,1) are black, (1,0) and (0,1) white.
        ASSERT_TRUE(lx::test::write_png(folder + name, 900, 700, [](int x, int y) { return (x ^ y) & 1 ? 0xFFFFFFu : 0u; }));
    }
    {
        AppWindow app{lx::test::options_at({40, 40, 700, 500})};
        ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
        app.open_path(folder + L"\\a.png");
        app.show(SW_SHOWNORMAL);
        ASSERT_TRUE(lx::test::wait_for_picture(app));
        // With a single file listed, Right would have nowhere to go. With two, each press must
        // switch between 0 and 1, so comparing with the index before it is enough.
        ASSERT_TRUE(pump_until([&] { return app.file_list().size() == 2 && app.entry().shows_picture(); }, 10000));
        // Forty outer widths, 500, 503 and so on to 617, give the fit scale many different
        // roundings; the 900 × 700 picture is larger than the window at each.
        for (int width = 500; width < 620; width += 3) {
            SetWindowPos(app.hwnd(), nullptr, 0, 0, width, width * 3 / 4, SWP_NOMOVE | SWP_NOZORDER);
            const int before = app.file_list().current();
            SendMessageW(app.hwnd(), WM_KEYDOWN, VK_RIGHT, 0);
            EXPECT_NE(app.file_list().current(), before) << "window width " << width;
            // Stops the test if a press leaves the fitted view, since the remaining widths would
            // no longer test it.
            ASSERT_EQ(app.entry().view.mode, lx::core::ViewMode::fit);
        }
        app.destroy();
    }
    CoUninitialize();
}

TEST_F(InputTest, HeldKeysSkipPicturesInsteadOfShowingEach) {
    // Posted, not sent through key(): all twenty wait in the queue before the first is handled, as
    // when a held key gets ahead of the window.
    for (int i = 0; i < 20; ++i) PostMessageW(app.hwnd(), WM_KEYDOWN, VK_RIGHT, 0);
    ASSERT_TRUE(pump_until([&] { return app.file_list().current() == 20; }));
    EXPECT_TRUE(shown(20).ends_with(name(20))) << "the picture under the last key is shown";
    // One record for each press would make 20, so fewer means at least one picture was passed
    // over.
    EXPECT_LT(app.transitions().records().size(), 20u) << "pictures passed over are not shown";
}

TEST_F(InputTest, InformationAndHelpPanelsShareTheCornerAndFollowThePicture) {
    key('I');
    ASSERT_FALSE(app.panel_lines().empty());
    EXPECT_EQ(app.panel_lines().front(), name(0));
    key(VK_RIGHT);
    // Waits for the second picture to arrive before the panel is read.
    EXPECT_EQ(shown(1), app.entry().path);
    EXPECT_EQ(app.panel_lines().front(), name(1)) << "the information follows the picture";
    EXPECT_TRUE(app.panel_lines()[1].starts_with(L"2 / 50 · 320×200")) << lx::core::to_utf8(app.panel_lines()[1]);

    key(VK_TAB);
    ASSERT_EQ(app.panel_lines(), lx::core::build_help_lines()) << "the help panel replaces the information";
    EXPECT_EQ(app.panel_lines().front(), L"사용법 (Tab 또는 Esc 로 닫는다)");
    key('I');
    EXPECT_EQ(app.panel_lines().front(), name(1)) << "I over the help panel shows the information";
    key(VK_TAB);
    // Tab has put help over the information again, so Esc only uncovers it. With no help panel up,
    // Esc closes the window, as EscapeInAWindowCloses checks.
    key(VK_ESCAPE);
    EXPECT_EQ(app.panel_lines().front(), name(1)) << "Esc closes the help panel, not the window";
    EXPECT_NE(app.hwnd(), nullptr);
    key('I');
    EXPECT_TRUE(app.panel_lines().empty());
}

// Tab in a window of 600 x 400 brings up the help panel whole: it starts below the client's top
// edge (the heading is there to read, not cut off), ends above its bottom, and its key lines stand
// in two columns, the right half of the window carrying text.
TEST(HelpPanel, FitsASmallWindowWithItsHeadingInSight) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        const std::wstring picture = lx::test::temp_path(L"vesk_help_small.png");
        // One flat colour (60, 100, 180): its red and green stay below 150, so the picture itself
        // is never counted as light text further down.
        ASSERT_TRUE(lx::test::write_png(picture, 1600, 800, [](int, int) { return 0x3C64B4u; }));
        AppWindow app(lx::test::options_at({40, 40, 600, 400}));
        ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
        app.show(SW_SHOWNORMAL);
        app.open_path(picture);
        ASSERT_TRUE(lx::test::wait_for_picture(app));
        SendMessageW(app.hwnd(), WM_KEYDOWN, VK_TAB, 0);
        ASSERT_EQ(app.panel_lines(), lx::core::build_help_lines());

        // Rewritten on each full measurement, so a failure reports the last one; it keeps this
        // text if no capture was large enough.
        std::string problem = "not painted";
        const auto whole = [&] {
            // Asks for a fresh paint on every try; it is drawn when messages are next handled, so
            // a later capture sees it.
            InvalidateRect(app.hwnd(), nullptr, FALSE);
            const lx::test::ScreenPixels shot = lx::test::capture_client(app.hwnd());
            if (shot.width < 500 || shot.height < 300) return false;
            // Column 12 lies inside the panel's left edge and left of its text: there the panel darkens
            // what the right edge of the same row shows unshaded.
            int top = -1;
            int bottom = -1;
            for (int y = 0; y < shot.height; ++y) {
                const lx::test::Rgb open = shot.at(shot.width - 3, y);
                const lx::test::Rgb dark{open.r * 55 / 100, open.g * 55 / 100, open.b * 55 / 100};
                // A row counts when column 12 has 55 % of the open colour, here about (33, 55,
                // 99). Rows too dark to tell are skipped: a grey of 10 would shade to 5, within
                // the tolerance of 6.
                if (!lx::test::close_to(shot.at(12, y), dark, 6) || lx::test::close_to(open, dark, 6)) continue;
                if (top < 0) top = y;
                bottom = y;
            }
            int right_half = 0;
            for (int y = 0; y < shot.height; ++y)
                for (int x = shot.width / 2; x < shot.width; ++x) {
                    const lx::test::Rgb c = shot.at(x, y);
                    if (c.r > 150 && c.g > 150 && c.b > 150) ++right_half;
                }
            problem = "panel rows " + std::to_string(top) + ".." + std::to_string(bottom) + " of " +
                      std::to_string(shot.height) + ", light pixels on the right " + std::to_string(right_half);
            // top stays -1 when no row matched, which fails the first condition. In a client 360
            // high, the last panel row must lie from 271 to 357.
            return top >= 3 && bottom > shot.height * 3 / 4 && bottom <= shot.height - 3 && right_half > 300;
        };
        EXPECT_TRUE(pump_until(whole, 5000)) << problem;
        app.destroy();
        DeleteFileW(picture.c_str());
    }
    CoUninitialize();
}

TEST_F(InputTest, EscapeInAWindowCloses) {
    key(VK_ESCAPE);
    // The window may go only after further messages, hence the wait. TearDown then calls destroy()
    // with the window already closed.
    EXPECT_TRUE(pump_until([&] { return app.hwnd() == nullptr; }, 5000));
}

TEST(Slideshow, SpaceSwitchesItAtTheDefaultOrTheGivenInterval) {
    const struct {
        std::int32_t option_ms;  // --slideshow-ms; a given interval also starts the slideshow by itself
        bool starts_on;
        std::int32_t interval;
    } cases[] = {{0, false, 3000}, {500, true, 500}};
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    for (const auto& c : cases) {
        WindowOptions options = lx::test::options_at({40, 40, 700, 500});
        options.slideshow_ms = c.option_ms;
        AppWindow app(options);
        ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
        app.open_path(fifty_folder());
        app.show(SW_SHOWNORMAL);
        ASSERT_TRUE(lx::test::wait_for_picture(app));
        // Reads the timer settings the window has applied, so the test needn't wait for a slide to
        // change.
        const auto slideshow = [&] { return app.timers().applied[lx::core::timer_slideshow]; };
        bool on = c.starts_on;
        // The checks come before the key, so the first pass sees the state without any press: off,
        // on, off in the first case and on, off, on in the second.
        for (int press = 0; press < 3; ++press) {
            EXPECT_EQ(slideshow().run, on) << c.option_ms << " ms, press " << press;
            // A stopped slideshow must have its interval back at 0, not keep the last one.
            EXPECT_EQ(slideshow().interval, on ? c.interval : 0) << c.option_ms << " ms, press " << press;
            EXPECT_EQ(app.title().rfind(L"▶ ", 0) == 0, on) << lx::core::to_utf8(app.title());
            SendMessageW(app.hwnd(), WM_KEYDOWN, VK_SPACE, 0);
            on = !on;
        }
        app.destroy();
    }
    CoUninitialize();
}

}  // namespace
}  // namespace lx::win
