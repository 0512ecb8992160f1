/*
 * Checks write_all against real temporary files: a long report and an empty one must succeed and
 * read back byte for byte, and a handle without write access must give false.
 */
#include "src/win/measure/report_output.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/win/temp_files.h"

namespace lx::win {
namespace {

using lx::test::temp_path;

// A file that can't be opened reads as empty, the same as an empty file.
std::string read_whole(const std::wstring& path) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return {};
    std::string bytes(GetFileSize(f, nullptr), '\0');
    DWORD got = 0;
    ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(f);
    bytes.resize(got);
    return bytes;
}

TEST(WriteAll, LargeReportsArriveWholeInPieces) {
    const std::wstring path = temp_path(L"vesk_write_all.txt");
    std::string report;
    // Numbered lines make a lost, repeated or swapped piece show up in the comparison.
    for (int i = 0; report.size() < 200000; ++i) report += "줄 " + std::to_string(i) + "\n";
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(write_all(f, report));
    EXPECT_TRUE(write_all(f, ""));
    // Opened with share mode 0, so read_whole could not open the file before this close.
    CloseHandle(f);
    EXPECT_EQ(read_whole(path), report);
    DeleteFileW(path.c_str());
}

TEST(WriteAll, FailedWriteIsReported) {
    const std::wstring path = temp_path(L"vesk_write_all_ro.txt");
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    CloseHandle(f);
    // Reopened for reading only: the handle is valid, but the system refuses writes through it.
    f = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_FALSE(write_all(f, "x"));
    CloseHandle(f);
    DeleteFileW(path.c_str());
}

}  // namespace
}  // namespace lx::win
