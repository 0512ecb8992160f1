// Files written anew and renamed under the picture on screen, in a real window following its real
// folder: a picture written over comes up in its new form, one that could not be read while half
// written comes up once it is whole, and one renamed keeps its picture under the new name without
// a second decode. A folder that goes is said so, with the picture still up, and followed again
// when it comes back.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "lx/core/text/utf8.h"
#include "src/win/measure/system_facts.h"
#include "src/win/window/app_window.h"
#include "tests/win/picture_writer.h"
#include "tests/win/temp_files.h"
#include "tests/win/window_test_support.h"

namespace lx::win {
namespace {

using lx::test::pump_until;

struct FolderNewsWindow : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
        app.show(SW_SHOWNORMAL);
        folder = lx::test::fresh_folder(L"vesk_folder_news");
    }
    void TearDown() override {
        app.destroy();
        CoUninitialize();
    }
    bool picture(const std::wstring& name, int width, int height) {
        return lx::test::write_png(folder + L"\\" + name, width, height, [](int, int) { return 0x2864C8u; });
    }
    // Another program puts `from` (written aside) in place of `to`.
    bool replace(const std::wstring& from, const std::wstring& to) {
        return pump_until([&] { return CopyFileW((folder + L"\\" + from).c_str(), (folder + L"\\" + to).c_str(), FALSE) != 0; },
                          5000);
    }
    ::testing::AssertionResult title_becomes(const std::wstring& text) {
        if (pump_until([&] { return app.title().starts_with(text); }, 8000)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "title " << lx::core::to_utf8(app.title()) << ", wanted "
                                             << lx::core::to_utf8(text);
    }

    AppWindow app{lx::test::options_at({40, 40, 500, 400})};
    std::wstring folder;
};

TEST_F(FolderNewsWindow, APictureWrittenAnewComesUpInItsNewForm) {
    ASSERT_TRUE(picture(L"a.png", 160, 120));
    ASSERT_TRUE(picture(L"b.png", 160, 120));
    ASSERT_TRUE(picture(L"wide.tmp", 200, 100));
    app.open_path(folder + L"\\a.png");
    ASSERT_TRUE(lx::test::wait_for_picture(app));
    ASSERT_TRUE(title_becomes(L"1/2 — a.png — 160×120"));

    ASSERT_TRUE(replace(L"wide.tmp", L"a.png"));
    EXPECT_TRUE(title_becomes(L"1/2 — a.png — 200×100"));
    EXPECT_EQ(app.picture_decoded_size(), (lx::core::PixelSize{200, 100}));
}

TEST_F(FolderNewsWindow, APictureThatFailedHalfWrittenIsShownOnceWhole) {
    ASSERT_TRUE(picture(L"a.png", 160, 120));
    ASSERT_TRUE(lx::test::write_file(folder + L"\\b.png", std::string_view("\x89PNG\r\n\x1a\n half")));
    ASSERT_TRUE(picture(L"whole.tmp", 120, 90));
    app.open_path(folder + L"\\a.png");
    ASSERT_TRUE(lx::test::wait_for_picture(app));
    ASSERT_TRUE(title_becomes(L"1/2 — a.png"));
    app.execute(lx::core::command_next);
    ASSERT_TRUE(title_becomes(L"열 수 없음: 2/2 — b.png"));

    ASSERT_TRUE(replace(L"whole.tmp", L"b.png"));
    EXPECT_TRUE(title_becomes(L"2/2 — b.png — 120×90"));
    EXPECT_FALSE(app.entry().failed);
}

TEST_F(FolderNewsWindow, APictureRenamedKeepsItsPictureWithoutASecondDecode) {
    ASSERT_TRUE(picture(L"a.png", 160, 120));
    ASSERT_TRUE(picture(L"b.png", 160, 120));
    app.open_path(folder + L"\\a.png");
    ASSERT_TRUE(lx::test::wait_for_picture(app));
    ASSERT_TRUE(title_becomes(L"1/2 — a.png"));
    // Both pictures decoded, and the worker idle.
    ASSERT_TRUE(pump_until([&] { return app.cache_counters().stores >= 2 && !app.cache_decoding(); }, 8000));
    const std::uint64_t reads = app.cache_counters().reads;

    ASSERT_TRUE(pump_until([&] { return MoveFileW((folder + L"\\a.png").c_str(), (folder + L"\\c.png").c_str()) != 0; },
                           5000));
    EXPECT_TRUE(title_becomes(L"2/2 — c.png — 160×120"));
    pump_until([] { return false; }, 500);
    EXPECT_EQ(app.cache_counters().reads, reads) << "the renamed file's picture was decoded again";
    EXPECT_TRUE(app.entry().path.ends_with(L"c.png"));
}

TEST_F(FolderNewsWindow, AFolderThatGoesIsSaidSoAndFollowedAgainWhenItComesBack) {
    ASSERT_TRUE(picture(L"a.png", 160, 120));
    app.open_path(folder + L"\\a.png");
    ASSERT_TRUE(lx::test::wait_for_picture(app));
    ASSERT_TRUE(pump_until([&] { return app.file_list().size() == 1 && !app.cache_decoding(); }, 8000));

    ASSERT_TRUE(pump_until([&] { return DeleteFileW((folder + L"\\a.png").c_str()) != 0; }, 5000));
    ASSERT_TRUE(title_becomes(L"삭제됨: a.png — 160×120"));
    ASSERT_TRUE(RemoveDirectoryW(folder.c_str()));
    // Wine leaves the removal pending while the follower's handle is open and ends nothing: the
    // read is cancelled from here as Windows ends it.
    if (lx::win::running_under_wine()) {
        pump_until([] { return false; }, 200);
        ASSERT_TRUE(CancelIoEx(app.folder_follower().watched_handle(), nullptr));
    }
    EXPECT_TRUE(pump_until([&] { return app.title().find(L" — 폴더를 읽을 수 없음 — 뵹 Vesk") != std::wstring::npos; }, 8000))
        << lx::core::to_utf8(app.title());
    EXPECT_TRUE(app.title().starts_with(L"삭제됨: a.png — 160×120")) << "the picture stays";
    EXPECT_TRUE(app.picture_decoded_size().valid());

    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(picture(L"back.png", 120, 90));
    EXPECT_TRUE(pump_until([&] { return app.file_list().size() == 1 && app.title().find(L"폴더를") == std::wstring::npos; },
                           10000))
        << lx::core::to_utf8(app.title());
    app.execute(lx::core::command_next);
    EXPECT_TRUE(title_becomes(L"back.png — 120×90"));
}

}  // namespace
}  // namespace lx::win
