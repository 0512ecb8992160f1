// vesk.exe showing a 100-megapixel picture at 1:1, on both drawing roads: panned to its
// bottom-right corner, the screen holds that corner's 1-pixel pattern exactly, and so it does
// turned a quarter (both roads draw it from tiles over the picture reduced to the window); the
// process's peak memory stays well below what holding the whole picture on the window's side took.
// And a panorama wider than Direct2D's largest bitmap: at 1:1 its right end is the picture's own
// pixels on both roads, not the picture reduced to fit the device.

#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "lx/core/text/utf8.h"
#include "tests/win/run_program.h"
#include "tests/win/screen_pixels.h"

namespace lx::test {
namespace {

constexpr DWORD time_limit_ms = 120000;
constexpr int pattern_side = 256;  // the checkerboard at the fixtures' bottom-right corner

struct Fixture {
    const char* file;  // under the viewer fixtures
    int width;
    int height;
};
constexpr Fixture huge_corner{"/huge/corner.png", 10000, 10000};
constexpr Fixture panorama{"/panorama/wide.png", 20000, 300};

std::wstring fixture_path(const Fixture& f) {
    std::wstring path = L"Z:" + lx::core::from_utf8(VESK_VIEWER_FIXTURES) + lx::core::from_utf8(f.file);
    for (auto& c : path) if (c == L'/') c = L'\\';
    return path;
}

// The fixture's pixel at (x, y): in the corner's pattern red on the picture's last column and
// row, black and white by turns inside; blue-grey elsewhere.
Rgb corner_pixel(const Fixture& f, int x, int y) {
    if (x < f.width - pattern_side || y < f.height - pattern_side) return {0x40, 0x50, 0x80};
    if (x == f.width - 1 || y == f.height - 1) return {255, 0, 0};
    return (x + y) % 2 == 0 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
}

// Empty when the client's 300 x 300 at its bottom-right (or, turned a quarter clockwise, at its
// bottom-left, where the picture's bottom-right corner then lies) is the picture's, pixel for pixel.
// The 100-megapixel picture is square and fills the client area at 1:1 either way round; a
// picture lower than the window lies in its middle, so `y_end` is where its bottom row ends.
std::string differs_from_corner(const ScreenPixels& shot, bool turned, const Fixture& f = huge_corner) {
    std::ostringstream out;
    int wrong = 0;
    const int x0 = turned ? 0 : std::max(0, shot.width - 300);
    const int y_end = std::min(shot.height, (shot.height + f.height) / 2);
    for (int y = std::max(0, y_end - 300); y < y_end; ++y)
        for (int x = x0; x < std::min(shot.width, x0 + 300); ++x) {
            // The upright picture's pixel under (x, y), and where it lies in the file.
            const int ux = turned ? x : f.width - shot.width + x;
            const int uy = f.height - y_end + y;
            const Rgb want = turned ? corner_pixel(f, uy, f.height - 1 - ux) : corner_pixel(f, ux, uy);
            const Rgb got = shot.at(x, y);
            if (close_to(got, want, 0)) continue;
            if (wrong++ < 4)
                out << "(" << x << "," << y << ") " << got.r << "," << got.g << "," << got.b << " not " << want.r << ","
                    << want.g << "," << want.b << "; ";
        }
    if (wrong > 0) out << wrong << " pixels differ";
    return out.str();
}

std::wstring window_title(HWND w) {
    wchar_t text[512] = {};
    GetWindowTextW(w, text, 512);
    return text;
}

void press(HWND w, WPARAM key, int times = 1) {
    for (int i = 0; i < times; ++i) {
        PostMessageW(w, WM_KEYDOWN, key, 0);
        PostMessageW(w, WM_KEYUP, key, 0);
    }
}

// The process's peak working set in MB; 0 when it cannot be read.
double peak_mb(DWORD pid) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (process == nullptr) return 0;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    const bool read = GetProcessMemoryInfo(process, &counters, sizeof counters) != 0;
    CloseHandle(process);
    return read ? static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0) : 0;
}

TEST(TiledView, HundredMegapixelsAtOneToOneShowTheirCornerExactly) {
    for (const std::vector<std::wstring>& road :
         {std::vector<std::wstring>{}, std::vector<std::wstring>{L"--render", L"software"}}) {
        const std::string name = road.empty() ? "gdi" : "software";
        std::vector<std::wstring> args = road;
        args.insert(args.end(), {L"--no-settings", fixture_path(huge_corner)});
        int step = 0;
        std::string seen = "never at 1:1";
        std::string seen_turned = "never turned";
        double peak = 0;
        const ProgramRun run = run_program(vesk_exe_path(), args, time_limit_ms, [&](DWORD pid) {
            peak = std::max(peak, peak_mb(pid));
            const HWND w = find_process_window(pid, L"VeskWindow", true);
            if (w == nullptr) return true;
            const std::wstring title = window_title(w);
            if (title.find(L"corner.png") == std::wstring::npos || title.find(L"불러오는 중") != std::wstring::npos)
                return true;
            if (step == 0) {
                press(w, '1');
                ++step;
                return true;
            }
            if (step == 1) {
                // Pans clamp at the picture's edge: more than enough to reach its corner.
                press(w, VK_RIGHT, 80);
                press(w, VK_DOWN, 80);
                ++step;
                return true;
            }
            // The full detail arrives while the picture is up: asked again until it shows.
            if (step == 2) {
                seen = differs_from_corner(capture_client(w), false);
                if (!seen.empty()) return true;
                // Turned a quarter clockwise, the corner lies at the bottom-left: the tiles turn too.
                press(w, 'R');
                press(w, VK_LEFT, 80);
                press(w, VK_DOWN, 80);
                ++step;
                return true;
            }
            seen_turned = differs_from_corner(capture_client(w), true);
            if (!seen_turned.empty()) return true;
            PostMessageW(w, WM_CLOSE, 0, 0);
            return false;
        });
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.timed_out) << name;
        EXPECT_EQ(seen, "") << name;
        EXPECT_EQ(seen_turned, "") << name << ", turned";
        std::printf("%s: peak working set %.0f MB\n", name.c_str(), peak);
        // The whole picture held on the window's side as well as the codec's took 1.4 GB.
        if (peak > 0) {
            EXPECT_LT(peak, 900.0) << name;
        }
    }
}

TEST(TiledView, APanoramaWiderThanTheDeviceIsItsOwnPixelsAtOneToOne) {
    for (const std::vector<std::wstring>& road :
         {std::vector<std::wstring>{}, std::vector<std::wstring>{L"--render", L"software"}}) {
        const std::string name = road.empty() ? "gdi" : "software";
        std::vector<std::wstring> args = road;
        args.insert(args.end(), {L"--no-settings", fixture_path(panorama)});
        int step = 0;
        std::string seen = "never at 1:1";
        const ProgramRun run = run_program(vesk_exe_path(), args, time_limit_ms, [&](DWORD pid) {
            const HWND w = find_process_window(pid, L"VeskWindow", true);
            if (w == nullptr) return true;
            const std::wstring title = window_title(w);
            if (title.find(L"wide.png") == std::wstring::npos || title.find(L"불러오는 중") != std::wstring::npos)
                return true;
            if (step == 0) {
                press(w, '1');
                // Pans clamp at the picture's edge: more than enough to reach its right end.
                press(w, VK_RIGHT, 200);
                ++step;
                return true;
            }
            seen = differs_from_corner(capture_client(w), false, panorama);
            if (!seen.empty()) return true;
            PostMessageW(w, WM_CLOSE, 0, 0);
            return false;
        });
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.timed_out) << name;
        EXPECT_EQ(seen, "") << name;
    }
}

}  // namespace
}  // namespace lx::test
