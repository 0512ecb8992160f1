// The information panel and the title say what is on screen: after each action the last paint's
// panel lines and the title are checked against the picture that paint drew (its size, zoom and
// variant), as a recording presenter saw it, not against the lines the window holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lx/core/text/info_text.h"
#include "lx/core/text/utf8.h"
#include "src/win/window/app_window.h"
#include "tests/win/raw_style_file.h"
#include "tests/win/recording_presenter.h"
#include "tests/win/temp_files.h"
#include "tests/win/wic_test_support.h"
#include "tests/win/window_test_support.h"

namespace lx::win {
namespace {

using lx::test::PaintRecord;
using lx::test::pump_until;

// Lets the window handle what is queued (paints after a size change), for a bounded while.
void settle() { pump_until([] { return false; }, 300); }

std::wstring size_text(lx::core::PixelSize s) { return std::to_wstring(s.width) + L"×" + std::to_wstring(s.height); }

// Whether the panel of every paint from `from` on, and the title, describe the picture the paint
// drew (the title the last one).
::testing::AssertionResult texts_match_paints(const std::vector<PaintRecord>& paints, std::size_t from,
                                              const std::wstring& title) {
    if (paints.size() <= from) return ::testing::AssertionFailure() << "nothing was painted";
    for (std::size_t i = from; i < paints.size(); ++i) {
        const PaintRecord& p = paints[i];
        if (!p.has_picture) continue;
        const std::wstring facts = p.lines.size() >= 2 ? p.lines[1] : L"";
        const bool raw_said = facts.find(L"RAW 프리뷰") != std::wstring::npos;
        if (facts.find(size_text(p.display_size) + L" · " + lx::core::format_zoom_percent(p.scale)) ==
                std::wstring::npos ||
            raw_said != p.raw_preview) {
            return ::testing::AssertionFailure() << "paint " << i << " drew " << lx::core::to_utf8(size_text(p.display_size))
                                                 << " at " << p.scale << (p.raw_preview ? " (RAW preview)" : "")
                                                 << " under the panel \"" << lx::core::to_utf8(facts) << "\"";
        }
    }
    const PaintRecord& last = paints.back();
    const std::wstring zoom = std::to_wstring(std::lround(last.scale * 100.0f)) + L"%";
    const bool raw_titled = title.find(L"RAW 프리뷰") != std::wstring::npos;
    if (title.find(size_text(last.display_size) + L" — " + zoom) == std::wstring::npos || raw_titled != last.raw_preview) {
        return ::testing::AssertionFailure() << "the last paint drew " << lx::core::to_utf8(size_text(last.display_size))
                                             << " at " << last.scale << " under the title \"" << lx::core::to_utf8(title)
                                             << "\"";
    }
    return ::testing::AssertionSuccess();
}

struct PanelAndTitle : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override {
        if (app) app->destroy();
        app.reset();
        CoUninitialize();
    }
    // A window with the information panel on, drawing through the recording presenter: started
    // with the path as the program starts, or opening it once it is on screen, as a drop does.
    void open(const std::wstring& path, bool at_start) {
        WindowOptions options = lx::test::options_at({40, 40, 700, 500});
        options.info = true;
        app = std::make_unique<AppWindow>(options, std::make_unique<lx::test::RecordingPresenter>(paints));
        if (at_start) {
            ASSERT_TRUE(app->prepare_first_picture(path));
        }
        ASSERT_TRUE(app->create_window(GetModuleHandleW(nullptr)));
        if (at_start) app->open_path(path);
        app->show(SW_SHOWNORMAL);
        if (!at_start) app->open_path(path);
        ASSERT_TRUE(lx::test::wait_for_picture(*app));
    }
    void key(WPARAM vk) { SendMessageW(app->hwnd(), WM_KEYDOWN, vk, 0); }
    std::vector<PaintRecord> paints;
    std::unique_ptr<AppWindow> app;
};

TEST_F(PanelAndTitle, FollowEveryChangeOfWhatIsOnScreen) {
    const std::wstring path = lx::test::viewer_fixture(L"twenty/t05.jpg");  // 1600 × 1000
    open(path, true);
    // The folder is counted after the first frame: the panel says so as the title does.
    ASSERT_TRUE(pump_until([&] { return app->file_list().size() == 20; }));
    settle();
    ASSERT_FALSE(paints.empty());
    EXPECT_TRUE(paints.back().lines.size() >= 2 && paints.back().lines[1].starts_with(L"5 / 20 · "))
        << (paints.back().lines.size() >= 2 ? lx::core::to_utf8(paints.back().lines[1]) : "no facts line");
    EXPECT_TRUE(app->title().starts_with(L"5/20 — ")) << lx::core::to_utf8(app->title());
    EXPECT_TRUE(texts_match_paints(paints, 0, app->title()));

    struct Action {
        const char* what;
        std::function<void()> act;
    } actions[] = {
        {"zoom in", [&] { key(VK_ADD); }},
        {"turn", [&] { key('R'); }},
        {"actual size", [&] { key('1'); }},
        {"fit", [&] { key('0'); }},
        {"smaller window", [&] { SetWindowPos(app->hwnd(), nullptr, 0, 0, 520, 400, SWP_NOMOVE | SWP_NOZORDER); }},
        {"full screen", [&] { app->set_fullscreen(true); }},
        {"windowed again", [&] { app->set_fullscreen(false); }},
    };
    for (const Action& a : actions) {
        const std::size_t before = paints.size();
        a.act();
        settle();
        EXPECT_GT(paints.size(), before) << a.what;
        EXPECT_TRUE(texts_match_paints(paints, before, app->title())) << a.what;
    }
}

// The file's own facts (its size on disk) are read once the picture is up, never while a flip puts
// it there: the flip's paint shows the picture's facts, a later one adds the file's.
TEST_F(PanelAndTitle, FileFactsComeAfterTheFlipThatShowsThePicture) {
    open(lx::test::viewer_fixture(L"twenty/t05.jpg"), true);
    ASSERT_TRUE(pump_until([&] { return app->file_list().size() == 20; }));
    settle();
    const std::wstring next = lx::test::viewer_fixture(L"twenty/t06.jpg");
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(next.c_str(), GetFileExInfoStandard, &data));
    const std::wstring size = lx::core::format_file_size(data.nFileSizeLow);
    paints.clear();
    key(VK_RIGHT);
    settle();
    const auto flip = std::find_if(paints.begin(), paints.end(), [](const PaintRecord& p) {
        return p.has_picture && p.lines.size() >= 2 && p.lines[0] == L"t06.jpg";
    });
    ASSERT_NE(flip, paints.end());
    EXPECT_EQ(flip->lines[1].find(size), std::wstring::npos) << lx::core::to_utf8(flip->lines[1]);
    ASSERT_GE(paints.back().lines.size(), 2u);
    EXPECT_EQ(paints.back().lines[0], L"t06.jpg");
    EXPECT_NE(paints.back().lines[1].find(L" · " + size), std::wstring::npos) << lx::core::to_utf8(paints.back().lines[1]);
    EXPECT_TRUE(texts_match_paints(paints, 0, app->title()));
}

TEST_F(PanelAndTitle, FollowABetterVariantAndAnAnimationAsTheyArrive) {
    // A red 320 × 240 preview in a file whose sensor picture is 800 × 600: the sensor decode follows.
    const std::vector<std::uint8_t> preview = lx::win::testing::read_file(lx::win::testing::fixture_path(L"preview.jpg"));
    ASSERT_FALSE(preview.empty());
    const std::wstring raw = lx::test::temp_path(L"vesk_texts_shot.dng");
    ASSERT_TRUE(lx::test::write_file(raw, lx::test::raw_style_file(800, 600, 1, preview)));
    open(raw, false);
    ASSERT_FALSE(paints.empty());
    EXPECT_TRUE(paints.back().raw_preview);
    EXPECT_TRUE(texts_match_paints(paints, 0, app->title())) << "the preview";
    const std::size_t before_sensor = paints.size();
    ASSERT_TRUE(pump_until([&] { return app->show_state().shows({raw, false, true, 0, app->entry().stamp}); }));
    EXPECT_FALSE(paints.back().raw_preview);
    EXPECT_TRUE(texts_match_paints(paints, before_sensor, app->title())) << "the sensor decode";
    app->destroy();
    app.reset();
    DeleteFileW(raw.c_str());

    // An animation's first paint already counts its frames.
    paints.clear();
    open(lx::test::viewer_fixture(L"gif/animated.gif"), false);
    ASSERT_TRUE(app->animation().active());
    EXPECT_TRUE(texts_match_paints(paints, 0, app->title())) << "the animation";
    for (const PaintRecord& p : paints) {
        if (!p.has_picture) continue;
        EXPECT_TRUE(p.lines.size() >= 2 && p.lines[1].find(L"프레임 ") != std::wstring::npos)
            << (p.lines.size() >= 2 ? lx::core::to_utf8(p.lines[1]) : "no facts line");
    }
}

}  // namespace
}  // namespace lx::win
