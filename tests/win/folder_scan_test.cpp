#include "src/win/files/folder_scan.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "lx/core/files/file_list.h"
#include "lx/core/files/listed_order.h"
#include "lx/core/files/path_helpers.h"
#include "lx/core/text/utf8.h"
#include "tests/win/allocation_failure.h"
#include "tests/win/window_test_support.h"

namespace lx::win {
namespace {

using Names = std::vector<std::wstring>;

// The folder made by scripts/make_listing_folder.sh, seen through Wine's Z: drive.
std::wstring listing_folder() {
    std::wstring path = L"Z:" + lx::core::from_utf8(VESK_LISTING_FOLDER);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

class FolderScan : public testing::Test {
protected:
    void SetUp() override {
        folder = listing_folder();
        ASSERT_TRUE(is_directory(folder)) << "run the listing_folder fixture first";
        mark(L"hidden.jpg", FILE_ATTRIBUTE_HIDDEN);
        mark(L"system.png", FILE_ATTRIBUTE_SYSTEM);
        mark(L"readonly.gif", FILE_ATTRIBUTE_READONLY);
    }
    void TearDown() override { mark(L"readonly.gif", FILE_ATTRIBUTE_NORMAL); }

    void mark(const wchar_t* name, DWORD attributes) {
        ASSERT_TRUE(SetFileAttributesW(lx::core::join_path(folder, name).c_str(), attributes)) << GetLastError();
    }

    std::wstring folder;
};

const Names visible_files{L"사진 1.jpg", L"사진 2.jpg", L"사진 10.jpg", L"Photo.jpg", L"photo.jpg",
                          L"PHOTO.JPG", L"notes.txt", L"noext", L"readonly.gif"};

TEST_F(FolderScan, ListsVisibleFilesOnly) {
    // Hidden (by attribute, and a dot name, which Wine reports hidden), system files and the
    // subfolder are left out; names that differ only in case are all there.
    EXPECT_EQ(sorted(list_directory(folder)), sorted(visible_files));
    EXPECT_EQ(sorted(list_directory(folder + L"\\")), sorted(visible_files));
}

TEST(FolderNames, ThatDoNotFitInMemoryGiveNoNames) {
    const std::wstring fifty = lx::test::viewer_fixture(L"fifty");
    ASSERT_EQ(list_directory(fifty).size(), 50u);
    // Fifty names need a list of 64 places, 2 KiB; the search pattern and each name fit.
    lx::test::FailAllocations no_room_for_the_list(1024);
    EXPECT_TRUE(list_directory(fifty).empty());
}

TEST_F(FolderScan, EmptyFolderMeansTheCurrentDirectory) {
    wchar_t previous[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, previous), 0u);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
    const Names names = list_directory(L"");
    SetCurrentDirectoryW(previous);
    EXPECT_EQ(sorted(names), sorted(visible_files));
}

TEST_F(FolderScan, UnreadableFoldersGiveNoNames) {
    EXPECT_TRUE(list_directory(folder + L"\\없는 폴더").empty());
    EXPECT_TRUE(list_directory(folder + L"\\notes.txt").empty());  // a file, not a folder
    EXPECT_TRUE(list_directory(folder + L"\\folder.jpg").empty()); // an empty folder
}

// The follower's listing: the same files, each with the size and write time the file system keeps,
// and a folder it cannot read told from an empty one.
TEST_F(FolderScan, ListedFilesCarryTheirStamps) {
    const std::optional<std::vector<lx::core::ListedFile>> files = list_files(folder);
    ASSERT_TRUE(files.has_value());
    Names names;
    for (const lx::core::ListedFile& file : *files) {
        names.push_back(file.name);
        WIN32_FILE_ATTRIBUTE_DATA data;
        ASSERT_TRUE(GetFileAttributesExW(lx::core::join_path(folder, file.name).c_str(), GetFileExInfoStandard, &data));
        const lx::core::FileStamp want{(std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                                       (std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                           data.ftLastWriteTime.dwLowDateTime};
        EXPECT_EQ(file.stamp, want) << lx::core::to_utf8(file.name);
        EXPECT_TRUE(file.stamp.known());
        EXPECT_EQ(read_stamp(folder, file.name), want);
    }
    EXPECT_EQ(sorted(names), sorted(visible_files));

    ASSERT_TRUE(list_files(folder + L"\\folder.jpg").has_value());
    EXPECT_TRUE(list_files(folder + L"\\folder.jpg")->empty());  // empty, but read
    EXPECT_FALSE(list_files(folder + L"\\없는 폴더").has_value());
    EXPECT_FALSE(list_files(folder + L"\\notes.txt").has_value());
    // What the listing leaves out has no stamp either.
    for (const wchar_t* left_out : {L"hidden.jpg", L"system.png", L"folder.jpg", L"missing.jpg"}) {
        EXPECT_FALSE(read_stamp(folder, left_out).has_value()) << lx::core::to_utf8(left_out);
    }
}

TEST(FolderFiles, ThatDoNotFitInMemoryAreNoListing) {
    const std::wstring fifty = lx::test::viewer_fixture(L"fifty");
    ASSERT_EQ(list_files(fifty)->size(), 50u);
    lx::test::FailAllocations no_room_for_the_list(1024);
    EXPECT_FALSE(list_files(fifty).has_value());
}

TEST_F(FolderScan, FileAndDirectoryTests) {
    EXPECT_TRUE(is_file(folder + L"\\사진 10.jpg"));
    EXPECT_FALSE(is_directory(folder + L"\\사진 10.jpg"));
    EXPECT_TRUE(is_file(folder + L"\\hidden.jpg"));
    EXPECT_TRUE(is_directory(folder + L"\\folder.jpg"));
    EXPECT_FALSE(is_file(folder + L"\\folder.jpg"));
    for (const std::wstring& neither : {std::wstring(), folder + L"\\missing.jpg"}) {
        EXPECT_FALSE(is_file(neither));
        EXPECT_FALSE(is_directory(neither));
    }
}

// A folder's files as the window hands them to the list (one that cannot be read has none).
std::vector<lx::core::ListedFile> files_of(const std::wstring& folder) {
    return list_files(folder).value_or(std::vector<lx::core::ListedFile>{});
}

TEST_F(FolderScan, OpenedFolderListsPicturesInNaturalOrder) {
    lx::core::FileList list;
    EXPECT_TRUE(lx::core::open_path(list, folder, is_directory(folder), {}, files_of));
    EXPECT_EQ(list.names(), (Names{L"PHOTO.JPG", L"Photo.jpg", L"photo.jpg", L"readonly.gif",
                                   L"사진 1.jpg", L"사진 2.jpg", L"사진 10.jpg"}));
    EXPECT_EQ(list.current(), 0);
    EXPECT_TRUE(is_file(list.path_at(6)));
}

TEST_F(FolderScan, OpenedHiddenFileStaysReachableAfterTheScan) {
    const std::wstring path = folder + L"\\hidden.jpg";
    lx::core::FileList list;
    EXPECT_FALSE(lx::core::open_path(list, path, is_directory(path), {}, files_of));
    EXPECT_EQ(list.path_at(list.current()), path);

    // The folder's listing leaves the hidden file out, selecting it puts it back.
    list.take_listing(lx::core::pictures_in_order(files_of(list.folder())), {});
    list.select_name(lx::core::file_name(path));
    EXPECT_EQ(list.size(), 8);
    EXPECT_EQ(list.path_at(list.current()), path);
    EXPECT_EQ(list.names()[static_cast<std::size_t>(list.current())], L"hidden.jpg");

    // Navigation drops names whose files are gone, here one that never existed.
    list.select_name(L"gone.jpg");
    list.move(-1);
    list.move(1);
    EXPECT_TRUE(list.skip_missing(1, [&](const std::wstring& name) {
        return is_file(lx::core::join_path(list.folder(), name));
    }));
    EXPECT_EQ(list.names()[static_cast<std::size_t>(list.current())], L"hidden.jpg");
}

}  // namespace
}  // namespace lx::win
