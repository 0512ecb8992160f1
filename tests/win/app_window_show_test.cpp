// The window's show roads in this process, with its real cache and worker: a picture the window
// decoded itself is kept as pixels, the better variants (full size past fit, a larger box, a camera
// RAW file's sensor data) replace the picture on screen, a picture wider than the device comes up at
// the largest size it holds, a picture that fails while flipping says why in its place, pages step
// and stop at the ends, and a DPI change takes the suggested rectangle.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "lx/core/files/path_helpers.h"
#include "lx/core/input/key_commands.h"
#include "lx/core/decode/pixel_ops.h"
#include "lx/core/text/utf8.h"
#include "src/win/window/app_window.h"
#include "tests/win/allocation_failure.h"
#include "tests/win/picture_writer.h"
#include "tests/win/raw_style_file.h"
#include "tests/win/run_program.h"
#include "tests/win/screen_pixels.h"
#include "tests/win/temp_files.h"
#include "tests/win/wic_test_support.h"
#include "tests/win/window_test_support.h"

namespace lx::win {
namespace {

using lx::core::PixelSize;
using lx::test::fresh_folder;
using lx::test::pump_until;

constexpr std::uint32_t red = 0xDC1E1E;
constexpr std::uint32_t green = 0x1EC828;
constexpr std::uint32_t blue = 0x1E28DC;

bool plain_png(const std::wstring& path, int width, int height, std::uint32_t colour) {
    return lx::test::write_png(path, width, height, [colour](int, int) { return colour; });
}

lx::test::Rgb centre_of(HWND window) {
    const lx::test::ScreenPixels shot = lx::test::capture_client(window);
    return shot.at(shot.width / 2, shot.height / 2);
}

lx::test::Rgb rgb(std::uint32_t c) { return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)}; }

// Whether the centre of the window shows `colour` once what was drawn has reached the screen.
::testing::AssertionResult centre_is(HWND window, std::uint32_t colour) {
    lx::test::Rgb seen;
    // A frame presented while the virtual display was still mapping the window can be lost there;
    // the window is asked to draw again until it is seen.
    if (pump_until(
            [&] {
                if (lx::test::close_to(seen = centre_of(window), rgb(colour), 24)) return true;
                InvalidateRect(window, nullptr, FALSE);
                return false;
            },
            3000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "centre is " << seen.r << "," << seen.g << "," << seen.b;
}

struct ShowRoads : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override {
        if (app) app->destroy();
        CoUninitialize();
    }
    // A window of about this client size that opens `path` once it exists, as a drop does.
    void open_in_window(const std::wstring& path, int width = 600, int height = 450) {
        app.emplace(lx::test::options_at({40, 40, width, height}));
        ASSERT_TRUE(app->create_window(GetModuleHandleW(nullptr)));
        app->show(SW_SHOWNORMAL);
        app->open_path(path);
        ASSERT_TRUE(lx::test::wait_for_picture(*app));
    }
    void key(WPARAM vk, bool ctrl = false) {
        BYTE keys[256];
        GetKeyboardState(keys);
        const BYTE before = keys[VK_CONTROL];
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageW(app->hwnd(), WM_KEYDOWN, vk, 0);
        keys[VK_CONTROL] = before;
        SetKeyboardState(keys);
    }
    std::optional<AppWindow> app;
};

TEST_F(ShowRoads, PictureOnScreenIsKeptAsPixelsAndLeavesItsFileFree) {
    const std::wstring folder = fresh_folder(L"vesk_own_decode");
    const std::wstring a = folder + L"\\a.png";
    const std::wstring moved = folder + L"\\moved.png";
    ASSERT_TRUE(plain_png(a, 200, 150, red));
    ASSERT_TRUE(plain_png(folder + L"\\b.png", 200, 150, blue));
    open_in_window(a);  // the window is empty when the file arrives
    ASSERT_TRUE(app->entry().path.ends_with(L"a.png"));
    ASSERT_TRUE(pump_until([&] { return app->file_list().size() == 2; }));
    EXPECT_TRUE(centre_is(app->hwnd(), red));

    // On screen and in the cache, the picture holds no file open.
    ASSERT_TRUE(MoveFileW(a.c_str(), moved.c_str())) << GetLastError();
    ASSERT_TRUE(MoveFileW(moved.c_str(), a.c_str())) << GetLastError();
    // A revisit takes the cached pixels and does not read the file again: it now holds another picture.
    ASSERT_TRUE(plain_png(a, 200, 150, green));
    app->execute(lx::core::command_next);
    ASSERT_TRUE(pump_until([&] { return app->entry().path.ends_with(L"b.png"); }));
    app->execute(lx::core::command_previous);
    ASSERT_TRUE(pump_until([&] { return app->entry().path.ends_with(L"a.png"); }));
    EXPECT_FALSE(app->entry().failed);
    EXPECT_TRUE(centre_is(app->hwnd(), red)) << "decoded again";
    ASSERT_FALSE(app->transitions().records().empty());
    EXPECT_TRUE(app->transitions().records().back().hit);
    EXPECT_TRUE(DeleteFileW(a.c_str())) << GetLastError();
}

TEST_F(ShowRoads, ZoomingPastFitOnAReducedDecodeBringsTheFullSizePicture) {
    // One-pixel stripes: a decode reduced to the window loses them, the full-size one keeps them.
    const std::wstring folder = fresh_folder(L"vesk_full_detail");
    const std::wstring path = folder + L"\\stripes.png";
    ASSERT_TRUE(lx::test::write_png(path, 2400, 1600, [](int x, int) { return x % 2 == 0 ? 0x000000u : 0xFFFFFFu; }));
    open_in_window(path);
    ASSERT_TRUE(app->entry().reduced);
    EXPECT_LT(app->picture_decoded_size().width, 2400);

    app->execute(lx::core::command_actual_size);
    // Alternating neighbours along a row through the middle, once the worker's full decode is shown.
    auto sharp = [&] {
        const lx::test::ScreenPixels shot = lx::test::capture_client(app->hwnd());
        int alternations = 0;
        const int y = shot.height / 2;
        for (int x = shot.width / 2 - 32; x < shot.width / 2 + 32; ++x)
            if (std::abs(shot.at(x, y).g - shot.at(x + 1, y).g) > 160) ++alternations;
        return alternations >= 60;
    };
    ASSERT_TRUE(pump_until([&] { return app->picture_decoded_size().width == 2400; }));
    EXPECT_FALSE(app->entry().reduced);
    EXPECT_TRUE(pump_until(sharp, 3000)) << "the stripes on screen";
    EXPECT_EQ(app->entry().view.mode, lx::core::ViewMode::actual) << "the view stays";
}

// Direct2D holds no bitmap wider than its device's largest (16384 under Wine): a 1:1 view kept across
// flips onto a panorama wider than that brings the panorama up at its full size in tiles, not a
// black window and not reduced to the device's size.
TEST_F(ShowRoads, KeptOneToOneViewOverAPanoramaWiderThanTheDeviceShowsItAtFullSize) {
    const std::wstring folder = fresh_folder(L"vesk_panorama");
    ASSERT_TRUE(plain_png(folder + L"\\a.png", 2400, 1600, red));
    ASSERT_TRUE(plain_png(folder + L"\\b.png", 30000, 2000, green));
    open_in_window(folder + L"\\a.png");
    ASSERT_TRUE(pump_until([&] { return app->file_list().size() == 2; }));
    app->execute(lx::core::command_actual_size);
    ASSERT_TRUE(pump_until([&] { return app->picture_decoded_size().width == 2400; }));
    key('L');
    ASSERT_NE(app->title().find(L"보기 유지"), std::wstring::npos) << lx::core::to_utf8(app->title());

    app->execute(lx::core::command_next);
    ASSERT_TRUE(pump_until([&] { return app->entry().path.ends_with(L"b.png") && app->entry().shows_picture(); }));
    EXPECT_FALSE(app->entry().failed);
    EXPECT_EQ(app->entry().view.mode, lx::core::ViewMode::actual) << "the view stays";
    EXPECT_EQ(app->picture_decoded_size(), (PixelSize{30000, 2000}));
    EXPECT_TRUE(pump_until([&] { return centre_is(app->hwnd(), green); }));
    EXPECT_NE(app->title().find(L"30000×2000"), std::wstring::npos) << lx::core::to_utf8(app->title());
}

// The text of the first message box this process puts up within 10 s, which is then closed; `done`
// is set either way.
std::thread read_box(std::wstring& text, std::atomic<bool>& done) {
    return std::thread([&text, &done] {
        for (int i = 0; i < 500 && !done; ++i) {
            Sleep(20);
            const std::vector<HWND> boxes = lx::test::process_windows(GetCurrentProcessId(), L"#32770", true);
            if (boxes.empty()) continue;
            text = lx::test::message_box_text(boxes.front());
            PostMessageW(boxes.front(), WM_COMMAND, IDOK, 0);
            break;
        }
        done = true;
    });
}

// A file the user opens that holds no picture says, in its box and in the window, what it holds:
// an empty file is empty (no codec is missing), a WebP behind a .png name is named a WebP.
TEST_F(ShowRoads, AFileThatFailsIsToldByWhatItHoldsNotByItsName) {
    const std::wstring folder = fresh_folder(L"vesk_told_by_bytes");
    ASSERT_TRUE(plain_png(folder + L"\\a.png", 300, 200, blue));
    ASSERT_TRUE(plain_png(folder + L"\\b.png", 300, 200, blue));
    // Each opened from a folder of its own, as a file from elsewhere is.
    const std::wstring empty = fresh_folder(L"vesk_told_empty") + L"\\empty.jpg";
    const std::wstring webp = fresh_folder(L"vesk_told_webp") + L"\\webp-named.png";
    ASSERT_TRUE(lx::test::write_file(empty, std::string_view{}));
    ASSERT_TRUE(lx::test::write_file(webp, std::string_view("RIFF\x1a\0\0\0WEBPVP8 \x0e\0\0\0not a picture", 33)));
    open_in_window(folder + L"\\a.png");
    ASSERT_FALSE(app->entry().failed);

    struct Case { std::wstring path; std::wstring part; } cases[] = {
        {empty, L"파일이 비어 있습니다 (0 바이트).\n\n" + empty + L"\n\n오류 코드: 0x80070026"},
        {webp, L"\n확장자는 .png 이지만 내용은 WebP 입니다.\n\n" + webp},
    };
    for (const Case& c : cases) {
        std::wstring text;
        std::atomic<bool> done = false;
        std::thread watcher = read_box(text, done);
        app->open_path(c.path);  // the box comes when the worker's decode does
        pump_until([&] { return done.load(); }, 12000);
        watcher.join();
        EXPECT_NE(text.find(c.part), std::wstring::npos) << lx::core::to_utf8(text);
        EXPECT_EQ(text.find(L"코덱을 찾지 못했습니다"), std::wstring::npos) << lx::core::to_utf8(text);
        ASSERT_TRUE(pump_until([&] { return app->entry().path == c.path && app->entry().failed; }));
        std::wstring drawn;
        for (const std::wstring& line : app->message_lines()) drawn += line + L"\n";
        EXPECT_NE(drawn.find(c.part), std::wstring::npos) << "the window's message: " << lx::core::to_utf8(drawn);
    }
}

// A picture met while flipping that cannot be opened says why in the window, in its place: the
// text of the error box, light on the dark window (an empty file says it is empty); the next
// picture takes it down.
TEST_F(ShowRoads, DamagedPictureMetWhileFlippingSaysWhyInThePicturesPlace) {
    const std::wstring folder = fresh_folder(L"vesk_damaged_flip");
    const std::wstring damaged = folder + L"\\b.png";
    const std::wstring empty = folder + L"\\b2.png";
    ASSERT_TRUE(plain_png(folder + L"\\a.png", 300, 200, blue));
    CloseHandle(CreateFileW(empty.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(plain_png(folder + L"\\c.png", 300, 200, blue));
    {
        const HANDLE file = CreateFileW(damaged.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const char bytes[] = "\x89PNG\r\n\x1a\n not a picture after all";
        DWORD written = 0;
        WriteFile(file, bytes, sizeof bytes, &written, nullptr);
        CloseHandle(file);
    }
    open_in_window(folder + L"\\a.png");
    ASSERT_TRUE(pump_until([&] { return app->file_list().size() == 4; }));
    EXPECT_TRUE(app->message_lines().empty());

    app->execute(lx::core::command_next);
    ASSERT_TRUE(pump_until([&] { return app->entry().path == damaged && app->entry().failed; }));
    const std::vector<std::wstring>& lines = app->message_lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], L"");
    EXPECT_EQ(lines[2], damaged);
    EXPECT_TRUE(lines[4].starts_with(L"오류 코드: 0x")) << lx::core::to_utf8(lines[4]);
    const auto text_in_the_middle = [&] {
        const lx::test::ScreenPixels shot = lx::test::capture_client(app->hwnd());
        int light = 0;
        for (int y = shot.height / 3; y < shot.height * 2 / 3; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const lx::test::Rgb c = shot.at(x, y);
                if (c.r > 150 && c.g > 150 && c.b > 150) ++light;
            }
        if (light > 100) return true;
        InvalidateRect(app->hwnd(), nullptr, FALSE);
        return false;
    };
    EXPECT_TRUE(pump_until(text_in_the_middle, 3000));

    // An empty file is said to be empty, not to want a codec.
    app->execute(lx::core::command_next);
    ASSERT_TRUE(pump_until([&] { return app->entry().path == empty && app->entry().failed; }));
    ASSERT_FALSE(app->message_lines().empty());
    EXPECT_EQ(app->message_lines().front(), L"파일이 비어 있습니다 (0 바이트).");
    EXPECT_EQ(app->message_lines().back(), L"오류 코드: 0x80070026");

    app->execute(lx::core::command_next);
    ASSERT_TRUE(pump_until([&] { return app->entry().path.ends_with(L"c.png") && !app->entry().failed; }));
    EXPECT_TRUE(app->message_lines().empty());
    EXPECT_TRUE(centre_is(app->hwnd(), blue));
}

// A picture whose decode would pass what one bitmap holds is refused before any codec sees it
// (Wine's PNG codec takes the process down on the 40000 × 40000 one, decoding past what it could
// allocate): the window says so with the size its header states, in its place when it is met while
// flipping and in the box when it is opened, and the pictures beside it still come up.
TEST_F(ShowRoads, APictureTooLargeToDecodeIsRefusedWithItsSize) {
    const std::wstring folder = fresh_folder(L"vesk_too_large");
    const std::wstring huge = folder + L"\\b.png";
    ASSERT_TRUE(plain_png(folder + L"\\a.png", 300, 200, blue));
    ASSERT_TRUE(CopyFileW(lx::test::viewer_fixture(L"huge-40000.png").c_str(), huge.c_str(), FALSE)) << GetLastError();
    ASSERT_TRUE(plain_png(folder + L"\\c.png", 300, 200, green));
    open_in_window(folder + L"\\a.png");
    ASSERT_TRUE(pump_until([&] { return app->file_list().size() == 3; }));

    const std::wstring reason = L"그림이 너무 커서(40000×40000) 열 수 없습니다.";
    app->execute(lx::core::command_next);
    ASSERT_TRUE(pump_until([&] { return app->entry().path == huge && app->entry().failed; }));
    EXPECT_EQ(app->message_lines(), (std::vector<std::wstring>{reason, L"", huge, L"", L"오류 코드: 0x88982F51"}));
    app->execute(lx::core::command_next);
    ASSERT_TRUE(pump_until([&] { return app->entry().path.ends_with(L"c.png") && !app->entry().failed; }));
    EXPECT_TRUE(app->message_lines().empty());
    EXPECT_TRUE(centre_is(app->hwnd(), green));

    std::wstring text;
    std::atomic<bool> done = false;
    std::thread watcher = read_box(text, done);
    app->open_path(huge);
    pump_until([&] { return done.load(); }, 12000);
    watcher.join();
    EXPECT_TRUE(text.starts_with(reason + L"\n\n" + huge)) << lx::core::to_utf8(text);
}

TEST_F(ShowRoads, EnlargingTheWindowDecodesIntoTheNewBox) {
    open_in_window(lx::test::viewer_fixture(L"twenty\\t01.jpg"), 500, 380);  // 1600 × 1000
    ASSERT_TRUE(app->entry().reduced);
    const PixelSize small = app->picture_decoded_size();
    ASSERT_LT(small.width, 1000);
    SetWindowPos(app->hwnd(), nullptr, 20, 20, 1200, 900, SWP_NOZORDER | SWP_NOACTIVATE);
    // After the size settles the worker decodes into the larger box and the picture is handed over.
    ASSERT_TRUE(pump_until([&] { return app->picture_decoded_size().width > small.width; }))
        << app->picture_decoded_size().width;
    EXPECT_TRUE(app->entry().reduced);
    EXPECT_EQ(app->picture_decoded_size().height * 1600, app->picture_decoded_size().width * 1000);
}

// On the GDI road the worker decodes a picture at the size it covers in the window: a window grown
// within the same decode box gets it decoded again at its new size, not stretched from the old one.
TEST_F(ShowRoads, GdiWindowGrownWithinItsDecodeBoxDecodesThePictureAgain) {
    WindowOptions options = lx::test::options_at({40, 40, 500, 380});
    options.presenter.render = lx::core::RenderChoice::gdi;
    app.emplace(options);
    ASSERT_TRUE(app->create_window(GetModuleHandleW(nullptr)));
    app->show(SW_SHOWNORMAL);
    app->open_path(lx::test::viewer_fixture(L"twenty\\t01.jpg"));  // 1600 × 1000
    ASSERT_TRUE(lx::test::wait_for_picture(*app));
    const PixelSize source{1600, 1000};
    const auto client = [&] {
        RECT r{};
        GetClientRect(app->hwnd(), &r);
        return PixelSize{r.right, r.bottom};
    };
    const auto on_screen = [&](PixelSize area) {
        return lx::core::screen_decode_size(lx::core::fit_decode_size(source, lx::core::decode_box(area)), source, 1,
                                            area);
    };
    const PixelSize area = client();
    // The next picture, from the worker once it has it.
    ASSERT_TRUE(pump_until([&] {
        return app->file_list().size() == 20 && app->cache_counters().stores >= 1 && !app->cache_decoding();
    }));
    key(VK_RIGHT);
    ASSERT_TRUE(pump_until([&] { return app->picture_decoded_size() == on_screen(area); }))
        << app->picture_decoded_size().width << " x " << app->picture_decoded_size().height;
    const std::int32_t slack = lx::core::decode_box(area).width - area.width;
    ASSERT_GT(slack, 1) << "the window must be able to grow within its box";
    RECT outer{};
    GetWindowRect(app->hwnd(), &outer);
    SetWindowPos(app->hwnd(), nullptr, 0, 0, outer.right - outer.left + slack, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const PixelSize grown = client();
    ASSERT_EQ(lx::core::decode_box(grown), lx::core::decode_box(area));
    ASSERT_GT(on_screen(grown).width, on_screen(area).width);
    EXPECT_TRUE(pump_until([&] { return app->picture_decoded_size() == on_screen(grown); }))
        << app->picture_decoded_size().width << " x " << app->picture_decoded_size().height;
}

TEST_F(ShowRoads, CameraRawPreviewIsReplacedByTheSensorDecode) {
    // A red 320 × 240 preview in a file whose "sensor" picture is blue and 800 × 600: the preview is
    // too small to stand for the sensor, so its timer asks the worker for the sensor decode.
    const std::vector<std::uint8_t> preview = lx::win::testing::read_file(lx::win::testing::fixture_path(L"preview.jpg"));
    ASSERT_FALSE(preview.empty());
    const std::wstring folder = fresh_folder(L"vesk_raw_upgrade");
    const std::wstring path = folder + L"\\shot.dng";
    ASSERT_TRUE(lx::test::write_file(path, lx::test::raw_style_file(800, 600, 1, preview)));
    open_in_window(path);
    ASSERT_FALSE(app->entry().failed);
    // Read without dispatching messages: the RAW timer must not run meanwhile.
    lx::test::Rgb seen;
    for (int i = 0; i < 100 && !((seen = centre_of(app->hwnd())).r > 200 && seen.b < 60); ++i) Sleep(20);
    EXPECT_TRUE(seen.r > 200 && seen.b < 60) << "the red preview first: " << seen.r << "," << seen.g << "," << seen.b;
    EXPECT_NE(app->title().find(L"RAW 프리뷰"), std::wstring::npos) << app->title();
    EXPECT_FALSE(app->show_state().sensor_requested());

    ASSERT_TRUE(pump_until([&] { return app->show_state().shows({path, false, true, 0, app->entry().stamp}); }));
    EXPECT_TRUE(centre_is(app->hwnd(), 0x0000FF)) << "the blue sensor picture";
    EXPECT_NE(app->title().find(L"800×600"), std::wstring::npos) << app->title();
    EXPECT_EQ(app->title().find(L"RAW 프리뷰"), std::wstring::npos) << app->title();
}

TEST_F(ShowRoads, NewMonitorProfileConvertsThePictureOnScreenAgain) {
    // A picture with an embedded profile, converted for one monitor profile, then for another.
    // Wine's colour transform leaves the pixels as they are, so the test follows the picture: the
    // worker decodes it again for the new profile and it is handed to the screen again.
    open_in_window(lx::win::testing::fixture_path(L"profiled.png"));
    ASSERT_FALSE(app->entry().failed);
    const std::wstring icc = L"Z:\\usr\\share\\color\\icc\\";
    const lx::core::CacheKey key = lx::core::first_variant(app->entry().path, app->entry().stamp);
    for (const wchar_t* profile : {L"sRGB.icc", L"LStar-RGB.icc"}) {
        SCOPED_TRACE(lx::core::to_utf8(profile));
        const std::uint64_t reads = app->cache_counters().reads;
        app->use_monitor_profile(icc + profile);
        EXPECT_FALSE(app->show_state().shows(key)) << "made for the old profile";
        ASSERT_TRUE(pump_until([&] { return app->show_state().shows(key); }));
        EXPECT_GT(app->cache_counters().reads, reads);
        EXPECT_FALSE(app->entry().failed);
    }
    app->use_monitor_profile(icc + L"LStar-RGB.icc");
    EXPECT_TRUE(app->show_state().shows(key)) << "the same profile again changes nothing";
}

TEST_F(ShowRoads, CtrlPageKeysStepThroughPagesStopAtTheEndsAndAFailedPageChangesNothing) {
    const std::wstring folder = fresh_folder(L"vesk_pages");
    const std::wstring path = folder + L"\\pages3.tif";  // 40, 50 and 60 pixels wide
    ASSERT_TRUE(CopyFileW(lx::win::testing::fixture_path(L"pages3.tif").c_str(), path.c_str(), FALSE));
    open_in_window(path);
    ASSERT_EQ(app->entry().page_count, 3);
    struct Step {
        WPARAM key;
        std::int32_t page;
        std::int32_t width;
    } steps[] = {{VK_NEXT, 1, 50}, {VK_NEXT, 2, 60}, {VK_NEXT, 2, 60}, {VK_PRIOR, 1, 50}, {VK_PRIOR, 0, 40},
                 {VK_PRIOR, 0, 40}, {VK_NEXT, 1, 50}};
    for (const Step& s : steps) {
        key(s.key, true);
        // The worker decodes the page; its note puts it up.
        EXPECT_TRUE(pump_until([&] { return app->entry().page == s.page && app->picture_decoded_size().width == s.width; }))
            << app->entry().page << ", " << app->picture_decoded_size().width;
    }
    EXPECT_EQ(app->file_list().current(), 0) << "Ctrl turns the page, not the picture";

    // The file goes away: the next page cannot be decoded, and zoom and pan stay as they were.
    app->execute(lx::core::command_zoom_in);
    app->execute(lx::core::command_zoom_in);
    const lx::core::ViewState before = app->entry().view;
    ASSERT_NE(before.mode, lx::core::ViewMode::fit);
    ASSERT_TRUE(DeleteFileW(path.c_str())) << GetLastError();
    key(VK_NEXT, true);
    pump_until([] { return false; }, 1500);  // time for the worker's failed decode to come back
    EXPECT_EQ(app->entry().page, 1);
    EXPECT_EQ(app->entry().view, before);
}

// The GDI road lays a turned picture out anew in its paint: without the memory for it the title
// carries the drawing's failure mark, nothing escapes the paint, and the next paint clears the mark.
TEST_F(ShowRoads, GdiPaintWithoutMemoryForThePictureMarksTheTitle) {
    WindowOptions options = lx::test::options_at({40, 40, 600, 450});
    options.presenter.render = lx::core::RenderChoice::gdi;
    app.emplace(options);
    ASSERT_TRUE(app->create_window(GetModuleHandleW(nullptr)));
    app->show(SW_SHOWNORMAL);
    app->open_path(lx::test::viewer_fixture(L"turned.tif"));  // 400 x 240, orientation 6
    ASSERT_TRUE(lx::test::wait_for_picture(*app));
    ASSERT_FALSE(app->entry().failed);
    ASSERT_EQ(app->title().find(L"[그리기 오류"), std::wstring::npos) << lx::core::to_utf8(app->title());
    {
        lx::test::FailAllocations no_memory(400 * 240 * 4);
        key('R');  // a quarter turn, painted at once
    }
    EXPECT_NE(app->title().find(L"[그리기 오류 0x8007000E]"), std::wstring::npos) << lx::core::to_utf8(app->title());
    RedrawWindow(app->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(app->title().find(L"[그리기 오류"), std::wstring::npos) << lx::core::to_utf8(app->title());
}

TEST_F(ShowRoads, DpiChangeTakesTheSuggestedRectangle) {
    open_in_window(lx::test::viewer_fixture(L"landscape.jpg"));
    RECT suggested{30, 40, 30 + 900, 40 + 700};
    SendMessageW(app->hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    RECT now{};
    GetWindowRect(app->hwnd(), &now);
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
    EXPECT_EQ(now.right, suggested.right);
    EXPECT_EQ(now.bottom, suggested.bottom);
}

}  // namespace
}  // namespace lx::win
