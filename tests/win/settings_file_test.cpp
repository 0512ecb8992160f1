/*
 * Exercises the settings file on a real disk: where it lies, that values survive a write and a
 * read, and what happens when the file is missing, empty, too large or cannot be replaced. Tests
 * that need a file make a TempFolder first and work on the one path it hands out. Contents are
 * compared as raw bytes where the file itself matters, and through read_settings_file where the
 * values do.
 */
#include "src/app/settings_file_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/win/temp_files.h"

namespace lx::app {
namespace {

// A fresh folder under the temporary folder, removed with its files at the end of the test.
class TempFolder {
public:
    TempFolder() {
        // The process id keeps test programs running at the same time apart. Tests within one
        // process get the same name, so each relies on the folder before it having been removed.
        path_ = lx::test::temp_path(L"vesk_설정_" + std::to_wstring(GetCurrentProcessId()));
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~TempFolder() {
        // The file goes first, because RemoveDirectoryW removes only an empty folder.
        DeleteFileW(file().c_str());
        RemoveDirectoryW(path_.c_str());
    }
    std::wstring file() const { return path_ + L"\\vesk.ini"; }

private:
    std::wstring path_;
};

std::string read_bytes(const std::wstring& path) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    // A file that cannot be opened reads the same as an empty one, so callers compare with text
    // that is not empty.
    if (f == INVALID_HANDLE_VALUE) return {};
    std::string bytes(GetFileSize(f, nullptr), '\0');
    DWORD got = 0;
    ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(f);
    bytes.resize(got);
    return bytes;
}

TEST(SettingsFile, PathIsBesideTheExecutable) {
    wchar_t exe[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    ASSERT_GT(length, 0u);
    std::wstring expected(exe, length);
    // Keeps everything up to and including the last separator: C:\\t\\a.exe becomes
    // C:\\t\\vesk.ini.
    expected = expected.substr(0, expected.find_last_of(L"\\/") + 1) + L"vesk.ini";
    EXPECT_EQ(settings_path(), expected);
}

TEST(SettingsFile, WriteThenReadRoundTrips) {
    TempFolder folder;
    Settings s;
    // A negative position is valid, as on a monitor to the left of the primary one, so the sign
    // must survive the text form.
    s.x = -1200;
    s.y = 40;
    s.width = 1024;
    s.height = 768;
    s.maximized = true;
    s.info = true;
    s.downscale_quality = false;
    s.color = 2;
    s.precision = 1;
    ASSERT_TRUE(write_settings_file(folder.file(), s));
    EXPECT_EQ(read_bytes(folder.file()), format_settings(s));

    const Settings back = read_settings_file(folder.file());
    EXPECT_EQ(back.x, -1200);
    EXPECT_EQ(back.y, 40);
    EXPECT_EQ(back.width, 1024);
    EXPECT_EQ(back.height, 768);
    EXPECT_TRUE(back.maximized);
    // Neither fullscreen nor zoom_nearest was set above, so these two show that untouched values
    // come back as their defaults.
    EXPECT_FALSE(back.fullscreen);
    EXPECT_TRUE(back.info);
    EXPECT_FALSE(back.downscale_quality);
    EXPECT_TRUE(back.zoom_nearest);
    EXPECT_EQ(back.color, 2);
    EXPECT_EQ(back.precision, 1);

    // Written whole: what a user added by hand is gone after the next write.
    ASSERT_TRUE(lx::test::write_file(folder.file(), "# mine\nwindow.x=5\nextra=1\n"));
    ASSERT_TRUE(write_settings_file(folder.file(), Settings{}));
    EXPECT_EQ(read_bytes(folder.file()), format_settings(Settings{}));
}

TEST(SettingsFile, MissingEmptyAndOversizedFilesGiveTheBuiltInValues) {
    TempFolder folder;
    EXPECT_EQ(read_settings_file(folder.file()).x, 0);  // no file yet
    // An empty path counts as having no file: reading gives the defaults and writing reports
    // failure.
    EXPECT_EQ(read_settings_file(L"").x, 0);
    EXPECT_FALSE(write_settings_file(L"", Settings{}));

    ASSERT_TRUE(lx::test::write_file(folder.file(), ""));
    EXPECT_EQ(read_settings_file(folder.file()).color, 1);

    // The largest file still read: 64 KiB with the key at its start.
    std::string text = "window.x=77\nimage.color=off\n";
    // Padded with spaces to exactly 65536 bytes, so the size changes while the keys stay readable.
    text.resize(65536, ' ');
    ASSERT_TRUE(lx::test::write_file(folder.file(), text));
    EXPECT_EQ(read_settings_file(folder.file()).x, 77);

    // One byte more and the file is ignored as a whole.
    text.push_back(' ');
    ASSERT_TRUE(lx::test::write_file(folder.file(), text));
    // At 65537 bytes even the key at the very start has no effect: x is 0 again, not 77.
    const Settings ignored = read_settings_file(folder.file());
    EXPECT_EQ(ignored.x, 0);
    EXPECT_EQ(ignored.color, 1);
}

TEST(SettingsFile, WriteThatFailsHalfWayKeepsThePreviousFile) {
    TempFolder folder;
    const std::string before = "# mine\nwindow.x=5\nimage.color=always\n";
    ASSERT_TRUE(lx::test::write_file(folder.file(), before));
    // Stands in for a disk that fails midway: half of the bytes really reach the file before
    // failure is reported, so a writer working directly on the target would have damaged it.
    const SettingsWriter half_then_fail = [](HANDLE file, std::string_view bytes) {
        write_whole(file, bytes.substr(0, bytes.size() / 2));
        return false;
    };
    Settings s;
    s.x = 900;
    EXPECT_FALSE(write_settings_file(folder.file(), s, half_then_fail));
    EXPECT_EQ(read_bytes(folder.file()), before);
    // The new text goes to a neighbour with .new added to its name, and a failed write must not
    // leave that behind.
    EXPECT_EQ(GetFileAttributesW((folder.file() + L".new").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the temporary file is removed";

    // A file held open by another program without sharing cannot be replaced: it stays too.
    const HANDLE held = CreateFileW(folder.file().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The default writer is used here, so the failure comes from replacing the held file and not
    // from writing the bytes.
    EXPECT_FALSE(write_settings_file(folder.file(), s));
    CloseHandle(held);
    // Read only after the handle is closed, since it shares nothing and would block this read as
    // well.
    EXPECT_EQ(read_bytes(folder.file()), before);
    EXPECT_EQ(GetFileAttributesW((folder.file() + L".new").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(SettingsFile, WriteIntoAMissingFolderFails) {
    TempFolder folder;
    // The parent folder in this path does not exist, and the write must fail instead of creating
    // it.
    EXPECT_FALSE(write_settings_file(folder.file() + L"\\missing\\vesk.ini", Settings{}));
}

}  // namespace
}  // namespace lx::app
