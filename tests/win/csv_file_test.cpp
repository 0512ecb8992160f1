/*
 * Checks how rows are appended to a CSV file by writing a starting state, calling append_csv and
 * comparing the whole file byte for byte. The starting states are a missing file, a header or row
 * without its line end, a different header and a file locked by another handle. They share one
 * path, so each step depends on what the one before it wrote or deleted.
 */
#include "src/win/measure/csv_file.h"

#include <gtest/gtest.h>

#include "temp_files.h"

namespace lx::win {
namespace {

using lx::test::temp_path;
using lx::test::write_file;

// A failed read is recorded as a test failure but does not stop the test.
std::string contents(const std::wstring& path) {
    std::string text;
    EXPECT_TRUE(read_file_text(path, text));
    return text;
}

TEST(CsvFile, AppendsTheHeaderOnlyToAnEmptyFileEndsACutLineAndRefusesAnotherHeader) {
    const std::wstring path = temp_path(L"vesk_csv_file_test.csv");
    DeleteFileW(path.c_str());
    EXPECT_EQ(append_csv(path, "h,total", "a,1\r\n"), CsvWrite::written);  // created
    EXPECT_EQ(append_csv(path, "h,total", "b,2\r\n"), CsvWrite::written);
    EXPECT_EQ(contents(path), "h,total\r\na,1\r\nb,2\r\n");

    ASSERT_TRUE(write_file(path, std::string_view("h,total")));  // the header alone, no line end
    EXPECT_EQ(append_csv(path, "h,total", "c,3\r\n"), CsvWrite::written);
    EXPECT_EQ(contents(path), "h,total\r\nc,3\r\n");

    ASSERT_TRUE(write_file(path, std::string_view("h,total\r\nc,3")));  // a last row cut before its line end
    EXPECT_EQ(append_csv(path, "h,total", "d,4\r\n"), CsvWrite::written);
    EXPECT_EQ(contents(path), "h,total\r\nc,3\r\nd,4\r\n");

    // A refusal must leave the file exactly as it was, so that rows of two layouts never mix.
    ASSERT_TRUE(write_file(path, std::string_view("h,other,total\r\nx,1,2\r\n")));
    EXPECT_EQ(append_csv(path, "h,total", "d,4\r\n"), CsvWrite::refused);
    EXPECT_EQ(contents(path), "h,other,total\r\nx,1,2\r\n");
    DeleteFileW(path.c_str());

    // Held by another program that shares nothing: not written, and said to have failed.
    ASSERT_TRUE(write_file(path, std::string_view("h,total\r\n")));
    const HANDLE held = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(append_csv(path, "h,total", "e,5\r\n"), CsvWrite::failed);
    CloseHandle(held);
    EXPECT_EQ(contents(path), "h,total\r\n");
    DeleteFileW(path.c_str());

    std::string text = "left over";
    EXPECT_FALSE(read_file_text(path, text));
    // A missing file is created, as the first append shows, but a missing folder is not.
    EXPECT_EQ(append_csv(temp_path(L"no such folder\\x.csv"), "h,total", "a\r\n"), CsvWrite::failed);
}

}  // namespace
}  // namespace lx::win
