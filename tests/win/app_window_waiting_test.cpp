// The window never waits on its pictures: a first picture whose own preview stands in arrives with
// the worker's note; a held key over large pictures skips them instead of queueing decodes (over
// camera files their own previews follow it, and the worker waits for the key's release); a picture
// the worker is still decoding arrives with the worker's note while the window stays free; and a
// message box holds back the slideshow and the worker's notes instead of letting them into a show
// half-way through.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "lx/core/input/key_commands.h"
#include "lx/core/text/utf8.h"
#include "src/win/window/app_window.h"
#include "tests/win/run_program.h"
#include "tests/win/temp_files.h"
#include "tests/win/window_test_support.h"

namespace lx::win {
namespace {

using lx::test::pump_until;
using lx::test::windows_path;

std::wstring picture(int index) {
    wchar_t text[16];
    swprintf(text, 16, L"L%02d.jpg", index + 1);
    return text;
}

struct LargePictures : testing::Test {
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override {
        if (app) app->destroy();
        CoUninitialize();
    }
    void open(std::int32_t prefetch) {
        WindowOptions options = lx::test::options_at({40, 40, 700, 500});
        options.cache_mb = 256;
        options.prefetch = prefetch;
        app = std::make_unique<AppWindow>(options);
        ASSERT_TRUE(app->create_window(GetModuleHandleW(nullptr)));
        app->open_path(windows_path(VESK_LARGE_PICTURES, L""));
        app->show(SW_SHOWNORMAL);
        ASSERT_TRUE(lx::test::wait_for_picture(*app));
        ASSERT_EQ(app->file_list().size(), 12);
        ASSERT_TRUE(app->entry().path.ends_with(picture(0)));
    }
    bool showing(int index) const { return app->entry().path.ends_with(picture(index)) && !app->entry().failed; }
    std::unique_ptr<AppWindow> app;
};

TEST_F(LargePictures, FiftyHeldKeyDownsSkipToThePictureFiftyOn) {
    ASSERT_NO_FATAL_FAILURE(open(2));
    const std::uint64_t reads_before = app->cache_counters().reads;
    for (int i = 0; i < 50; ++i) PostMessageW(app->hwnd(), WM_KEYDOWN, VK_RIGHT, 0);
    // Fifty places on from the first of twelve, wrapping: the third.
    ASSERT_TRUE(pump_until([&] { return showing(2); })) << lx::core::to_utf8(app->entry().path);
    EXPECT_EQ(app->file_list().current(), 2);
    const std::uint64_t decodes = app->cache_counters().reads - reads_before;
    EXPECT_LT(decodes, 8u) << "decodes started for fifty key-downs";
    EXPECT_LT(app->transitions().records().size(), 5u) << "pictures passed over are not shown";

    // The window still answers: the next key moves on and its picture arrives.
    SendMessageW(app->hwnd(), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(app->file_list().current(), 3);
    EXPECT_TRUE(pump_until([&] { return showing(3); })) << lx::core::to_utf8(app->entry().path);
}

TEST_F(LargePictures, MissReturnsAtOnceAndThePictureArrivesWithTheWorkersNote) {
    ASSERT_NO_FATAL_FAILURE(open(0));  // nothing is decoded ahead, so the next picture is a miss
    SendMessageW(app->hwnd(), WM_KEYDOWN, VK_RIGHT, 0);
    // The key was handled while the worker decodes: the list moved on, the screen still shows the
    // first picture.
    EXPECT_EQ(app->file_list().current(), 1);
    EXPECT_TRUE(showing(0)) << lx::core::to_utf8(app->entry().path);
    // Meanwhile the title and the panel say at once which picture is coming.
    SendMessageW(app->hwnd(), WM_KEYDOWN, 'I', 0);
    EXPECT_EQ(app->title(), L"2/12 — L02.jpg — 불러오는 중 — 뵹 Vesk");
    ASSERT_GE(app->panel_lines().size(), 2u);
    EXPECT_EQ(app->panel_lines()[0], L"L02.jpg");
    EXPECT_EQ(app->panel_lines()[1], L"2 / 12 · 불러오는 중");
    // Only the worker's notes are delivered, so it is one of them that shows the picture.
    EXPECT_TRUE(pump_until([&] { return showing(1); }, 30000, message_image_ready, message_image_ready))
        << lx::core::to_utf8(app->entry().path);
    ASSERT_FALSE(app->transitions().records().empty());
    EXPECT_EQ(app->transitions().records().back().name, "L02.jpg");
    EXPECT_FALSE(app->transitions().records().back().hit);
}

TEST(FirstPicture, WithItsOwnPreviewUpTheWindowStaysFreeUntilTheWorkersNoteShowsThePicture) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        AppWindow app(lx::test::options_at({40, 40, 700, 500}));
        ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
        // A 24-megapixel camera file: the worker takes about a second, its preview milliseconds.
        app.open_path(lx::test::viewer_fixture(L"camera/a-preview.jpg"));
        EXPECT_TRUE(app.entry().stand_in()) << "the window waited for the picture";
        EXPECT_TRUE(app.title().find(L" — 미리 보기") != std::wstring::npos) << lx::core::to_utf8(app.title());
        // Only the worker's notes are delivered, so it is one of them that shows the picture.
        EXPECT_TRUE(pump_until([&] { return app.entry().shows_picture() && !app.entry().stand_in(); }, 30000,
                               message_image_ready, message_image_ready));
        EXPECT_TRUE(app.title().find(L"미리 보기") == std::wstring::npos) << lx::core::to_utf8(app.title());
        EXPECT_TRUE(app.transitions().records().empty()) << "the first picture is no flip";
        app.destroy();
    }
    CoUninitialize();
}

TEST(HeldKey, OverCameraFilesTheirPreviewsFollowTheKeyAndOnlyThePictureWhereItIsLetGoIsDecoded) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    // Copies of a 24-megapixel camera file with its own large preview: each decode takes the worker
    // about a second, each preview a few milliseconds. The last one is decoded as the picture behind
    // the first; the key is held over the three after the first.
    const std::wstring folder = lx::test::fresh_folder(L"vesk-held-camera");
    const std::wstring camera = lx::test::viewer_fixture(L"camera/a-preview.jpg");
    const auto name = [](int i) { return L"h" + std::to_wstring(i) + L".jpg"; };
    for (int i = 1; i <= 6; ++i) ASSERT_TRUE(CopyFileW(camera.c_str(), (folder + L"\\" + name(i)).c_str(), FALSE));
    {
        WindowOptions options = lx::test::options_at({40, 40, 700, 500});
        options.prefetch = 0;  // the worker decodes only the picture a flip waits for
        AppWindow app(options);
        ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
        app.open_path(folder + L"\\" + name(1));
        app.show(SW_SHOWNORMAL);
        const auto decoded_on_screen = [&] { return app.entry().shows_picture() && !app.entry().stand_in(); };
        ASSERT_TRUE(pump_until([&] { return app.file_list().size() == 6 && decoded_on_screen(); }, 30000));
        // The worker is done with what the start planned (the picture behind the first, the first
        // again for a window that grew): no decode began in the last 0.7 s and none runs.
        std::uint64_t reads = app.cache_counters().reads;
        for (int i = 0; i < 40; ++i) {
            pump_until([] { return false; }, 700);
            const std::uint64_t now = app.cache_counters().reads;
            if (now == reads && !app.cache_decoding()) break;
            reads = now;
        }
        constexpr LPARAM repeat = 0x40000000;  // the key was already down
        for (int i = 2; i <= 4; ++i) {
            SendMessageW(app.hwnd(), WM_KEYDOWN, VK_RIGHT, repeat);
            EXPECT_TRUE(app.entry().path.ends_with(name(i))) << lx::core::to_utf8(app.entry().path);
            EXPECT_TRUE(app.entry().stand_in()) << "the preview of " << i << " follows the key";
        }
        pump_until([] { return false; }, 500);  // whatever the worker would still say
        EXPECT_EQ(app.cache_counters().reads, reads) << "decodes started while the key repeats";
        EXPECT_TRUE(app.entry().stand_in()) << "the window decoded the picture under the held key itself";

        SendMessageW(app.hwnd(), WM_KEYUP, VK_RIGHT, 0xC0000001);
        EXPECT_TRUE(pump_until(decoded_on_screen, 30000)) << "the picture where the key was let go";
        EXPECT_TRUE(app.entry().path.ends_with(name(4))) << lx::core::to_utf8(app.entry().path);
        ASSERT_FALSE(app.transitions().records().empty());
        EXPECT_EQ(app.transitions().records().back().name, "h4.jpg");
        app.destroy();
    }
    CoUninitialize();
}

// Watches this process's message boxes from another thread: while one is up it reads the viewer's
// title for a while and posts the viewer a worker's note, then closes the box. Every box it sees is
// closed, and it gives up after the time limit, so a test never hangs on one.
class BoxWatcher {
public:
    explicit BoxWatcher(HWND viewer) : viewer_(viewer), thread_([this] { run(); }) {}
    ~BoxWatcher() { stop(); }
    void stop() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
    }
    int closed() const { return closed_; }
    int most_at_once() const { return most_at_once_; }
    // The titles read while each box was up.
    std::vector<std::set<std::wstring>> titles() const {
        std::lock_guard lock(mutex_);
        return titles_;
    }

private:
    static std::vector<HWND> boxes() { return lx::test::process_windows(GetCurrentProcessId(), L"#32770", true); }
    void note_count(std::size_t n) {
        if (static_cast<int>(n) > most_at_once_) most_at_once_ = static_cast<int>(n);
    }
    std::wstring viewer_title() const {
        wchar_t text[512] = {};
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(viewer_, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 1000, &ignored);
        return text;
    }
    void close_all(const std::vector<HWND>& up) {
        for (HWND box : up) PostMessageW(box, WM_COMMAND, IDOK, 0);
        for (int i = 0; i < 200 && IsWindow(up.front()); ++i) Sleep(5);
    }
    void run() {
        const ULONGLONG end = GetTickCount64() + 20000;
        while ((!stopping_ || !boxes().empty()) && GetTickCount64() < end && most_at_once_ < 2) {
            const std::vector<HWND> up = boxes();
            if (up.empty()) {
                Sleep(5);
                continue;
            }
            note_count(up.size());
            std::set<std::wstring> seen;
            for (int i = 0; i < 20 && !stopping_; ++i) {  // 20 slideshow ticks and more
                seen.insert(viewer_title());
                if (i == 5) PostMessageW(viewer_, message_image_ready, 0, 0);
                Sleep(30);
                note_count(boxes().size());
            }
            {
                std::lock_guard lock(mutex_);
                titles_.push_back(seen);
            }
            close_all(up);
            ++closed_;
        }
        if (boxes().empty()) return;
        // Boxes piling up, or still coming after the time limit: the viewer is closed, which ends
        // its slideshow and the box loops, so the test fails instead of hanging.
        PostMessageW(viewer_, WM_CLOSE, 0, 0);
        for (int i = 0; i < 100; ++i) {
            if (const std::vector<HWND> up = boxes(); !up.empty()) close_all(up);
            Sleep(20);
        }
    }

    HWND viewer_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> closed_{0};
    std::atomic<int> most_at_once_{0};
    mutable std::mutex mutex_;
    std::vector<std::set<std::wstring>> titles_;
    std::thread thread_;
};

TEST(MessageBoxes, HoldTheSlideshowAndTheWorkersNotesBack) {
    // Boxes come from opening a file (flipping onto a broken one only marks the title) and from
    // the About item; here both arrive while a fast slideshow runs through a folder.
    const struct {
        const char* what;
        const wchar_t* broken;  // opened while the slideshow runs; otherwise the About box
    } cases[] = {
        {"load error during the slideshow", L"boxes/b2.png"},
        {"About box during the slideshow", nullptr},
    };
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    for (const auto& c : cases) {
        WindowOptions options = lx::test::options_at({40, 40, 700, 500});
        options.slideshow_ms = 30;  // the slideshow starts at once and ticks fast
        AppWindow app(options);
        ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
        app.show(SW_SHOWNORMAL);
        BoxWatcher watcher(app.hwnd());
        app.open_path(windows_path(VESK_VIEWER_FIXTURES, L"twenty"));
        ASSERT_TRUE(lx::test::wait_for_picture(app));
        pump_until([] { return false; }, 300);  // the slideshow is under way
        if (c.broken != nullptr) {
            app.open_path(windows_path(VESK_VIEWER_FIXTURES, c.broken));  // returns once the box is closed
        } else {
            PostMessageW(app.hwnd(), WM_SYSCOMMAND, about_command, 0);
        }
        const bool closed = pump_until([&] { return watcher.closed() >= 1; });
        // Once the box is closed the slideshow goes on.
        const std::wstring after_box = app.title();
        const bool went_on = pump_until([&] { return app.title() != after_box; }, 10000);
        // Around the folder again: flipping onto the broken file marks the title and puts up no box.
        pump_until([] { return false; }, 600);
        app.execute(lx::core::command_toggle_slideshow);
        watcher.stop();
        app.destroy();

        EXPECT_TRUE(closed) << c.what;
        EXPECT_TRUE(went_on) << c.what;
        EXPECT_EQ(watcher.most_at_once(), 1) << c.what;
        EXPECT_EQ(watcher.titles().size(), 1u) << c.what << ": one box in all";
        for (const auto& titles : watcher.titles()) {
            EXPECT_EQ(titles.size(), 1u) << c.what << ": the title changed while a box was up";
        }
    }
    CoUninitialize();
}

}  // namespace
}  // namespace lx::win
