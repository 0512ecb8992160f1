// The safe replace and the mark's write on real files under Wine: the new bytes take the old file's
// place with its attributes and creation time, a write that fails at the seam (a full disk) leaves
// the original whole and no temporary file, and a mark is written and read back through the file's
// own road (the JPEG itself, a RAW file's sidecar), telling the mark it had.
#include "src/win/files/file_mark.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lx/core/files/path_helpers.h"
#include "tests/core/fixture_bytes.h"
#include "tests/win/temp_files.h"
#include "tests/win/wic_test_support.h"

namespace lx::win {
namespace {

std::vector<std::uint8_t> read_all(const std::wstring& path) {
    std::vector<std::uint8_t> bytes;
    const HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return bytes;
    LARGE_INTEGER size{};
    GetFileSizeEx(f, &size);
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    if (!bytes.empty()) ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(f);
    return bytes;
}

int files_in(const std::wstring& folder) {
    int n = 0;
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) ++n;
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return n;
}

// The disk fills up halfway through the temporary file.
struct FullDisk final : TemporaryWrite {
    HRESULT write_and_flush(HANDLE file, std::span<const std::uint8_t> bytes) const override {
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size() / 2), &written, nullptr);
        return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    }
};

// The swap fails halfway as ReplaceFileW documents it may without a backup: the old file gone, the
// new one left under its temporary name.
struct SwapLosesTheOld final : TemporaryWrite {
    BOOL swap_in(const std::wstring& path, const std::wstring&) const override {
        DeleteFileW(path.c_str());
        SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
        return FALSE;
    }
};

TEST(SafeReplace, ASwapThatTookTheOldFileAwayStillLeavesThePictureUnderItsName) {
    const std::wstring folder = lx::test::fresh_folder(L"vesk_safe_swap");
    const std::wstring path = folder + L"\\사진.jpg";
    ASSERT_TRUE(lx::test::write_file(path, std::vector<std::uint8_t>(100, 1)));
    const std::vector<std::uint8_t> next(300, 2);
    EXPECT_EQ(replace_file_safely(path, next, SwapLosesTheOld{}), S_OK);
    EXPECT_EQ(read_all(path), next) << "the new bytes, never no file at all";
    EXPECT_EQ(files_in(folder), 1) << "no temporary file left";
}

TEST(SafeReplace, TheNewBytesTakeTheOldFilesPlaceWithItsAttributesAndCreationTime) {
    const std::wstring folder = lx::test::fresh_folder(L"vesk_safe_replace");
    const std::wstring path = folder + L"\\사진.jpg";
    ASSERT_TRUE(lx::test::write_file(path, std::vector<std::uint8_t>(100, 1)));
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_ARCHIVE));
    WIN32_FILE_ATTRIBUTE_DATA before{};
    ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &before));
    Sleep(20);
    const std::vector<std::uint8_t> next(300, 2);
    ASSERT_EQ(replace_file_safely(path, next), S_OK);
    EXPECT_EQ(read_all(path), next);
    WIN32_FILE_ATTRIBUTE_DATA after{};
    ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &after));
    // Windows's ReplaceFileW keeps the creation time; Wine's file systems keep none of their own
    // to carry over, so the new file's is its own there.
    if (!testing::running_on_wine()) EXPECT_EQ(CompareFileTime(&before.ftCreationTime, &after.ftCreationTime), 0);
    EXPECT_EQ(after.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY), 0u);
    EXPECT_EQ(files_in(folder), 1) << "no temporary file left";

    // A full disk and a read-only file: the original stays whole, nothing is left beside it.
    EXPECT_EQ(replace_file_safely(path, std::vector<std::uint8_t>(500, 3), FullDisk{}), HRESULT_FROM_WIN32(ERROR_DISK_FULL));
    EXPECT_EQ(read_all(path), next);
    EXPECT_EQ(files_in(folder), 1);
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(replace_file_safely(path, std::vector<std::uint8_t>(5, 4)), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    EXPECT_EQ(read_all(path), next);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // A file not there yet (a new sidecar) is made.
    EXPECT_EQ(replace_file_safely(folder + L"\\새.xmp", next), S_OK);
    EXPECT_EQ(read_all(folder + L"\\새.xmp"), next);
}

TEST(FileMark, AMarkIsWrittenByTheFilesRoadAndTellsTheMarkItHad) {
    const std::wstring folder = lx::test::fresh_folder(L"vesk_file_mark");
    const std::wstring jpeg = folder + L"\\a.jpg";
    const std::wstring raw = folder + L"\\IMG_1.CR2";
    const std::wstring png = folder + L"\\c.png";
    const lx::fixture::Bytes picture = lx::fixture::jpeg(64, 48);
    const lx::fixture::Bytes raw_bytes = lx::fixture::raw_style_file(false, 640, 480, 4000, 3000).bytes;
    ASSERT_TRUE(lx::test::write_file(jpeg, picture));
    ASSERT_TRUE(lx::test::write_file(raw, raw_bytes));
    ASSERT_TRUE(lx::test::write_file(png, std::vector<std::uint8_t>(16, 0)));

    EXPECT_FALSE(read_file_mark(jpeg).has_value());
    MarkWritten w = write_file_mark(jpeg, lx::core::PictureMark{4});
    ASSERT_TRUE(w.written);
    EXPECT_EQ(w.before, lx::core::PictureMark{0});
    EXPECT_EQ(read_file_mark(jpeg), lx::core::PictureMark{4});
    EXPECT_EQ(w.stamp.size, read_all(jpeg).size());
    w = write_file_mark(jpeg, lx::core::PictureMark{-1});
    EXPECT_EQ(w.before, lx::core::PictureMark{4}) << "what an undo writes back";

    w = write_file_mark(raw, lx::core::PictureMark{2});
    ASSERT_TRUE(w.written);
    EXPECT_TRUE(w.sidecar);
    EXPECT_EQ(read_all(raw), raw_bytes) << "the RAW file itself is never written";
    EXPECT_EQ(read_file_mark(raw), lx::core::PictureMark{2});
    EXPECT_EQ(read_all(folder + L"\\IMG_1.xmp").empty(), false);

    w = write_file_mark(png, lx::core::PictureMark{3});
    EXPECT_FALSE(w.written);
    EXPECT_EQ(w.failure, lx::core::MarkFailure::no_road);
    EXPECT_EQ(write_file_turn(png, 6).failure, lx::core::MarkFailure::no_road);
    ASSERT_TRUE(write_file_turn(jpeg, 6).written);
    EXPECT_EQ(read_file_mark(jpeg), lx::core::PictureMark{-1}) << "the turn keeps the mark";
}

}  // namespace
}  // namespace lx::win
