// Animated GIFs: the player composes frames as their time comes, wraps, pauses and refuses files
// that do not play; the window starts it after the first frame, runs its timer, holds it with P
// and while minimised, and stops it for the next picture.

#include "src/win/decode/animation_player.h"

#include <gtest/gtest.h>
#include <wincodec.h>

#include "src/win/window/app_window.h"
#include "tests/win/allocation_failure.h"
#include "tests/win/gif_writer.h"
#include "tests/win/screen_pixels.h"
#include "tests/win/temp_files.h"
#include "tests/win/wic_test_support.h"
#include "tests/win/window_test_support.h"

namespace lx::win {
namespace {

using Microsoft::WRL::ComPtr;
using lx::test::pump_until;
using lx::test::viewer_fixture;

// The premultiplied BGRA pixel at the canvas centre, as 0xAARRGGBB.
std::uint32_t centre(const AnimationPlayer& player) {
    // Rows are taken as packed, four bytes a pixel with no padding. For a canvas of 120 by 80 this
    // is (40 * 120 + 60) * 4 = byte 19440. The player must have a canvas, so call this only after
    // a successful open.
    const std::size_t at =
        (static_cast<std::size_t>(player.canvas_height() / 2) * static_cast<std::size_t>(player.canvas_width()) +
         static_cast<std::size_t>(player.canvas_width() / 2)) * 4;
    const std::uint8_t* p = player.canvas() + at;
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

// Opaque forms of the first three palette entries below, in the order centre() packs them: the
// entry {0xDC, 0x1E, 0x1E} becomes 0xFFDC1E1E. Change both together or the frame checks fail.
constexpr std::uint32_t red = 0xFFDC1E1E;
constexpr std::uint32_t green = 0xFF1EC828;
constexpr std::uint32_t blue = 0xFF1E28DC;

// The three colours above and black, for the GIFs the tests write.
constexpr lx::test::GifColour palette[4] = {{0xDC, 0x1E, 0x1E}, {0x1E, 0xC8, 0x28}, {0x1E, 0x28, 0xDC}, {0, 0, 0}};

struct AnimationTest : lx::win::testing::WindowThreadWicTest {};

// Time is passed in as plain milliseconds, so nothing here waits. The play opens at 1000 and each
// frame lasts 100 ms: frame 0 until 1100, frame 1 until 1200, frame 2 until 1300, then round
// again.
TEST_F(AnimationTest, FramesFollowTheClockWrapAndHoldWhilePaused) {
    AnimationPlayer player;
    ASSERT_TRUE(player.open(factory.Get(), viewer_fixture(L"gif/animated.gif"), 1000));
    EXPECT_EQ(player.frame_count(), 3);
    EXPECT_EQ(player.canvas_width(), 120);
    EXPECT_EQ(player.canvas_height(), 80);
    ASSERT_NE(player.bitmap(), nullptr);
    EXPECT_EQ(centre(player), red);

    bool changed = false;
    EXPECT_EQ(player.advance(1040, changed), 60) << "frame 0 has 60 of its 100 ms left";
    EXPECT_FALSE(changed);
    // At 1150 frame 1 is halfway through, and the return value is the time until the next change,
    // 1200 - 1150 = 50.
    EXPECT_EQ(player.advance(1150, changed), 50);
    EXPECT_TRUE(changed);
    EXPECT_EQ(player.current(), 1);
    EXPECT_EQ(centre(player), green);
    player.advance(1250, changed);
    EXPECT_EQ(centre(player), blue);
    player.advance(1310, changed);  // the loop starts again: recomposed from frame 0
    EXPECT_TRUE(changed);
    EXPECT_EQ(player.current(), 0);
    EXPECT_EQ(centre(player), red);
    // The second loop began at 1300, so frame 1 was due from 1400 and frame 2 from 1500. One call
    // has to cross both boundaries.
    player.advance(1520, changed);  // frames passed over while busy: straight to the one due
    EXPECT_EQ(player.current(), 2);
    EXPECT_EQ(centre(player), blue);

    player.set_paused(true, 1530);  // 30 ms into a frame of 100
    EXPECT_EQ(player.advance(9000, changed), 0) << "a paused play asks for no timer";
    EXPECT_FALSE(changed);
    player.set_paused(false, 9000);
    // The pause came at 1530 with frame 2 due to end at 1600. Those 70 ms count from the resume at
    // 9000, so the long pause uses up none of the play.
    EXPECT_EQ(player.advance(9000, changed), 70) << "the frame keeps the time it had left";
    EXPECT_EQ(player.current(), 2);

    player.reset();
    EXPECT_FALSE(player.active());
    EXPECT_EQ(player.bitmap(), nullptr);
    EXPECT_EQ(player.advance(9100, changed), 0);
}

// A player that used its own frame number as the codec's image number would show image 0, an empty
// one, for frame 0. The empty images use the black palette entry and the real ones red, green and
// blue, so the centre colour tells which image was composed.
TEST_F(AnimationTest, EmptyImageDescriptorsAreSkippedAndEveryFrameComesFromItsOwnImage) {
    // The codec counts the empty descriptors as images; the frames left are its images 1, 3 and 4.
    const std::wstring path = lx::test::temp_path(L"vesk-empty-descriptors.gif");
    ASSERT_TRUE(lx::test::write_file(path, lx::test::write_gif(8, 6, palette,
                                                               {{0, 0, 3}, {8, 6, 0}, {0, 0, 3}, {8, 6, 1}, {8, 6, 2}})));
    AnimationPlayer player;
    ASSERT_TRUE(player.open(factory.Get(), path, 0));
    EXPECT_EQ(player.frame_count(), 3);
    EXPECT_EQ(centre(player), red);
    bool changed = false;
    // The times fit three frames of 100 ms with nothing added for the empty images: 150 is in the
    // second, 250 in the third, and 320 is 20 ms into the next loop.
    player.advance(150, changed);
    EXPECT_EQ(player.current(), 1);
    EXPECT_EQ(centre(player), green);
    player.advance(250, changed);
    EXPECT_EQ(player.current(), 2);
    EXPECT_EQ(centre(player), blue);
    player.advance(320, changed);  // recomposed from the first frame
    EXPECT_EQ(player.current(), 0);
    EXPECT_EQ(centre(player), red);
    // Reset comes before the delete because Windows can refuse to delete a file that a decoder
    // still holds open.
    player.reset();
    DeleteFileW(path.c_str());
}

TEST_F(AnimationTest, NoMemoryForTheCanvasLeavesThePictureStill) {
    AnimationPlayer player;
    {
        // The limit is exactly the canvas size, 38400 bytes, so smaller allocations during open
        // still succeed. The inner block ends the failure before the last open, which shows that
        // the same player can be used again.
        lx::test::FailAllocations no_canvas(120 * 80 * 4);
        EXPECT_FALSE(player.open(factory.Get(), viewer_fixture(L"gif/animated.gif"), 0));
    }
    EXPECT_FALSE(player.active());
    EXPECT_EQ(player.bitmap(), nullptr);
    EXPECT_TRUE(player.open(factory.Get(), viewer_fixture(L"gif/animated.gif"), 0));
}

// One player goes through all the names, so each refusal must also leave it ready for the next
// open.
TEST_F(AnimationTest, FilesThatDoNotPlay) {
    AnimationPlayer player;
    for (const wchar_t* name : {L"gif/still.gif", L"gif/png-inside.gif", L"landscape.jpg", L"gif/missing.gif"}) {
        EXPECT_FALSE(player.open(factory.Get(), viewer_fixture(name), 0)) << lx::core::to_utf8(name);
        EXPECT_FALSE(player.active());
        EXPECT_EQ(player.bitmap(), nullptr);
    }
}

TEST_F(AnimationTest, WindowPlaysPausesWhileMinimisedAndStopsForTheNextPicture) {
    AppWindow app(lx::test::options_at({60, 60, 500, 400}));
    ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
    app.open_path(viewer_fixture(L"gif/animated.gif"));
    app.show(SW_SHOWNORMAL);
    ASSERT_TRUE(lx::test::wait_for_picture(app));
    // Kept as a reference so that the later checks read the timer's present state, not the state
    // at this point.
    const auto& frame_timer = app.timers().applied[lx::core::timer_animation_frame];
    ASSERT_TRUE(app.animation().active());
    EXPECT_TRUE(frame_timer.run);
    EXPECT_EQ(app.title(), L"animated.gif — 120×80 — 100% — 뵹 Vesk") << "no page count while it plays";
    EXPECT_TRUE(pump_until([&] { return app.animation().current() == 2; }, 5000)) << "the timer moves it on";

    SendMessageW(app.hwnd(), WM_KEYDOWN, 'I', 0);
    ASSERT_GE(app.panel_lines().size(), 2u);
    // SendMessageW to a window of the same thread returns after the window procedure has run, so
    // the pause, the timer and the panel can be checked at once without pumping messages.
    SendMessageW(app.hwnd(), WM_KEYDOWN, 'P', 0);
    EXPECT_TRUE(app.animation().paused());
    EXPECT_FALSE(frame_timer.run);
    EXPECT_NE(app.panel_lines()[1].find(L"멈춤"), std::wstring::npos) << lx::core::to_utf8(app.panel_lines()[1]);
    // The frame held is the one on screen.
    const std::uint32_t held = centre(app.animation());
    const lx::test::Rgb expected{static_cast<int>((held >> 16) & 0xFF), static_cast<int>((held >> 8) & 0xFF),
                                 static_cast<int>(held & 0xFF)};
    // The canvas can be ahead of what has reached the screen, so the capture is repeated until it
    // matches or three seconds pass.
    EXPECT_TRUE(pump_until(
        [&] {
            const lx::test::ScreenPixels shot = lx::test::capture_client(app.hwnd());
            return lx::test::close_to(shot.at(shot.width / 2, shot.height / 2), expected, 24);
        },
        3000));
    SendMessageW(app.hwnd(), WM_KEYDOWN, 'P', 0);
    EXPECT_FALSE(app.animation().paused());
    EXPECT_TRUE(frame_timer.run);

    ShowWindow(app.hwnd(), SW_MINIMIZE);
    EXPECT_TRUE(pump_until([&] { return app.animation().paused(); }, 3000)) << "minimising holds it";
    EXPECT_FALSE(frame_timer.run);
    ShowWindow(app.hwnd(), SW_RESTORE);
    EXPECT_TRUE(pump_until([&] { return !app.animation().paused(); }, 3000)) << "restoring resumes it";
    EXPECT_TRUE(frame_timer.run);

    SendMessageW(app.hwnd(), WM_KEYDOWN, 'P', 0);  // held by the user: a minimise round keeps it held
    ShowWindow(app.hwnd(), SW_MINIMIZE);
    ShowWindow(app.hwnd(), SW_RESTORE);
    // The condition is never true, so this pumps messages for the full 300 ms and gives a mistaken
    // resume time to show itself.
    pump_until([] { return false; }, 300);
    EXPECT_TRUE(app.animation().paused());

    // The play is still held by the user here, so leaving for a file that does not play must clear
    // the animation from its paused state too.
    SendMessageW(app.hwnd(), WM_KEYDOWN, VK_RIGHT, 0);
    ASSERT_TRUE(pump_until([&] { return app.entry().path.ends_with(L"png-inside.gif"); }, 5000));
    EXPECT_FALSE(app.animation().active());
    EXPECT_FALSE(frame_timer.run);
    app.destroy();
}

TEST_F(AnimationTest, PanelSaysStoppedOnceThePlayHasEnded) {
    const std::wstring path = lx::test::temp_path(L"vesk-plays-once.gif");
    // Two frames and no loop: the play has to come to an end by itself, which a wrapping file
    // never does.
    ASSERT_TRUE(lx::test::write_file(path, lx::test::write_gif(40, 30, palette, {{40, 30, 0, 5}, {40, 30, 1, 5}}, false)));
    {
        AppWindow app(lx::test::options_at({60, 60, 500, 400}));
        ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
        app.open_path(path);
        app.show(SW_SHOWNORMAL);
        ASSERT_TRUE(lx::test::wait_for_picture(app));
        ASSERT_TRUE(app.animation().active());
        SendMessageW(app.hwnd(), WM_KEYDOWN, 'I', 0);
        ASSERT_GE(app.panel_lines().size(), 2u);
        // Checked while the play runs, so that the same word found later can only come from its
        // end, as no key pauses it here.
        EXPECT_EQ(app.panel_lines()[1].find(L"멈춤"), std::wstring::npos) << lx::core::to_utf8(app.panel_lines()[1]);
        ASSERT_TRUE(pump_until([&] { return app.animation().finished(); }, 5000));
        pump_until([] { return false; }, 100);  // the frame timer's last tick is handled
        // The panel counts from 1, so the last frame, index 1, reads as 2 / 2.
        EXPECT_NE(app.panel_lines()[1].find(L"프레임 2 / 2 · 멈춤"), std::wstring::npos)
            << lx::core::to_utf8(app.panel_lines()[1]);
        // The window is destroyed and leaves scope before the file is deleted, so nothing it holds
        // open can block the delete.
        app.destroy();
    }
    DeleteFileW(path.c_str());
}

}  // namespace
}  // namespace lx::win
