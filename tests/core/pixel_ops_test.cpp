#include "lx/core/decode/pixel_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace lx::core {
namespace {

TEST(PixelOps, OrientationLaysTheFilesCornersWhereTheyBelong) {
    // A 3 × 2 picture numbered 0..5 row by row; where its top-left (0) and top-right (2) pixels land.
    const PixelSize size{3, 2};
    std::vector<std::uint32_t> file(6);
    std::iota(file.begin(), file.end(), 0u);
    struct Case { std::int32_t orientation; int top_left_at, top_right_at; } cases[] = {
        {1, 0, 2}, {2, 2, 0}, {3, 5, 3}, {4, 3, 5},
        // On its side: 2 wide, 3 high.
        {5, 0, 4}, {6, 1, 5}, {7, 5, 1}, {8, 4, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> upright(6, 99);
        orient_pixels(file, size, c.orientation, upright);
        EXPECT_EQ(upright[c.top_left_at], 0u) << c.orientation;
        EXPECT_EQ(upright[c.top_right_at], 2u) << c.orientation;
        std::vector<std::uint32_t> back(6, 99);
        unorient_pixels(upright, size, c.orientation, back);
        EXPECT_EQ(back, file) << c.orientation;
    }
    std::vector<std::uint32_t> small(5, 7);
    orient_pixels(file, size, 6, small);  // too small a target: left alone
    EXPECT_EQ(small, std::vector<std::uint32_t>(5, 7));
}

TEST(PixelOps, TranslucentPixelsGoOverTheBackgroundOnce) {
    const std::uint32_t background = 0xFF1C1C1Fu;
    std::vector<std::uint32_t> opaque{0xFFDC1E1Eu, 0xFF000000u};
    EXPECT_FALSE(composite_over(opaque, background));
    EXPECT_EQ(opaque, (std::vector<std::uint32_t>{0xFFDC1E1Eu, 0xFF000000u}));

    // Clear, and premultiplied red at half alpha.
    std::vector<std::uint32_t> mixed{0x00000000u, 0x80800000u};
    EXPECT_TRUE(composite_over(mixed, background));
    EXPECT_EQ(mixed[0], background);
    EXPECT_EQ(mixed[1], 0xFF800000u + (14u << 16 | 14u << 8 | 15u));
}

TEST(PixelOps, RoundedPanelDarkensInsideAndSparesTheCornersAndOutside) {
    const int w = 40;
    const int h = 30;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h), 0xFFFFFFFFu);
    shade_rounded_rect(pixels, w, h, w, {5, 5, 20, 15}, 6, 0.45f);
    EXPECT_EQ(pixels[12 * w + 15], 0xFF8C8C8Cu) << "255 × 0.55, inside";
    EXPECT_EQ(pixels[2 * w + 2], 0xFFFFFFFFu) << "outside";
    EXPECT_EQ(pixels[5 * w + 5], 0xFFFFFFFFu) << "the corner itself is cut off by the radius";
    EXPECT_EQ(pixels[5 * w + 15], 0xFF8C8C8Cu) << "the top edge away from the corners";
    // A panel running past the right and bottom edges is cut there.
    shade_rounded_rect(pixels, w, h, w, {30, 20, 100, 100}, 6, 0.45f);
    EXPECT_EQ(pixels[(h - 1) * w + (w - 1)], 0xFF8C8C8Cu);
}

// Rows of a BGR picture `width` pixels wide, handed out as a codec's copy of a band would, with
// every band asked for counted.
struct BgrRows {
    std::vector<std::uint8_t> bytes;
    std::int32_t width = 0;
    int fetches = 0;
    BgrRowFetch fetch() {
        return [this](std::int32_t first, std::int32_t count, std::uint8_t* into) {
            ++fetches;
            const std::size_t row = static_cast<std::size_t>(width) * 3;
            if (first < 0 || count <= 0 || (first + count) * row > bytes.size()) return false;
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(first * row), count * row, into);
            return true;
        };
    }
};

TEST(PixelOps, BgrRowsScaleIntoOpaquePixels) {
    // Two pixels a row: blue-green-red bytes in, 0xAARRGGBB out.
    BgrRows rows{{10, 20, 30, 50, 60, 70, 90, 100, 110, 130, 140, 150}, 2};
    std::vector<std::uint32_t> same(4);
    ASSERT_TRUE(scale_bgr_bands({2, 2}, {2, 2}, 2, rows.fetch(), same));
    EXPECT_EQ(same, (std::vector<std::uint32_t>{0xFF1E140Au, 0xFF463C32u, 0xFF6E645Au, 0xFF968C82u}));
    // Halved: each target pixel's centre lies between all four, which weigh the same.
    std::vector<std::uint32_t> one(1);
    ASSERT_TRUE(scale_bgr_bands({2, 2}, {1, 1}, 2, rows.fetch(), one));
    EXPECT_EQ(one[0], 0xFF5A5046u);
    // Doubled: the corners keep the source's corners.
    std::vector<std::uint32_t> four(16);
    ASSERT_TRUE(scale_bgr_bands({2, 2}, {4, 4}, 2, rows.fetch(), four));
    EXPECT_EQ(four[0], same[0]);
    EXPECT_EQ(four[15], same[3]);
    // An empty size, a target too short, a band too small to hold two rows, or rows that cannot be
    // had: false.
    std::vector<std::uint32_t> short_target(3);
    EXPECT_FALSE(scale_bgr_bands({0, 2}, {2, 2}, 2, rows.fetch(), same));
    EXPECT_FALSE(scale_bgr_bands({2, 2}, {2, 2}, 2, rows.fetch(), short_target));
    EXPECT_FALSE(scale_bgr_bands({2, 2}, {2, 2}, 1, rows.fetch(), same));
    EXPECT_FALSE(scale_bgr_bands({2, 3}, {2, 2}, 2, rows.fetch(), same));
}

TEST(PixelOps, BgrRowsGiveTheSamePixelsWhateverTheBandAndFetchEachBandOnce) {
    // 37 x 53 of varied bytes, scaled down, a little down and up, in bands of every useful height.
    BgrRows rows;
    rows.width = 37;
    for (int i = 0; i < 37 * 53 * 3; ++i) rows.bytes.push_back(static_cast<std::uint8_t>(i * 37 % 251));
    for (const PixelSize to : {PixelSize{11, 17}, PixelSize{30, 50}, PixelSize{70, 101}}) {
        std::vector<std::uint32_t> whole(static_cast<std::size_t>(to.width * to.height));
        ASSERT_TRUE(scale_bgr_bands({37, 53}, to, 53, rows.fetch(), whole));
        for (const std::int32_t band : {2, 3, 8, 52}) {
            rows.fetches = 0;
            std::vector<std::uint32_t> banded(whole.size());
            ASSERT_TRUE(scale_bgr_bands({37, 53}, to, band, rows.fetch(), banded));
            EXPECT_EQ(banded, whole) << to.width << "x" << to.height << " in bands of " << band;
            // Consecutive bands share at most the row between them.
            EXPECT_LE(rows.fetches, (53 + band - 2) / (band - 1)) << to.width << "x" << to.height << ", " << band;
        }
    }
}

TEST(PixelOps, VisibleSpanKeepsOnlyWhatReachesTheWindow) {
    struct Case { float offset, scale; int length, visible; StretchSpan want; } cases[] = {
        {10, 0.5f, 400, 300, {0, 400, 10, 210}},     // fitted, all of it
        {-1000, 4, 1000, 800, {250, 450, 0, 800}},   // zoomed: the middle only
        {-1001, 4, 1000, 800, {250, 451, -1, 803}},  // a part pixel at each side
        {900, 1, 100, 800, {0, 0, 900, 900}},        // wholly to the right
        {-500, 1, 100, 800, {100, 100, -400, -400}}, // wholly to the left
        // Edges through pixel centres take the pixel to their right, as Direct2D fills.
        {199.5f, 1, 401, 800, {0, 401, 199, 600}},
        {10.5f, 2, 5, 800, {0, 5, 10, 20}},
        {10.49f, 1, 5, 800, {0, 5, 10, 15}},
        {10.51f, 1, 5, 800, {0, 5, 11, 16}},
        {-0.5f, 1, 10, 800, {0, 10, -1, 9}},
    };
    for (const Case& c : cases) {
        const StretchSpan s = visible_span(c.offset, c.scale, c.length, c.visible);
        EXPECT_EQ(s.source_begin, c.want.source_begin) << c.offset;
        EXPECT_EQ(s.source_end, c.want.source_end) << c.offset;
        EXPECT_EQ(s.target_begin, c.want.target_begin) << c.offset;
        EXPECT_EQ(s.target_end, c.want.target_end) << c.offset;
    }
    EXPECT_TRUE(visible_span(900, 1, 100, 800).empty());
}

TEST(PixelOps, FitScreenSizeIsWhatTheWholePictureCoversAtFit) {
    struct Case { const char* name; PixelSize laid, display, area, want; } cases[] = {
        {"laid at its fit size", {1000, 500}, {1000, 500}, {1000, 600}, {1000, 500}},
        {"a decode-box picture, larger than the fit", {1024, 512}, {6000, 3000}, {1000, 600}, {1000, 500}},
        {"a reduced one, smaller than the fit", {500, 250}, {6000, 3000}, {1000, 600}, {1000, 500}},
        {"a fractional fit keeps the pixels whose centres it covers", {1024, 683}, {6000, 4000}, {1024, 700},
         {1024, 682}},
        {"a small picture is shown at its own size", {300, 200}, {300, 200}, {1000, 600}, {300, 200}},
        {"no area", {300, 200}, {300, 200}, {0, 0}, {}},
        {"no picture", {}, {300, 200}, {1000, 600}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(fit_screen_size(c.laid, c.display, c.area), c.want) << c.name;
}

TEST(PixelOps, ScreenDecodeSizeIsLaidOutOneForOneAtFit) {
    struct Case { const char* name; PixelSize fit, source; std::int32_t orientation; PixelSize area, want; } cases[] = {
        // The decode box is the client area rounded up to 64: its fit is a little larger than the screen's.
        {"a box fit larger than the window's", {1152, 768}, {6000, 4000}, 1, {1272, 761}, {1142, 761}},
        {"already the window's", {1000, 500}, {6000, 3000}, 1, {1000, 600}, {1000, 500}},
        {"turned on its side: the file's layout", {1152, 768}, {6000, 4000}, 6, {1272, 761}, {761, 508}},
        {"a picture smaller than the window", {300, 200}, {300, 200}, 1, {1000, 600}, {300, 200}},
        {"a reduced decode smaller than the fit", {500, 250}, {6000, 3000}, 1, {1000, 600}, {}},
        {"no area", {1152, 768}, {6000, 4000}, 1, {}, {}},
    };
    for (const Case& c : cases) {
        const PixelSize decoded = screen_decode_size(c.fit, c.source, c.orientation, c.area);
        EXPECT_EQ(decoded, c.want) << c.name;
        // Laid upright, the decode is exactly what the screen shows of it.
        if (decoded.valid()) {
            const PixelSize laid = oriented_size(decoded, c.orientation);
            EXPECT_EQ(fit_screen_size(laid, oriented_size(c.source, c.orientation), c.area), laid) << c.name;
        }
    }
}

TEST(PixelOps, DecodeForAnotherWindowOfTheSameBoxIsToldApart) {
    const PixelSize source{6000, 4000};
    const PixelSize box{1280, 768};
    struct Case { const char* name; PixelSize decoded; std::int32_t orientation; PixelSize area; bool other; } cases[] = {
        {"at the box's fit", {1152, 768}, 1, {1272, 761}, false},
        {"at what this window shows", {1142, 761}, 1, {1272, 761}, false},
        {"at what a smaller window showed", {1142, 761}, 1, {1280, 768}, true},
        {"turned, at what this window shows", {761, 508}, 6, {1272, 761}, false},
        {"no decode", {}, 1, {1272, 761}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decoded_for_another_window(c.decoded, source, c.orientation, box, c.area), c.other) << c.name;
    EXPECT_FALSE(decoded_for_another_window({1142, 761}, source, 1, {}, {1280, 768})) << "no box: full size";
}

}  // namespace
}  // namespace lx::core
