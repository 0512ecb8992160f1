// The list following its folder in a real window: files copied in, removed or renamed by another
// hand come into the list or leave it in natural order, the title's count and position follow, the
// picture on screen stays (even when its own file goes), and a quiet folder sends the window nothing.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "lx/core/measure/idle_record.h"
#include "lx/core/text/utf8.h"
#include "src/win/window/app_window.h"
#include "src/win/measure/idle_watch.h"
#include "tests/win/picture_writer.h"
#include "tests/win/run_program.h"
#include "tests/win/temp_files.h"
#include "tests/win/window_test_support.h"

namespace lx::win {
namespace {

using lx::test::fresh_folder;
using lx::test::pump_until;

struct FolderFollow : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
        app.show(SW_SHOWNORMAL);
    }
    void TearDown() override {
        app.destroy();
        CoUninitialize();
    }
    // The title starts with `text` before long (the watch's note is dispatched meanwhile).
    ::testing::AssertionResult title_becomes(const std::wstring& text) {
        if (pump_until([&] { return app.title().starts_with(text); }, 5000)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "title " << lx::core::to_utf8(app.title()) << ", wanted "
                                             << lx::core::to_utf8(text);
    }
    AppWindow app{lx::test::options_at({40, 40, 500, 400})};
};

TEST_F(FolderFollow, FilesComeAndGoAroundThePictureOnScreen) {
    const std::wstring folder = fresh_folder(L"vesk_follow");
    const auto picture = [&](const wchar_t* name) {
        return lx::test::write_png(folder + L"\\" + name, 160, 120, [](int, int) { return 0x1EC828u; });
    };
    ASSERT_TRUE(picture(L"img2.png"));
    ASSERT_TRUE(picture(L"img10.png"));
    app.open_path(folder + L"\\img2.png");  // one entry, then the folder read after the first frame
    ASSERT_TRUE(lx::test::wait_for_picture(app));
    ASSERT_TRUE(title_becomes(L"1/2 — img2.png"));

    ASSERT_TRUE(CopyFileW((folder + L"\\img10.png").c_str(), (folder + L"\\img11.png").c_str(), FALSE));
    EXPECT_TRUE(title_becomes(L"1/3 — img2.png"));
    ASSERT_TRUE(picture(L"img1.png"));  // sorts before the picture on screen
    EXPECT_TRUE(title_becomes(L"2/4 — img2.png"));
    EXPECT_EQ(app.file_list().names(), (std::vector<std::wstring>{L"img1.png", L"img2.png", L"img10.png", L"img11.png"}));

    // The worker may be reading it ahead: it goes once the worker is done with it.
    ASSERT_TRUE(pump_until([&] { return DeleteFileW((folder + L"\\img1.png").c_str()) != 0; }, 5000));
    EXPECT_TRUE(title_becomes(L"1/3 — img2.png"));
    ASSERT_TRUE(pump_until(
        [&] { return MoveFileW((folder + L"\\img11.png").c_str(), (folder + L"\\img3.png").c_str()) != 0; }, 5000));
    ASSERT_TRUE(pump_until([&] { return app.file_list().names().size() == 3 && app.file_list().names()[1] == L"img3.png"; }, 5000));
    // Files that are not pictures change nothing.
    const HANDLE notes = CreateFileW((folder + L"\\notes.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(notes, INVALID_HANDLE_VALUE);
    CloseHandle(notes);

    // The picture on screen stays when its own file goes; the list keeps it until the user moves on.
    ASSERT_TRUE(pump_until([&] { return DeleteFileW((folder + L"\\img2.png").c_str()) != 0; }, 5000));
    ASSERT_TRUE(picture(L"img4.png"));
    EXPECT_TRUE(title_becomes(L"1/4 — img2.png"));
    EXPECT_TRUE(app.entry().path.ends_with(L"img2.png"));
    EXPECT_FALSE(app.entry().failed);
    EXPECT_TRUE(app.picture_decoded_size().valid());

    // Quiet now: the window is sent nothing while the folder does not change.
    pump_until([] { return false; }, 300);
    lx::core::IdleRecord record;
    pump_messages_for(1.0, &record);
    EXPECT_EQ(record.messages, 0);
    EXPECT_EQ(record.wakeups, 0);
}

TEST_F(FolderFollow, AFolderOpenedWithoutPicturesShowsTheFirstOneCopiedIn) {
    const std::wstring folder = fresh_folder(L"vesk_follow_empty");
    // The window says the folder has no pictures; a second thread closes that box.
    std::thread closer([] {
        for (int i = 0; i < 500; ++i) {
            if (const HWND box = lx::test::find_process_window(GetCurrentProcessId(), L"#32770", true); box != nullptr) {
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(10);
        }
    });
    app.open_path(folder);
    ASSERT_TRUE(lx::test::wait_for_picture(app));
    closer.join();
    EXPECT_TRUE(app.entry().path.empty());
    // Written under another name and renamed when whole, as a download is.
    ASSERT_TRUE(lx::test::write_png(folder + L"\\first.part", 160, 120, [](int, int) { return 0x1EC828u; }));
    ASSERT_TRUE(MoveFileW((folder + L"\\first.part").c_str(), (folder + L"\\first.png").c_str()));
    EXPECT_TRUE(title_becomes(L"first.png — 160×120"));
    EXPECT_TRUE(app.entry().path.ends_with(L"first.png"));
}

}  // namespace
}  // namespace lx::win
