// Ctrl+C in the real window, read back as a program that pastes reads it: the page on screen, the
// orientation on screen (the file's own and the user's turns), and the picture as it was copied
// even when the viewer's own Delete takes the file right after, or another program saves over it.
// And a picture too large for the clipboard leaves the file alone there.

#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lx/core/input/key_commands.h"
#include "lx/core/text/utf8.h"
#include "src/win/files/folder_scan.h"
#include "src/win/files/picture_clipboard.h"
#include "src/win/window/app_window.h"
#include "tests/win/run_program.h"
#include "tests/win/temp_files.h"
#include "tests/win/wic_test_support.h"
#include "tests/win/window_test_support.h"

namespace lx::win {
namespace {

using lx::core::PixelSize;
using lx::test::pump_until;

// What a program that pastes finds on the clipboard.
struct Pasted {
    bool opened = false;
    std::wstring file;     // the file list's one name
    bool picture = false;  // a 32-bit bottom-up bitmap was there and read whole
    PixelSize size;
    std::vector<std::uint32_t> pixels;  // upright, top row first; B, G, R, A in each word's bytes

    std::uint32_t rgb_at(std::int32_t x, std::int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) + static_cast<std::size_t>(x)] &
               0xFFFFFFu;
    }
};

// Reads the clipboard as another program would; the picture promised by this thread's window is
// rendered when asked for. The clipboard is tried for up to five seconds while another holds it.
Pasted paste() {
    Pasted p;
    for (int i = 0; i < 50 && !(p.opened = OpenClipboard(nullptr)); ++i) Sleep(100);
    if (!p.opened) return p;
    if (HANDLE drop = GetClipboardData(CF_HDROP); drop != nullptr) {
        std::wstring name(32768, L'\0');
        name.resize(DragQueryFileW(static_cast<HDROP>(drop), 0, name.data(), 32768));
        p.file = name;
    }
    if (HANDLE dib = GetClipboardData(CF_DIB); dib != nullptr) {
        const SIZE_T bytes = GlobalSize(dib);
        if (const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib)); header != nullptr) {
            const std::uint64_t w = header->biWidth > 0 ? static_cast<std::uint64_t>(header->biWidth) : 0;
            const std::uint64_t h = header->biHeight > 0 ? static_cast<std::uint64_t>(header->biHeight) : 0;
            if (header->biSize == 40 && header->biBitCount == 32 && header->biCompression == BI_RGB && w > 0 &&
                h > 0 && bytes >= 40 + w * h * 4) {
                p.picture = true;
                p.size = {static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
                const auto* rows = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const BYTE*>(header) + 40);
                p.pixels.reserve(static_cast<std::size_t>(w * h));
                for (std::uint64_t y = h; y-- > 0;) p.pixels.insert(p.pixels.end(), rows + y * w, rows + (y + 1) * w);
            }
            GlobalUnlock(dib);
        }
    }
    CloseClipboard();
    return p;
}

bool alike(std::uint32_t a, std::uint32_t b, int tolerance = 40) {
    for (const int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

// The fixtures' four quadrants (0xRRGGBB) as the pasted picture should show them.
constexpr std::uint32_t red = 0xDC1E1E;
constexpr std::uint32_t green = 0x1EC828;
constexpr std::uint32_t blue = 0x1E28DC;
constexpr std::uint32_t yellow = 0xE6DC28;
struct Quadrants {
    std::uint32_t top_left, top_right, bottom_left, bottom_right;
};

::testing::AssertionResult pasted_picture(const Pasted& p, PixelSize size, const Quadrants& q) {
    if (!p.picture) return ::testing::AssertionFailure() << "no picture on the clipboard";
    if (p.size != size)
        return ::testing::AssertionFailure() << "a picture of " << p.size.width << "x" << p.size.height << ", not "
                                             << size.width << "x" << size.height;
    const std::int32_t l = size.width / 4, r = size.width * 3 / 4, t = size.height / 4, b = size.height * 3 / 4;
    const struct {
        const char* where;
        std::uint32_t seen, want;
    } corners[] = {{"top left", p.rgb_at(l, t), q.top_left},
                   {"top right", p.rgb_at(r, t), q.top_right},
                   {"bottom left", p.rgb_at(l, b), q.bottom_left},
                   {"bottom right", p.rgb_at(r, b), q.bottom_right}};
    for (const auto& c : corners) {
        if (!alike(c.seen, c.want))
            return ::testing::AssertionFailure() << c.where << " is " << std::hex << c.seen << ", not " << c.want;
    }
    return ::testing::AssertionSuccess();
}

// Closes every box this process shows and keeps its text, so that a test never waits on one.
class BoxWatch {
public:
    BoxWatch() : thread_([this] { run(); }) {}
    ~BoxWatch() {
        stop_ = true;
        thread_.join();
    }
    std::vector<std::string> texts() const {
        const std::lock_guard lock(mutex_);
        return texts_;
    }

private:
    void run() {
        while (!stop_) {
            for (const HWND box : lx::test::process_windows(GetCurrentProcessId(), L"#32770", true)) {
                {
                    const std::lock_guard lock(mutex_);
                    texts_.push_back(lx::core::to_utf8(lx::test::message_box_text(box)));
                }
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                for (int i = 0; i < 100 && IsWindowVisible(box); ++i) Sleep(10);
            }
            Sleep(10);
        }
    }
    mutable std::mutex mutex_;
    std::vector<std::string> texts_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

bool same_file(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

struct CopyInWindow : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override {
        if (app) app->destroy();
        CoUninitialize();
    }
    void open_in_window(const std::wstring& path) {
        WindowOptions options = lx::test::options_at({40, 40, 600, 450});
        options.confirm_delete = false;
        app.emplace(options);
        ASSERT_TRUE(app->create_window(GetModuleHandleW(nullptr)));
        app->show(SW_SHOWNORMAL);
        app->open_path(path);
        ASSERT_TRUE(lx::test::wait_for_picture(*app));
        ASSERT_FALSE(app->entry().failed);
    }
    // Carries out the command and lets the window answer what it posted itself.
    void command(std::int32_t id) {
        ASSERT_TRUE(app->execute(id));
        pump_until([] { return false; }, 50);
    }
    // Dispatches everything but the copy's render note until that note waits in the queue: the
    // render has ended.
    bool render_ended() {
        return pump_until(
            [&] {
                MSG m;
                return PeekMessageW(&m, app->hwnd(), message_clipboard_rendered, message_clipboard_rendered,
                                    PM_NOREMOVE) != FALSE;
            },
            30000, 0, message_clipboard_rendered - 1);
    }
    std::optional<AppWindow> app;
};

TEST_F(CopyInWindow, CtrlCCopiesThePageOnScreen) {
    const std::wstring path = lx::win::testing::fixture_path(L"pages3.tif");  // red 40, green 50, blue 60 wide
    open_in_window(path);
    command(lx::core::command_copy);
    Pasted first = paste();
    EXPECT_TRUE(same_file(first.file, path)) << lx::core::to_utf8(first.file);
    EXPECT_TRUE(pasted_picture(first, {40, 30}, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}));

    command(lx::core::command_next_page);
    ASSERT_TRUE(pump_until([&] { return app->entry().page == 1 && app->picture_decoded_size().width == 50; }));
    command(lx::core::command_copy);
    Pasted second = paste();
    EXPECT_TRUE(same_file(second.file, path));
    EXPECT_TRUE(pasted_picture(second, {50, 30}, {0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00})) << "the second page";
}

TEST_F(CopyInWindow, CtrlCCopiesTheFilesOrientationWithTheUsersTurns) {
    const Quadrants upright{red, green, blue, yellow};
    const Quadrants clockwise{blue, red, yellow, green};
    const Quadrants half{yellow, blue, green, red};
    struct Case {
        const wchar_t* file;
        std::int32_t turn;  // a command, or 0
        PixelSize size;
        Quadrants quadrants;
    } cases[] = {
        {L"landscape.jpg", 0, {640, 400}, upright},
        {L"landscape.jpg", lx::core::command_rotate_clockwise, {400, 640}, clockwise},
        // Orientation 6: read by the program's own EXIF reader (Wine's JPEG codec reads none) ...
        {L"turned.jpg", 0, {240, 400}, clockwise},
        {L"turned.jpg", lx::core::command_rotate_counter_clockwise, {400, 240}, upright},
        // ... and by the TIFF codec's metadata.
        {L"turned.tif", lx::core::command_rotate_clockwise, {400, 240}, half},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(lx::core::to_utf8(c.file));
        open_in_window(lx::test::viewer_fixture(c.file));
        if (c.turn != 0) command(c.turn);
        command(lx::core::command_copy);
        EXPECT_TRUE(pasted_picture(paste(), c.size, c.quadrants)) << "turn " << c.turn;
        app->destroy();
        app.reset();
    }
}

TEST_F(CopyInWindow, TheViewersOwnDeleteRightAfterCtrlCLeavesTheCopiedPicture) {
    const std::wstring folder = lx::test::fresh_folder(L"vesk_copy_delete");
    const std::wstring a = folder + L"\\a.jpg";
    // 24 megapixels: the copy's render still reads the file when Delete comes.
    ASSERT_TRUE(CopyFileW(lx::test::viewer_fixture(L"camera\\c-plain.jpg").c_str(), a.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(lx::test::viewer_fixture(L"landscape.jpg").c_str(), (folder + L"\\b.jpg").c_str(), FALSE));
    open_in_window(a);
    BoxWatch boxes;
    command(lx::core::command_rotate_clockwise);
    ASSERT_TRUE(app->execute(lx::core::command_copy));
    ASSERT_TRUE(app->execute(lx::core::command_delete));
    ASSERT_TRUE(pump_until([&] { return GetFileAttributesW(a.c_str()) == INVALID_FILE_ATTRIBUTES && app->entry().path.ends_with(L"b.jpg"); }))
        << "the file stayed";
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts().front();

    const Pasted p = paste();
    EXPECT_TRUE(same_file(p.file, a));
    ASSERT_TRUE(p.picture) << "nothing to paste";
    EXPECT_EQ(p.size, (PixelSize{4000, 6000})) << "turned as on screen";
    // The flat blue-grey middle of the noise.
    EXPECT_TRUE(alike(p.rgb_at(2000, 3000), 0x405080, 8)) << std::hex << p.rgb_at(2000, 3000);
}

TEST_F(CopyInWindow, AFileSavedOverAfterCtrlCNeverPastesItsNewPixelsWithTheOldTurn) {
    const std::wstring folder = lx::test::fresh_folder(L"vesk_copy_saved_over");
    const std::wstring a = folder + L"\\a.jpg";
    // The new pixels are another picture with another orientation (400 x 240, orientation 6).
    const std::wstring other = lx::test::viewer_fixture(L"turned.jpg");
    const auto save_over = [&] {
        // Another program's save; refused while the viewer still reads the file.
        return pump_until([&] { return CopyFileW(other.c_str(), a.c_str(), FALSE) != FALSE; }, 10000);
    };
    const Quadrants copied{blue, red, yellow, green};  // landscape.jpg turned clockwise

    for (const bool render_first : {true, false}) {
        SCOPED_TRACE(render_first ? "saved over after the render" : "saved over at once");
        ASSERT_TRUE(CopyFileW(lx::test::viewer_fixture(L"landscape.jpg").c_str(), a.c_str(), FALSE));
        open_in_window(a);
        BoxWatch boxes;
        command(lx::core::command_rotate_clockwise);
        ASSERT_TRUE(app->execute(lx::core::command_copy));
        if (render_first) {
            ASSERT_TRUE(render_ended());
        }
        ASSERT_TRUE(save_over());
        pump_until([] { return false; }, 100);
        const Pasted p = paste();
        EXPECT_TRUE(same_file(p.file, a));
        if (render_first) {
            EXPECT_TRUE(pasted_picture(p, {400, 640}, copied));
        } else if (p.picture) {
            // Rendered before the save (which then waited), or nothing at all: never the new file.
            EXPECT_TRUE(pasted_picture(p, {400, 640}, copied));
        }
        EXPECT_TRUE(boxes.texts().empty()) << boxes.texts().front();
        app->destroy();
        app.reset();
    }
}

// The clipboard's own window, as the viewer's window hands it the clipboard's messages.
PictureClipboard* owner_clipboard = nullptr;
constexpr UINT ended_message = WM_APP + 40;
std::optional<CopyRefused> refused;
bool ended_seen = false;

LRESULT CALLBACK owner_proc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    if (owner_clipboard == nullptr) return DefWindowProcW(w, message, wparam, lparam);
    switch (message) {
        case WM_RENDERFORMAT: owner_clipboard->render(static_cast<UINT>(wparam)); return 0;
        case WM_DESTROYCLIPBOARD: owner_clipboard->released(); return 0;
        case ended_message:
            refused = owner_clipboard->render_ended(w);
            ended_seen = true;
            return 0;
        default: return DefWindowProcW(w, message, wparam, lparam);
    }
}

TEST(PictureClipboard, APictureTooLargeForTheClipboardLeavesTheFileThereAlone) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    WNDCLASSW wc{};
    wc.lpfnWndProc = owner_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VeskClipboardTestOwner";
    RegisterClassW(&wc);
    const HWND owner = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(owner, nullptr);
    const std::wstring path = lx::test::viewer_fixture(L"landscape.jpg");
    struct Case {
        std::uint64_t limit;
        bool fits;
    } cases[] = {{40 + 640 * 400 * 4 - 1, false}, {40 + 640 * 400 * 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        {
            PictureClipboard clipboard(c.limit);
            owner_clipboard = &clipboard;
            refused.reset();
            ended_seen = false;
            const CopiedPicture picture{.path = path, .page = 0, .quarter_turns = 1, .sensor = false, .stamp = file_stamp(path)};
            ASSERT_TRUE(clipboard.copy_picture(owner, picture, ended_message));
            ASSERT_TRUE(pump_until([] { return ended_seen; }));
            const Pasted p = paste();
            EXPECT_TRUE(same_file(p.file, path));
            EXPECT_EQ(p.picture, c.fits);
            if (c.fits) {
                EXPECT_FALSE(refused.has_value());
            } else {
                ASSERT_TRUE(refused.has_value());
                EXPECT_EQ(refused->why, lx::core::CopyRefusal::too_large);
                EXPECT_EQ(refused->shown, (PixelSize{400, 640}));
                EXPECT_EQ(refused->path, path);
                EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB)) << "the promise stays";
                EXPECT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
            }
        }
        owner_clipboard = nullptr;
    }
    DestroyWindow(owner);
    CoUninitialize();
}

}  // namespace
}  // namespace lx::win
