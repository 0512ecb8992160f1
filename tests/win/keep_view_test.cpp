// Keeping the view across flips in a real window with its cache and worker: a 1:1 view at a corner
// stays on every picture flipped to, each from its full-size decode, and a prefetched picture comes
// up sharp with no reduced paint before it; the title and the panel say so, and the setting is what
// the window leaves for the next start.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "lx/core/input/key_commands.h"
#include "lx/core/text/utf8.h"
#include "src/win/window/app_window.h"
#include "tests/win/picture_writer.h"
#include "tests/win/recording_presenter.h"
#include "tests/win/screen_pixels.h"
#include "tests/win/temp_files.h"
#include "tests/win/window_test_support.h"

namespace lx::win {
namespace {

using lx::test::pump_until;

constexpr int full_width = 2400;

// One-pixel stripes: a decode reduced to the window loses them, the full-size one keeps them.
std::wstring stripes_folder() {
    const std::wstring folder = lx::test::temp_path(L"vesk_keep_view");
    CreateDirectoryW(folder.c_str(), nullptr);
    for (const wchar_t* name : {L"\\burst1.png", L"\\burst2.png", L"\\burst3.png"}) {
        const std::wstring path = folder + name;
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            lx::test::write_png(path, full_width, 1600, [](int x, int) { return x % 2 == 0 ? 0x000000u : 0xFFFFFFu; });
    }
    return folder;
}

// Alternating neighbours along a row through the middle of the window.
bool sharp_on_screen(HWND window) {
    const lx::test::ScreenPixels shot = lx::test::capture_client(window);
    int alternations = 0;
    const int y = shot.height / 2;
    for (int x = shot.width / 2 - 32; x < shot.width / 2 + 32; ++x)
        if (std::abs(shot.at(x, y).g - shot.at(x + 1, y).g) > 160) ++alternations;
    return alternations >= 60;
}

struct KeepView : testing::Test {
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override {
        app.destroy();
        CoUninitialize();
    }
    void key(WPARAM vk) { SendMessageW(app.hwnd(), WM_KEYDOWN, vk, 0); }
    bool title_has(const wchar_t* text) const { return app.title().find(text) != std::wstring::npos; }

    std::vector<lx::test::PaintRecord> paints;
    AppWindow app{lx::test::options_at({40, 40, 600, 450}), std::make_unique<lx::test::RecordingPresenter>(paints)};
};

TEST_F(KeepView, AKeptOneToOneCornerFlipsToEachFullSizePictureAtTheSameSpotWithoutABlurryStep) {
    const std::wstring folder = stripes_folder();
    ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
    app.show(SW_SHOWNORMAL);
    app.open_path(folder);
    ASSERT_TRUE(lx::test::wait_for_picture(app));
    ASSERT_EQ(app.file_list().size(), 3);
    ASSERT_TRUE(app.entry().reduced);

    // 1:1 at the top-left corner, then kept.
    key('1');
    for (int i = 0; i < 40; ++i) {
        app.execute(lx::core::command_pan_left);
        app.execute(lx::core::command_pan_up);
    }
    ASSERT_TRUE(pump_until([&] { return app.picture_decoded_size().width == full_width; }, 10000));
    const lx::core::ViewState corner = app.entry().view;
    ASSERT_EQ(corner.mode, lx::core::ViewMode::actual);
    ASSERT_GT(corner.pan_x, 0.0f);
    ASSERT_GT(corner.pan_y, 0.0f);
    EXPECT_FALSE(title_has(L"보기 유지"));
    const std::uint64_t stores = app.cache_counters().stores;
    key('L');
    EXPECT_TRUE(title_has(L" — 100% — 보기 유지 — ")) << lx::core::to_utf8(app.title());
    key('I');
    ASSERT_GE(app.panel_lines().size(), 2u);
    EXPECT_NE(app.panel_lines()[1].find(L" · 100% · 보기 유지"), std::wstring::npos) << lx::core::to_utf8(app.panel_lines()[1]);
    // Both neighbours are decoded ahead at full size.
    ASSERT_TRUE(pump_until([&] { return app.cache_counters().stores >= stores + 2 && !app.cache_decoding(); }, 20000));

    for (const wchar_t* name : {L"burst2.png", L"burst3.png"}) {
        paints.clear();
        key(VK_NEXT);  // the arrows pan an overflowing picture
        ASSERT_TRUE(pump_until([&] { return app.entry().path.ends_with(name) && !paints.empty(); }, 10000)) << name;
        EXPECT_TRUE(app.transitions().records().back().hit) << "prefetched: " << lx::core::to_utf8(name);
        EXPECT_EQ(app.entry().view, corner) << lx::core::to_utf8(name);
        EXPECT_EQ(app.picture_decoded_size().width, full_width);
        for (const lx::test::PaintRecord& paint : paints) {
            if (paint.has_picture) {
                EXPECT_EQ(paint.decoded_size.width, full_width) << "a reduced paint of " << lx::core::to_utf8(name);
            }
        }
        EXPECT_TRUE(pump_until([&] { return sharp_on_screen(app.hwnd()); }, 3000)) << lx::core::to_utf8(name);
        EXPECT_TRUE(title_has(L" — 100% — 보기 유지 — ")) << lx::core::to_utf8(app.title());
    }
    EXPECT_TRUE(app.placement_to_remember().keep_view);

    // Moving on the full-size picture moves the kept spot, still at full size.
    app.execute(lx::core::command_pan_right);
    const lx::core::ViewState moved = app.entry().view;
    ASSERT_NE(moved, corner);
    key(VK_NEXT);
    ASSERT_TRUE(pump_until([&] { return app.entry().path.ends_with(L"burst1.png"); }, 10000));
    EXPECT_EQ(app.entry().view, moved);
    EXPECT_TRUE(pump_until([&] { return app.picture_decoded_size().width == full_width; }, 10000));
    EXPECT_TRUE(app.transitions().records().back().hit);

    // Off again: the next picture is fitted, and the next start is told.
    key('L');
    EXPECT_FALSE(title_has(L"보기 유지"));
    EXPECT_FALSE(app.placement_to_remember().keep_view);
    key(VK_NEXT);
    ASSERT_TRUE(pump_until([&] { return app.entry().path.ends_with(L"burst2.png"); }, 10000));
    EXPECT_EQ(app.entry().view, lx::core::ViewState{});
}

TEST_F(KeepView, TheRememberedSettingStartsKeptAndAFittedViewStaysFitted) {
    AppWindow kept{[] {
        WindowOptions options = lx::test::options_at({40, 40, 600, 450});
        options.keep_view = true;
        return options;
    }()};
    ASSERT_TRUE(kept.create_window(GetModuleHandleW(nullptr)));
    kept.show(SW_SHOWNORMAL);
    kept.open_path(stripes_folder());
    ASSERT_TRUE(lx::test::wait_for_picture(kept));
    EXPECT_TRUE(kept.placement_to_remember().keep_view);
    EXPECT_NE(kept.title().find(L"보기 유지"), std::wstring::npos) << lx::core::to_utf8(kept.title());
    SendMessageW(kept.hwnd(), WM_KEYDOWN, VK_NEXT, 0);
    ASSERT_TRUE(pump_until([&] { return kept.entry().path.ends_with(L"burst2.png"); }, 10000));
    EXPECT_EQ(kept.entry().view, lx::core::ViewState{});
    EXPECT_TRUE(kept.entry().reduced) << "a fitted view needs no full-size decode";
    kept.destroy();
}

}  // namespace
}  // namespace lx::win
