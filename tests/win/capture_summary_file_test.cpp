/*
 * Builds a small JPEG with an EXIF block on disk, reads its capture summary back by path and
 * checks the formatted fields. The test then opens the same file with no sharing, deletes it, and
 * asks again to see what a missing file gives. The order matters, since the last read relies on
 * the deletion.
 */
#include "src/win/files/capture_summary_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/core/fixture_bytes.h"
#include "tests/win/temp_files.h"

namespace lx::win {
namespace {

using lx::test::temp_path;
using lx::test::write_file;

TEST(CaptureSummaryFile, ReadsAFileByItsPathAndLetsItGo) {
    fixture::TiffWriter t;
    const std::uint32_t make = t.text("PENTAX");
    const std::uint32_t date = t.text("2022:12:24 18:00:00");
    const std::uint32_t exposure = t.rational(1, 60);
    // The texts and the rational go in first because a directory entry needs their place. The
    // counts 7 and 20 below include the ending NUL: "PENTAX" is 6 letters plus one.
    const std::uint32_t exif = t.ifd({{0x829A, fixture::kRational, 1, exposure}, {0x8827, fixture::kShort, 1, 3200}});
    t.first_ifd(t.ifd({{0x010F, fixture::kAscii, 7, make}, {0x0132, fixture::kAscii, 20, date},
                       {0x8769, fixture::kLong, 1, exif}}));
    const std::wstring path = temp_path(L"vesk_촬영_정보.jpg");
    ASSERT_TRUE(write_file(path, fixture::jpeg(64, 48, 0xC0, fixture::exif_segment(t.bytes()))));

    const lx::core::CaptureSummary s = read_capture_summary(path);
    EXPECT_EQ(s.valid, 1);
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.camera, L"PENTAX");
    EXPECT_EQ(s.taken, L"2022-12-24 18:00:00");
    EXPECT_EQ(s.exposure, L"1/60 s \u00B7 ISO 3200");
    // No handle is left open: the file can be opened with no sharing at all.
    const HANDLE exclusive = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(exclusive, INVALID_HANDLE_VALUE);
    if (exclusive != INVALID_HANDLE_VALUE) CloseHandle(exclusive);
    EXPECT_TRUE(DeleteFileW(path.c_str()));

    const lx::core::CaptureSummary missing = read_capture_summary(path);
    EXPECT_EQ(missing.valid, 0);
    EXPECT_EQ(missing.status, 0);
    EXPECT_TRUE(missing.camera.empty());
}

}  // namespace
}  // namespace lx::win
