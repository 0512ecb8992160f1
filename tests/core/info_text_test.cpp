/*
 * Checks the texts of the information panel, from single values to the finished lines. The
 * formatters turn a size, zoom or page into text and give an empty text for a value that should
 * not be shown. build_info_lines joins the parts that are left with separators and drops lines
 * that end up empty. The tests mostly start from a filled or empty InfoFields and change a few
 * fields, so each expectation shows what those fields add.
 */
#include "lx/core/text/info_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lx::core {
namespace {

using Lines = std::vector<std::wstring>;

TEST(InfoText, FileSizeAtEveryUnitBoundary) {
    // B and KB are shown whole, MB and GB with one decimal. The unit is picked from the byte count
    // before rounding, which is why 1048575 reads 1024 KB and not 1.0 MB. The largest value is
    // 2^64 / 2^30 = 2^34 GB after rounding.
    struct Case { std::uint64_t bytes; const wchar_t* text; } cases[] = {
        {0, L""},
        {1, L"1 B"},
        {1023, L"1023 B"},
        {1024, L"1 KB"},
        {2047, L"2 KB"},
        {1048575, L"1024 KB"},  // just below 1024 KB, rounded up in the text
        {1048576, L"1.0 MB"},
        {8808038, L"8.4 MB"},
        {1073741823, L"1024.0 MB"},
        {1073741824, L"1.0 GB"},
        {1099511627776, L"1024.0 GB"},  // no unit above GB
        {UINT64_MAX, L"17179869184.0 GB"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_file_size(c.bytes), c.text) << c.bytes;
}

TEST(InfoText, ZoomAndPageTexts) {
    // Below 10% one decimal is kept, so 0.02 gives 2.0%; from 10% the number is whole. Zero and
    // negative scales give no text.
    struct Zoom { float scale; const wchar_t* text; } zooms[] = {
        {0.063f, L"6.3%"}, {0.1f, L"10%"}, {1.0f, L"100%"}, {4.0f, L"400%"},
        {0.25f, L"25%"}, {0.02f, L"2.0%"}, {32.0f, L"3200%"}, {0.0f, L""}, {-1.0f, L""},
    };
    for (const auto& z : zooms) EXPECT_EQ(format_zoom_percent(z.scale), z.text) << z.scale;

    EXPECT_EQ(format_page(1, 5), L"페이지 2/5");
    EXPECT_EQ(format_page(0, 2), L"페이지 1/2");
    // Pages count from 0, so page 2 of 2 is already out of range. A single page gives no text
    // either. Only the first element names std::pair; the others take their type from it.
    for (const auto& [page, count] : {std::pair{0, 1}, {2, 2}, {-1, 3}, {0, 0}}) {
        EXPECT_EQ(format_page(page, count), L"") << page << "/" << count;
    }
}

// Returned by value, so each test can change its own copy.
InfoFields photo() {
    InfoFields f;
    f.file_name = L"sunset.jpg";
    f.position = 12;
    f.count = 340;
    f.picture_size = {6000, 4000};
    f.file_bytes = 8808038;
    f.scale = 0.16f;
    f.taken = L"2024-05-01 18:22:10";
    f.camera = L"Canon EOS R5";
    f.lens = L"RF24-105mm F4 L IS USM";
    f.exposure = L"1/250s · f/8 · ISO 100 · 24mm";
    return f;
}

TEST(InfoText, TypicalPhotoHasFiveLines) {
    EXPECT_EQ(build_info_lines(photo()),
              (Lines{L"sunset.jpg", L"12 / 340 · 6000×4000 · 16% · 8.4 MB", L"2024-05-01 18:22:10",
                     L"Canon EOS R5 · RF24-105mm F4 L IS USM", L"1/250s · f/8 · ISO 100 · 24mm"}));
}

TEST(InfoText, PartsWithoutValuesLeaveNoSeparator) {
    InfoFields f = photo();
    f.lens.clear();
    f.taken.clear();
    // With the date gone the camera line moves up from index 3 to 2; an empty line is not kept as
    // a gap.
    EXPECT_EQ(build_info_lines(f)[2], L"Canon EOS R5");
    f.camera.clear();
    f.lens = L"50mm";
    EXPECT_EQ(build_info_lines(f)[2], L"50mm");

    // No capture information: at most two lines.
    InfoFields plain = photo();
    plain.taken = plain.camera = plain.lens = plain.exposure = L"";
    plain.count = 1;
    plain.position = 1;
    // Zero bytes format to an empty text, so the part and its separator both drop out.
    plain.file_bytes = 0;
    EXPECT_EQ(build_info_lines(plain), (Lines{L"sunset.jpg", L"1 / 1 · 6000×4000 · 16%"}));

    // Nothing shown: no lines at all.
    EXPECT_EQ(build_info_lines(InfoFields{}), Lines{});

    // Only a later part present: it stands alone.
    InfoFields raw;
    raw.raw_preview = true;
    EXPECT_EQ(build_info_lines(raw), (Lines{L"RAW 프리뷰"}));
    InfoFields camera;
    camera.embedded_preview = true;
    EXPECT_EQ(build_info_lines(camera), (Lines{L"미리 보기"}));
}

TEST(InfoText, FailedEntryShowsPositionAndFileSizeOnly) {
    // The window fills neither the picture size nor the scale for a failed entry.
    InfoFields f;
    f.file_name = L"broken.jpg";
    f.position = 4;
    f.count = 10;
    // 1500 / 1024 is about 1.46, shown as 1 KB.
    f.file_bytes = 1500;
    EXPECT_EQ(build_info_lines(f), (Lines{L"broken.jpg", L"4 / 10 · 1 KB"}));
}

TEST(InfoText, ZoomOnlyFollowsAPictureSize) {
    InfoFields f;
    f.file_name = L"x.png";
    // One zero side hides the size and the zoom with it, although the scale itself is valid.
    f.picture_size = {0, 300};
    f.scale = 2.0f;
    EXPECT_EQ(build_info_lines(f), (Lines{L"x.png"}));
    f.picture_size = {400, 300};
    // The other way round, a zero scale hides the zoom and leaves the size.
    f.scale = 0.0f;
    EXPECT_EQ(build_info_lines(f), (Lines{L"x.png", L"400×300"}));
    // A kept view is told beside the zoom.
    f.scale = 1.0f;
    f.view_kept = true;
    EXPECT_EQ(build_info_lines(f), (Lines{L"x.png", L"400×300 · 100% · 보기 유지"}));
}

TEST(InfoText, AnimationPagesDepthAndRawPreview) {
    InfoFields gif;
    gif.file_name = L"loop.gif";
    gif.position = 2;
    gif.count = 3;
    gif.picture_size = {320, 240};
    // Frames are given counting from 1 and shown unchanged, unlike pages, which count from 0. The
    // scale is left at its default, which shows as 100%.
    gif.frame = 5;
    gif.frame_count = 24;
    gif.paused = true;
    EXPECT_EQ(build_info_lines(gif)[1], L"2 / 3 · 320×240 · 100% · 프레임 5 / 24 · 멈춤");
    gif.paused = false;
    EXPECT_EQ(build_info_lines(gif)[1], L"2 / 3 · 320×240 · 100% · 프레임 5 / 24");
    gif.frame_count = 1;  // a single frame is no animation
    gif.paused = true;    // and "paused" never stands without its frame counter
    EXPECT_EQ(build_info_lines(gif)[1], L"2 / 3 · 320×240 · 100%");

    InfoFields tiff;
    tiff.picture_size = {2000, 3000};
    tiff.scale = 0.21f;
    tiff.page = 1;
    tiff.page_count = 3;
    // A depth of 16 bits is shown; the 8 set further down adds no part.
    tiff.bit_depth = 16;
    EXPECT_EQ(build_info_lines(tiff), (Lines{L"2000×3000 · 21% · 페이지 2/3 · 16bit"}));
    tiff.bit_depth = 8;
    tiff.raw_preview = true;
    EXPECT_EQ(build_info_lines(tiff), (Lines{L"2000×3000 · 21% · 페이지 2/3 · RAW 프리뷰"}));
}

}  // namespace
}  // namespace lx::core
