// vesk.exe as a viewer: the picture on screen fitted to the window, the start-up report, ending
// after the first frame, and the placement remembered in vesk.ini.

#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "lx/core/text/utf8.h"
#include "lx/core/view/viewport.h"
#include "src/app/settings.h"
#include "src/app/settings_file_win.h"
#include "src/win/measure/system_facts.h"
#include "tests/win/gif_writer.h"
#include "tests/win/picture_writer.h"
#include "tests/win/run_program.h"
#include "tests/win/screen_pixels.h"
#include "tests/win/temp_files.h"

namespace lx::test {
namespace {

using lx::core::PixelSize;

constexpr DWORD time_limit_ms = 60000;
constexpr Rgb red{220, 30, 30};
constexpr Rgb green{30, 200, 40};
constexpr Rgb blue{30, 40, 220};
constexpr Rgb yellow{230, 220, 40};
constexpr int tolerance = 40;

std::wstring fixture(const wchar_t* name) {
    std::wstring path = L"Z:" + lx::core::from_utf8(VESK_VIEWER_FIXTURES) + L"/" + name;
    for (auto& c : path) if (c == L'/') c = L'\\';
    return path;
}

// vesk.ini beside the executable.
std::wstring settings_file() {
    const std::wstring exe = vesk_exe_path();
    return exe.substr(0, exe.find_last_of(L'\\') + 1) + L"vesk.ini";
}

std::string file_bytes(const std::wstring& path) {
    std::string bytes;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return "<none>";
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(f);
    return bytes;
}

// Each test starts from a remembered window that fits the virtual screen, and leaves no file behind.
class Viewer : public testing::Test {
protected:
    void SetUp() override { remember({60, 50, 680, 520}); }
    void TearDown() override { DeleteFileW(settings_file().c_str()); }
    static void remember(lx::app::Settings s) { ASSERT_TRUE(lx::app::write_settings_file(settings_file(), s)); }
    static lx::app::Settings remembered() { return lx::app::read_settings_file(settings_file()); }
};

HWND find_viewer(DWORD process_id) { return lx::test::find_process_window(process_id, L"VeskWindow", true); }

std::wstring window_title(HWND w) {
    wchar_t text[512] = {};
    GetWindowTextW(w, text, 512);
    return text;
}

// Runs the viewer; once its window shows a title containing `title_part`, `act` is called with the
// window until it returns true.
ProgramRun run_viewer(const std::vector<std::wstring>& args, const std::wstring& title_part,
                      const std::function<bool(HWND)>& act) {
    return run_program(vesk_exe_path(), args, time_limit_ms, [&](DWORD pid) {
        const HWND w = find_viewer(pid);
        if (w == nullptr || window_title(w).find(title_part) == std::wstring::npos) return true;
        return !act(w);
    });
}

// The layout of a picture fitted (never enlarged) and centred in the client area.
lx::core::RectF fitted(PixelSize picture, PixelSize area) {
    return lx::core::place(lx::core::ViewState{}, picture, area);
}

Expected quadrants(lx::core::RectF r, Rgb tl, Rgb tr, Rgb bl, Rgb br, bool halves = false) {
    return [=](int x, int y, Rgb& colour) {
        const float fx = static_cast<float>(x);
        const float fy = static_cast<float>(y);
        const float margin = 6;
        const float right = r.left + r.width;
        const float bottom = r.top + r.height;
        const float mid_x = r.left + r.width / 2;
        const float mid_y = r.top + r.height / 2;
        auto near_line = [&](float a, float b) { return a - b < margin && b - a < margin; };
        if (near_line(fx, r.left) || near_line(fx, right) || near_line(fy, r.top) || near_line(fy, bottom) ||
            near_line(fx, mid_x) || (!halves && near_line(fy, mid_y))) {
            return false;
        }
        if (fx < r.left || fx > right || fy < r.top || fy > bottom) {
            colour = background_rgb;
        } else {
            colour = fy < mid_y ? (fx < mid_x ? tl : tr) : (fx < mid_x ? bl : br);
        }
        return true;
    };
}

TEST_F(Viewer, PictureIsShownFittedToTheWindow) {
    struct Case {
        const wchar_t* file;
        std::vector<std::wstring> options;
        PixelSize picture;  // as laid out, after the file's orientation
        Rgb tl, tr, bl, br;
        bool halves;
    } cases[] = {
        // Left to the program (GDI under Wine), and each presenter asked for by name.
        {L"landscape.jpg", {}, {640, 400}, red, green, blue, yellow, false},
        {L"landscape.jpg", {L"--render", L"software"}, {640, 400}, red, green, blue, yellow, false},
        {L"landscape.jpg", {L"--render", L"hardware"}, {640, 400}, red, green, blue, yellow, false},
        {L"landscape.jpg", {L"--render", L"gdi"}, {640, 400}, red, green, blue, yellow, false},
        // Orientation 6: a quarter turn clockwise, the file's top-left corner at the top right.
        {L"turned.tif", {}, {240, 400}, blue, red, yellow, green, false},
        {L"turned.tif", {L"--render", L"software"}, {240, 400}, blue, red, yellow, green, false},
        // The same orientation in a JPEG's EXIF, which Wine's JPEG codec does not read.
        {L"turned.jpg", {}, {240, 400}, blue, red, yellow, green, false},
        {L"turned.jpg", {L"--render", L"software"}, {240, 400}, blue, red, yellow, green, false},
        // The transparent right half shows the background.
        {L"alpha.png", {}, {400, 300}, red, background_rgb, red, background_rgb, true},
        {L"alpha.png", {L"--render", L"software"}, {400, 300}, red, background_rgb, red, background_rgb, true},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> args = c.options;
        args.push_back(fixture(c.file));
        std::string difference = "the window never showed the picture";
        const ProgramRun run = run_viewer(args, c.file, [&](HWND w) {
            RECT client{};
            GetClientRect(w, &client);
            const auto layout = fitted(c.picture, {client.right, client.bottom});
            for (int attempt = 0; attempt < 40; ++attempt) {
                difference = compare_grid(capture_client(w), quadrants(layout, c.tl, c.tr, c.bl, c.br, c.halves),
                                          tolerance);
                if (difference.empty()) break;
                // Under Wine a window mapped while the previous run's window is torn down now and
                // then never gets its first frame onto the X screen, on either road: what is
                // checked here is the layout, so the window is asked once for another frame.
                if (attempt == 10) InvalidateRect(w, nullptr, FALSE);
                Sleep(100);
            }
            PostMessageW(w, WM_CLOSE, 0, 0);
            return true;
        });
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.timed_out) << lx::core::to_utf8(c.file);
        EXPECT_EQ(run.exit_code, 0u);
        EXPECT_EQ(difference, "") << lx::core::to_utf8(c.file) << " "
                                  << (c.options.empty() ? "default" : lx::core::to_utf8(c.options.back()));
    }
}

// Some encoders write an empty image (0 x 0) before the first frame: the picture opens from the
// first image with pixels and plays, both frames reaching the screen in turn, on both drawing roads.
TEST_F(Viewer, GifStartingWithAnEmptyImageOpensAndPlays) {
    const GifColour palette[4] = {{220, 30, 30}, {30, 200, 40}, {0, 0, 0}, {0, 0, 0}};
    const std::wstring path = temp_path(L"vesk_empty_first.gif");
    ASSERT_TRUE(write_file(path, write_gif(240, 160, palette, {{0, 0, 0, 10}, {240, 160, 0, 30}, {240, 160, 1, 30}})));
    for (const std::vector<std::wstring>& options :
         {std::vector<std::wstring>{L"--render", L"gdi"}, std::vector<std::wstring>{L"--render", L"software"}}) {
        std::vector<std::wstring> args = options;
        args.push_back(path);
        bool red_seen = false;
        bool green_seen = false;
        bool box_seen = false;
        const ProgramRun run = run_program(vesk_exe_path(), args, time_limit_ms, [&](DWORD pid) {
            if (find_message_box(pid) != nullptr) {
                box_seen = true;
                PostMessageW(find_message_box(pid), WM_COMMAND, IDOK, 0);
            }
            const HWND w = find_viewer(pid);
            if (w == nullptr || window_title(w).find(L"vesk_empty_first.gif") == std::wstring::npos) return true;
            // Watch the middle of the picture for up to five seconds (each frame stays 300 ms).
            for (int look = 0; look < 100 && !(red_seen && green_seen); ++look) {
                const ScreenPixels shot = capture_client(w);
                if (shot.width > 0 && shot.height > 0) {
                    const Rgb middle = shot.at(shot.width / 2, shot.height / 2);
                    red_seen = red_seen || close_to(middle, red, tolerance);
                    green_seen = green_seen || close_to(middle, green, tolerance);
                }
                Sleep(50);
            }
            box_seen = box_seen || find_message_box(pid) != nullptr;
            PostMessageW(w, WM_CLOSE, 0, 0);
            return false;
        });
        const std::string road = lx::core::to_utf8(options.back());
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.timed_out) << road;
        EXPECT_EQ(run.exit_code, 0u) << road;
        EXPECT_FALSE(box_seen) << road;
        EXPECT_TRUE(red_seen) << road;
        EXPECT_TRUE(green_seen) << road;
    }
    DeleteFileW(path.c_str());
}

// A PNG behind a .jpg name opens: the system codec reads its bytes, not its name.
TEST_F(Viewer, APngNamedJpgOpens) {
    const std::wstring png = temp_path(L"vesk_png-named.jpg");
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    const bool png_written = write_png(png, 300, 200, [](int, int) { return 0x2040E0u; });
    CoUninitialize();
    ASSERT_TRUE(png_written);
    bool box_seen = false;
    std::wstring title;
    const ProgramRun run = run_program(vesk_exe_path(), {L"--no-settings", png}, time_limit_ms, [&](DWORD pid) {
        if (const HWND box = find_message_box(pid)) {
            box_seen = true;
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
        const HWND w = find_viewer(pid);
        if (w == nullptr || window_title(w).find(L"300×200") == std::wstring::npos) return true;
        title = window_title(w);
        PostMessageW(w, WM_CLOSE, 0, 0);
        return false;
    });
    EXPECT_FALSE(run.timed_out);
    EXPECT_FALSE(box_seen);
    EXPECT_NE(title.find(L"vesk_png-named.jpg"), std::wstring::npos) << lx::core::to_utf8(title);
    DeleteFileW(png.c_str());
}

// Whether the process has mapped a DLL of this name.
bool process_has_module(DWORD process_id, const wchar_t* name) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process_id);
    if (process == nullptr) return false;
    HMODULE modules[512];
    DWORD bytes = 0;
    bool found = false;
    if (K32EnumProcessModules(process, modules, sizeof modules, &bytes)) {
        for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 512; ++i) {
            wchar_t base[MAX_PATH] = {};
            if (K32GetModuleBaseNameW(process, modules[i], base, MAX_PATH) > 0 && _wcsicmp(base, name) == 0) found = true;
        }
    }
    CloseHandle(process);
    return found;
}

TEST_F(Viewer, GdiPresenterNeverLoadsDirect2DOrDirectWrite) {
    struct Case { std::vector<std::wstring> options; bool direct2d; } cases[] = {
        {{L"--render", L"gdi", L"--info"}, false},
        {{L"--render", L"software", L"--info"}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> args = c.options;
        args.push_back(fixture(L"landscape.jpg"));
        bool looked = false;
        bool d2d = false;
        bool dwrite = false;
        const ProgramRun run = run_program(vesk_exe_path(), args, time_limit_ms, [&](DWORD pid) {
            const HWND w = find_viewer(pid);
            if (w == nullptr || window_title(w).find(L"landscape.jpg") == std::wstring::npos) return true;
            Sleep(300);  // the panel's frame is drawn too
            d2d = process_has_module(pid, L"d2d1.dll");
            dwrite = process_has_module(pid, L"dwrite.dll");
            looked = true;
            PostMessageW(w, WM_CLOSE, 0, 0);
            return false;
        });
        // A program that ends before its window shows the picture has loaded nothing: that proves nothing.
        ASSERT_TRUE(run.started);
        EXPECT_TRUE(looked) << lx::core::to_utf8(c.options[1]);
        EXPECT_EQ(run.exit_code, 0u) << lx::core::to_utf8(c.options[1]);
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(d2d, c.direct2d) << lx::core::to_utf8(c.options[1]);
        EXPECT_EQ(dwrite, c.direct2d) << lx::core::to_utf8(c.options[1]);
    }
}

TEST_F(Viewer, TimingReportShowsTheFirstDecodeOverlappingTheWindow) {
    const std::string before = file_bytes(settings_file());
    const ProgramRun run = run_program(vesk_exe_path(), {L"--timing", L"--exit-after-first-frame", fixture(L"landscape.jpg")},
                                       time_limit_ms);
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 0u);
    const std::string& r = run.output;
    // Left to the program, it draws with GDI under Wine and with Direct2D's software target elsewhere.
    const bool wine = lx::win::running_under_wine();
    EXPECT_TRUE(r.starts_with(wine ? "측정 조건: 표시 GDI, " : "측정 조건: 표시 CPU, ")) << r;
    for (const char* row : {"\n  loader ", "\n  com ", "\n  window ", wine ? "\n  gdi " : "\n  d2d ", "\n  present "}) {
        EXPECT_NE(r.find(row), std::string::npos) << row << "\n" << r;
    }
    // The first picture's decode began before the window was made: its row overlaps an earlier one.
    const std::size_t open = r.find("\n  open ");
    ASSERT_NE(open, std::string::npos) << r;
    const std::string open_row = r.substr(open + 1, r.find('\n', open + 1) - open - 1);
    EXPECT_NE(open_row.find("← 앞 구간과 겹쳐 돌았다"), std::string::npos) << open_row;
    EXPECT_LT(open, r.find("\n  present ")) << r;
    // The remembered window was the size predicted, so the early decode was kept.
    EXPECT_NE(r.find("첫 파일: 창보다 먼저 열었다. 미리 셈한 표시 영역 "), std::string::npos) << r;
    EXPECT_NE(r.find(" 이 실제와 같아 푼 것을 그대로 썼다\n"), std::string::npos) << r;
    EXPECT_NE(r.find("첫 장을 푸는 사슬 (ms)"), std::string::npos) << r;
    EXPECT_EQ(file_bytes(settings_file()), before) << "a measurement run keeps the settings";
}

TEST_F(Viewer, ExitAfterFirstFrameEndsWhateverThePath) {
    const std::string before = file_bytes(settings_file());
    for (const wchar_t* name : {L"landscape.jpg", L"broken.jpg", L"missing.jpg", L"empty"}) {
        const ProgramRun run = run_program(vesk_exe_path(), {L"--exit-after-first-frame", fixture(name)}, time_limit_ms);
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.timed_out) << lx::core::to_utf8(name);
        EXPECT_EQ(run.exit_code, 0u) << lx::core::to_utf8(name);
        EXPECT_EQ(run.output, "") << lx::core::to_utf8(name);
    }
    EXPECT_EQ(file_bytes(settings_file()), before);
}

TEST_F(Viewer, PlacementIsRememberedAndUsedAtTheNextStart) {
    const ProgramRun moved = run_viewer({fixture(L"landscape.jpg")}, L"landscape.jpg", [](HWND w) {
        SetWindowPos(w, nullptr, 100, 120, 700, 520, SWP_NOZORDER | SWP_NOACTIVATE);
        PostMessageW(w, WM_CLOSE, 0, 0);
        return true;
    });
    ASSERT_TRUE(moved.started);
    EXPECT_FALSE(moved.timed_out);
    EXPECT_EQ(moved.exit_code, 0u);
    const lx::app::Settings s = remembered();
    EXPECT_EQ(s.x, 100);
    EXPECT_EQ(s.y, 120);
    EXPECT_EQ(s.width, 700);
    EXPECT_EQ(s.height, 520);
    EXPECT_FALSE(s.maximized);

    RECT seen{};
    const ProgramRun again = run_viewer({fixture(L"landscape.jpg")}, L"landscape.jpg", [&](HWND w) {
        GetWindowRect(w, &seen);
        PostMessageW(w, WM_CLOSE, 0, 0);
        return true;
    });
    EXPECT_FALSE(again.timed_out);
    EXPECT_EQ(seen.left, 100);
    EXPECT_EQ(seen.top, 120);
    EXPECT_EQ(seen.right - seen.left, 700);
    EXPECT_EQ(seen.bottom - seen.top, 520);

    // Without the settings, or in a measurement run, moving the window changes nothing on disk.
    const std::string before = file_bytes(settings_file());
    for (const wchar_t* option : {L"--no-settings", L"--timing", L"--frame-stats"}) {
        const ProgramRun run = run_viewer({option, fixture(L"landscape.jpg")}, L"landscape.jpg", [](HWND w) {
            SetWindowPos(w, nullptr, 30, 40, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
            PostMessageW(w, WM_CLOSE, 0, 0);
            return true;
        });
        EXPECT_FALSE(run.timed_out) << lx::core::to_utf8(option);
        EXPECT_EQ(file_bytes(settings_file()), before) << lx::core::to_utf8(option);
    }
}

}  // namespace
}  // namespace lx::test
