// The folder follower on its own, against a real folder: what another hand does to the files comes
// as the right changes, a file being written comes once it is whole, a burst comes in a few takes,
// a folder that goes and comes back is told, and a drive's removal closes the handle. Then the
// list following its folder in a real window: files copied in, removed or renamed come into the
// list or leave it in natural order, the title's count and position follow, the picture on screen
// stays (even when its own file goes), a quiet folder sends the window nothing, and a query to
// remove the folder's drive is granted with the folder's handle closed.

#include <windows.h>
#include <dbt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "src/win/files/folder_follower.h"
#include "src/win/measure/system_facts.h"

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

using lx::core::FolderChange;
using lx::core::FolderChangeKind;
using lx::core::FolderNews;
using lx::test::fresh_folder;
using lx::test::pump_until;

constexpr UINT news_message = WM_APP + 40;

bool write_bytes(const std::wstring& path, std::size_t size, char fill = 'x') {
    const std::string bytes(size, fill);
    return lx::test::write_file(path, bytes.data(), bytes.size());
}

// A file's size as the file system has it now.
std::uint64_t size_of(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// A device notification about `handle`, as the system sends it when its drive is to be removed.
DEV_BROADCAST_HANDLE about_handle(HANDLE handle) {
    DEV_BROADCAST_HANDLE about{};
    about.dbch_size = sizeof(about);
    about.dbch_devicetype = DBT_DEVTYP_HANDLE;
    about.dbch_handle = handle;
    return about;
}

// A follower posting to a window of the test's own, and every take of its news.
struct Follower : testing::Test {
    void SetUp() override {
        window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        follower.stop();
        DestroyWindow(window);
    }
    void start(const std::wstring& at) {
        folder = at;
        ASSERT_TRUE(follower.start(folder, window, news_message));
        ASSERT_TRUE(follower.following());
    }
    std::wstring path(const std::wstring& name) const { return folder + L"\\" + name; }

    // Takes the news at each of the follower's posts until `done` holds over all takes so far.
    bool wait_for(const std::function<bool()>& done, DWORD limit_ms = 8000) {
        const ULONGLONG end = GetTickCount64() + limit_ms;
        while (!done()) {
            if (GetTickCount64() > end) return false;
            MSG msg;
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                Sleep(2);
            } else if (msg.hwnd == window && msg.message == news_message) {
                takes.push_back(follower.take_news());
            } else {
                DispatchMessageW(&msg);
            }
        }
        return true;
    }
    bool has_change(FolderChangeKind kind, const std::wstring& name) const {
        return find_change(kind, name) != nullptr;
    }
    const FolderChange* find_change(FolderChangeKind kind, const std::wstring& name) const {
        const FolderChange* found = nullptr;
        for (const FolderNews& news : takes) {
            for (const FolderChange& c : news.changes) {
                if (c.kind == kind && c.name == name) found = &c;
            }
        }
        return found;
    }
    int count(FolderChangeKind kind, const std::wstring& name) const {
        int n = 0;
        for (const FolderNews& news : takes) {
            n += static_cast<int>(std::count_if(news.changes.begin(), news.changes.end(),
                                                [&](const FolderChange& c) { return c.kind == kind && c.name == name; }));
        }
        return n;
    }
    const FolderNews* last_listing() const {
        for (auto it = takes.rbegin(); it != takes.rend(); ++it) {
            if (it->listing) return &*it;
        }
        return nullptr;
    }
    // Every take, for a failure's message.
    std::string dump() const {
        std::string text;
        for (const FolderNews& news : takes) {
            text += news.unreadable ? "[unreadable]" : "[take]";
            if (news.listing) text += " listing of " + std::to_string(news.listing->size());
            for (const FolderChange& c : news.changes) {
                static const char* const kinds[] = {"added", "removed", "renamed", "changed"};
                text += std::string(" ") + kinds[static_cast<int>(c.kind)] + " " + lx::core::to_utf8(c.name);
                if (!c.new_name.empty()) text += " -> " + lx::core::to_utf8(c.new_name);
                text += " (" + std::to_string(c.stamp.size) + ")";
            }
            text += "\n";
        }
        return text;
    }
    bool told_unreadable() const {
        return std::any_of(takes.begin(), takes.end(), [](const FolderNews& n) { return n.unreadable; });
    }

    HWND window = nullptr;
    FolderFollower follower;
    std::wstring folder;
    std::vector<FolderNews> takes;
};

TEST_F(Follower, TellsWhatAnotherHandDoesToTheFiles) {
    const std::wstring at = fresh_folder(L"vesk_follower");
    ASSERT_TRUE(write_bytes(at + L"\\b10.png", 10));
    ASSERT_TRUE(write_bytes(at + L"\\b9.jpg", 9));
    ASSERT_TRUE(write_bytes(at + L"\\notes.txt", 5));
    start(at);
    EXPECT_TRUE(takes.empty());  // armed, but nothing listed until asked
    follower.request_listing();
    ASSERT_TRUE(wait_for([&] { return last_listing() != nullptr; }));
    const std::vector<lx::core::ListedFile>& listed = *last_listing()->listing;
    ASSERT_EQ(listed.size(), 2u);  // pictures only, in natural order, with their stamps
    EXPECT_EQ(listed[0].name, L"b9.jpg");
    EXPECT_EQ(listed[0].stamp.size, 9u);
    EXPECT_EQ(listed[1].name, L"b10.png");
    EXPECT_EQ(listed[1].stamp.size, 10u);

    ASSERT_TRUE(write_bytes(path(L"new.png"), 20));
    ASSERT_TRUE(wait_for([&] { return has_change(FolderChangeKind::added, L"new.png"); }));
    EXPECT_EQ(find_change(FolderChangeKind::added, L"new.png")->stamp.size, 20u);

    ASSERT_TRUE(DeleteFileW(path(L"b9.jpg").c_str()));
    ASSERT_TRUE(wait_for([&] { return has_change(FolderChangeKind::removed, L"b9.jpg"); }));

    ASSERT_TRUE(MoveFileW(path(L"new.png").c_str(), path(L"renamed.png").c_str()));
    ASSERT_TRUE(wait_for([&] { return has_change(FolderChangeKind::renamed, L"new.png"); })) << dump();
    EXPECT_EQ(find_change(FolderChangeKind::renamed, L"new.png")->new_name, L"renamed.png");
    EXPECT_EQ(find_change(FolderChangeKind::renamed, L"new.png")->stamp.size, 20u);

    // Written over in place: told once its contents have settled, with the new stamp.
    ASSERT_TRUE(write_bytes(path(L"renamed.png"), 33, 'y'));
    ASSERT_TRUE(wait_for([&] { return has_change(FolderChangeKind::changed, L"renamed.png"); }));
    EXPECT_EQ(find_change(FolderChangeKind::changed, L"renamed.png")->stamp.size, 33u);

    // Saved over through a temporary file renamed into place. Windows reports the replaced file's
    // removal, which makes it the name written over; Wine does not, which makes it an addition of a
    // name already listed. Either way the new stamp arrives.
    ASSERT_TRUE(write_bytes(path(L"save.tmp"), 44, 'z'));
    ASSERT_TRUE(MoveFileExW(path(L"save.tmp").c_str(), path(L"b10.png").c_str(), MOVEFILE_REPLACE_EXISTING));
    ASSERT_TRUE(wait_for([&] {
        const FolderChange* c = find_change(FolderChangeKind::changed, L"b10.png");
        if (c == nullptr) c = find_change(FolderChangeKind::added, L"b10.png");
        return c != nullptr && c->stamp.size == 44u;
    }));
    EXPECT_FALSE(has_change(FolderChangeKind::removed, L"b10.png"));

    // Files the format table does not list never come.
    for (const FolderNews& news : takes) {
        for (const FolderChange& c : news.changes) {
            EXPECT_NE(c.name, L"notes.txt");
            EXPECT_NE(c.name, L"save.tmp");
        }
    }
}

TEST_F(Follower, AFileWrittenForAWhileComesOnceWhole) {
    const std::wstring at = fresh_folder(L"vesk_follower_grow");
    start(at);
    // A camera writing one picture in steps for a second and a half.
    const HANDLE file = CreateFileW((at + L"\\grow.jpg").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const std::string step(4096, 'g');
    for (int i = 0; i < 30; ++i) {
        DWORD written = 0;
        WriteFile(file, step.data(), static_cast<DWORD>(step.size()), &written, nullptr);
        FlushFileBuffers(file);
        wait_for([] { return false; }, 50);
    }
    CloseHandle(file);
    const std::uint64_t whole = size_of(at + L"\\grow.jpg");
    ASSERT_EQ(whole, 30u * 4096u);
    ASSERT_TRUE(wait_for([&] {
        const FolderChange* c = find_change(FolderChangeKind::changed, L"grow.jpg");
        return c != nullptr && c->stamp.size == whole;
    }));
    EXPECT_EQ(count(FolderChangeKind::added, L"grow.jpg"), 1);  // counted at once
    EXPECT_EQ(count(FolderChangeKind::changed, L"grow.jpg"), 1) << dump();  // and told once, when whole
}

TEST_F(Follower, ABurstComesInAFewTakes) {
    const std::wstring at = fresh_folder(L"vesk_follower_burst");
    start(at);
    constexpr int files = 200;
    for (int i = 0; i < files; ++i) ASSERT_TRUE(write_bytes(at + L"\\shot" + std::to_wstring(i) + L".jpg", 64));
    const auto added = [&] {
        int n = 0;
        for (const FolderNews& news : takes) {
            n += static_cast<int>(std::count_if(news.changes.begin(), news.changes.end(),
                                                [](const FolderChange& c) { return c.kind == FolderChangeKind::added; }));
            if (news.listing) n += static_cast<int>(news.listing->size());  // after an overflow
        }
        return n;
    };
    ASSERT_TRUE(wait_for([&] { return added() >= files; }));
    EXPECT_EQ(added(), files);
    EXPECT_LT(takes.size(), 40u) << "a burst is gathered before it is posted";
}

TEST_F(Follower, AFolderThatGoesAndComesBackIsTold) {
    const std::wstring at = fresh_folder(L"vesk_follower_gone");
    ASSERT_TRUE(write_bytes(at + L"\\a.png", 8));
    start(at);
    ASSERT_TRUE(DeleteFileW((at + L"\\a.png").c_str()));
    ASSERT_TRUE(RemoveDirectoryW(at.c_str()));
    // Windows ends the watch of a folder that is removed with an error. Wine leaves the removal
    // pending while the follower's handle is open and ends nothing: the read is cancelled from
    // here as the system would end it.
    if (lx::win::running_under_wine()) {
        wait_for([] { return false; }, 200);
        ASSERT_TRUE(CancelIoEx(follower.watched_handle(), nullptr));
    }
    ASSERT_TRUE(wait_for([&] { return told_unreadable(); })) << dump();
    EXPECT_EQ(follower.watched_handle(), nullptr);

    ASSERT_TRUE(CreateDirectoryW(at.c_str(), nullptr));
    ASSERT_TRUE(write_bytes(at + L"\\back.png", 12));
    ASSERT_TRUE(wait_for([&] { return last_listing() != nullptr; }));
    EXPECT_FALSE(takes.back().unreadable);
    ASSERT_EQ(last_listing()->listing->size(), 1u);
    EXPECT_EQ(last_listing()->listing->front().name, L"back.png");
    // Followed again: a change after its return comes as a change.
    ASSERT_TRUE(write_bytes(at + L"\\more.png", 12));
    EXPECT_TRUE(wait_for([&] { return has_change(FolderChangeKind::added, L"more.png"); }));
}

// The system sends this only for a removable drive, which Wine does not have: the notification is
// made here as the system makes it, naming the follower's handle.
TEST_F(Follower, ARemovalOfTheDriveClosesTheHandleAtOnce) {
    const std::wstring at = fresh_folder(L"vesk_follower_drive");
    start(at);
    const HANDLE held = follower.watched_handle();
    ASSERT_NE(held, nullptr);
    DEV_BROADCAST_HANDLE other = about_handle(reinterpret_cast<HANDLE>(0x4242));
    EXPECT_FALSE(follower.device_change(DBT_DEVICEQUERYREMOVE, reinterpret_cast<LPARAM>(&other)));
    EXPECT_EQ(follower.watched_handle(), held);

    DEV_BROADCAST_HANDLE about = about_handle(held);
    ASSERT_TRUE(follower.device_change(DBT_DEVICEQUERYREMOVE, reinterpret_cast<LPARAM>(&about)));
    EXPECT_EQ(follower.watched_handle(), nullptr);  // closed before the answer
    // Refused after all: followed again, with a fresh listing.
    ASSERT_TRUE(write_bytes(at + L"\\while.png", 5));
    ASSERT_TRUE(follower.device_change(DBT_DEVICEQUERYREMOVEFAILED, reinterpret_cast<LPARAM>(&about)));
    ASSERT_TRUE(wait_for([&] { return last_listing() != nullptr; }));
    EXPECT_EQ(last_listing()->listing->size(), 1u);
    ASSERT_NE(follower.watched_handle(), nullptr);

    // Removed: unreadable until the folder is there again (here it never went).
    takes.clear();
    DEV_BROADCAST_HANDLE again = about_handle(follower.watched_handle());
    ASSERT_TRUE(follower.device_change(DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(&again)));
    ASSERT_TRUE(wait_for([&] { return told_unreadable() && last_listing() != nullptr; })) << dump();
    EXPECT_NE(follower.watched_handle(), nullptr);
}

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

    // The picture on screen stays when its own file goes, marked as deleted; it leaves the list at once.
    ASSERT_TRUE(pump_until([&] { return DeleteFileW((folder + L"\\img2.png").c_str()) != 0; }, 5000));
    ASSERT_TRUE(picture(L"img4.png"));
    EXPECT_TRUE(title_becomes(L"삭제됨 (3장 남음): img2.png — 160×120"));
    EXPECT_TRUE(pump_until([&] { return app.file_list().size() == 3; }, 5000));
    EXPECT_EQ(app.file_list().names(), (std::vector<std::wstring>{L"img3.png", L"img4.png", L"img10.png"}));
    EXPECT_TRUE(app.entry().path.ends_with(L"img2.png"));
    EXPECT_FALSE(app.entry().failed);
    EXPECT_TRUE(app.picture_decoded_size().valid());

    // Quiet now: the window is sent nothing while the folder does not change.
    pump_until([] { return false; }, 300);
    lx::core::IdleRecord record;
    pump_messages_for(1.0, &record);
    EXPECT_EQ(record.messages, 0);
    EXPECT_EQ(record.wakeups, 0);

    // The next flip goes on from where the deleted picture stood: the one that followed it.
    app.execute(lx::core::command_next);
    EXPECT_TRUE(title_becomes(L"1/3 — img3.png — 160×120"));
}

TEST_F(FolderFollow, AQueryToRemoveTheDriveIsGrantedWithTheFolderLetGo) {
    const std::wstring folder = fresh_folder(L"vesk_follow_drive");
    const auto picture = [&](const wchar_t* name) {
        return lx::test::write_png(folder + L"\\" + name, 160, 120, [](int, int) { return 0x1EC828u; });
    };
    ASSERT_TRUE(picture(L"a.png"));
    ASSERT_TRUE(picture(L"b.png"));
    app.open_path(folder);
    ASSERT_TRUE(lx::test::wait_for_picture(app));
    ASSERT_TRUE(title_becomes(L"1/2 — a.png"));
    const HANDLE held = app.folder_follower().watched_handle();
    ASSERT_NE(held, nullptr);

    DEV_BROADCAST_HANDLE about = about_handle(held);
    EXPECT_EQ(SendMessageW(app.hwnd(), WM_DEVICECHANGE, DBT_DEVICEQUERYREMOVE, reinterpret_cast<LPARAM>(&about)), TRUE);
    EXPECT_EQ(app.folder_follower().watched_handle(), nullptr);
    EXPECT_TRUE(app.entry().path.ends_with(L"a.png"));  // the picture stays on screen

    // The removal did not happen: files are followed again.
    SendMessageW(app.hwnd(), WM_DEVICECHANGE, DBT_DEVICEQUERYREMOVEFAILED, reinterpret_cast<LPARAM>(&about));
    EXPECT_TRUE(pump_until([&] { return app.folder_follower().watched_handle() != nullptr; }, 5000));
    ASSERT_TRUE(picture(L"c.png"));
    EXPECT_TRUE(title_becomes(L"1/3 — a.png"));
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
