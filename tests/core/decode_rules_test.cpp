#include "lx/core/decode/decode_memory.h"
#include "lx/core/decode/decode_rules.h"
#include "lx/core/decode/decode_target.h"

#include <gtest/gtest.h>

#include <limits>

namespace lx::core {
namespace {

// Held unsigned so that adding 1u gives 2^31 instead of overflowing a signed value.
constexpr std::uint32_t int32_max = std::numeric_limits<std::int32_t>::max();

TEST(DecodeRules, ChainDepthAndBitsPerChannel) {
    // Bits per pixel are shared among the channels, 64 / 4 = 16; zero channels must give 0 and
    // never reach the division.
    EXPECT_EQ(bits_per_channel_of(64, 4), 16u);
    EXPECT_EQ(bits_per_channel_of(48, 3), 16u);
    EXPECT_EQ(bits_per_channel_of(32, 4), 8u);
    EXPECT_EQ(bits_per_channel_of(8, 1), 8u);
    EXPECT_EQ(bits_per_channel_of(32, 0), 0u);
    // Precision 1 keeps even a depth of 16 narrow, while with 0 the depth decides: 8 is narrow, 9
    // already wide.
    struct Case { std::int32_t depth; std::uint32_t precision; bool wide; } cases[] = {
        {16, 0, true}, {16, 1, false}, {8, 0, false}, {9, 0, true}, {32, 0, true}, {16, 7, true},
    };
    for (const auto& c : cases) EXPECT_EQ(wants_16bit(c.depth, c.precision), c.wide) << c.depth << " " << c.precision;
}

TEST(DecodeRules, PagesAndFrameChoice) {
    // Without the flag the count of 5 is ignored. With it, 0 still means one page, and 0xFFFFFFFF
    // is capped because a plain cast would give -1.
    EXPECT_EQ(page_count_of(false, 5), 1);
    EXPECT_EQ(page_count_of(true, 0), 1);
    EXPECT_EQ(page_count_of(true, 3), 3);
    EXPECT_EQ(page_count_of(true, 0xFFFFFFFFu), std::numeric_limits<std::int32_t>::max());
    // A page outside 0 to pages - 1 falls back to frame 0: of three pages, 2 is kept but 3 is not.
    struct Case { std::int32_t requested, pages; std::uint32_t frame; } cases[] = {
        {0, 3, 0}, {2, 3, 2}, {3, 3, 0}, {5, 3, 0}, {-1, 3, 0}, {0, 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(frame_to_decode(c.requested, c.pages), c.frame) << c.requested;
}

TEST(DecodeRules, FrameSidesOutsideTheSignedRangeAreRefused) {
    EXPECT_FALSE(usable_frame_side(0));
    EXPECT_TRUE(usable_frame_side(1));
    EXPECT_TRUE(usable_frame_side(int32_max));
    EXPECT_FALSE(usable_frame_side(int32_max + 1u));
    EXPECT_FALSE(usable_frame_side(0xFFFFFFFFu));
}

TEST(DecodeRules, ReducedDecodeIsTakenOnlyWhenItStillCoversTheFit) {
    const PixelSize source{6000, 4000};
    EXPECT_EQ(reduced_request(source, 4), (PixelSize{1500, 1000}));
    // 6001 / 8 is 750.125 and 4003 / 8 is 500.375; the fractions are dropped.
    EXPECT_EQ(reduced_request({6001, 4003}, 8), (PixelSize{750, 500}));
    const PixelSize fit{960, 640};
    struct Case { std::uint32_t w, h; PixelSize fit; bool usable; } cases[] = {
        {1500, 1000, fit, true},
        {960, 640, fit, true},          // exactly the fit size
        {959, 640, fit, false},         // narrower than the fit
        {1500, 639, fit, false},        // lower than the fit
        {6000, 4000, fit, false},       // not smaller than the source
        {0, 1000, fit, false},
        {1500, 0, fit, false},
        {750, 500, PixelSize{}, true},  // no fit size to protect
        {int32_max + 1u, 1000, fit, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reduced_answer_usable(source, c.w, c.h, c.fit), c.usable) << c.w << "x" << c.h;
}

TEST(DecodeRules, ScalerRunsOnlyForQualityAboveTheFit) {
    struct Case { bool quality; PixelSize fit, current; bool runs; } cases[] = {
        {true, {960, 640}, {1500, 1000}, true},
        {false, {960, 640}, {1500, 1000}, false},
        {true, {960, 640}, {960, 640}, false},
        {true, {960, 640}, {960, 700}, true},  // one direction is enough
        {true, {}, {6000, 4000}, false},       // full-size request
    };
    for (const auto& c : cases) EXPECT_EQ(scaler_needed(c.quality, c.fit, c.current), c.runs);
}

TEST(DecodeRules, ByteCountsStayIn64Bits) {
    // Three pixels of 24 bits take 9 bytes, so two rows take 18; rows are not padded to four
    // bytes.
    EXPECT_EQ(pixel_rows_bytes(3, 2, 24), 18u);
    EXPECT_EQ(pixel_rows_bytes(3, 1, 1), 1u);  // rows rounded up to whole bytes
    EXPECT_EQ(pixel_rows_bytes(0, 5, 32), 0u);
    EXPECT_EQ(pixel_rows_bytes(int32_max, int32_max, 64), 8ull * int32_max * int32_max);
    EXPECT_TRUE(fits_wic_size(0xFFFFFFFFull));
    EXPECT_FALSE(fits_wic_size(0x100000000ull));
    // 65536 x 65536 is 2^32 pixels, which a 32-bit product would turn into 0. At 4 bytes each that
    // is 2^34, and the flag doubles it to 8 bytes each.
    EXPECT_EQ(decoded_bytes(65536, 65536, false), 0x400000000ull);
    EXPECT_EQ(decoded_bytes(65536, 65536, true), 0x800000000ull);
    EXPECT_EQ(decoded_bytes(std::numeric_limits<std::int32_t>::max(), 2, true), 16ull * int32_max);
    EXPECT_EQ(decoded_bytes(0, 10, false), 0u);
}

TEST(DecodeRules, DitherBandIs64RowsOfEightBytesPerPixel) {
    const DitherBand one = dither_band(1);
    EXPECT_EQ(one.stride, 8u);
    EXPECT_EQ(one.rows, 64u);
    EXPECT_EQ(one.bytes, 512u);
    EXPECT_EQ(dither_band(1000).bytes, 512000u);
    // Each pixel of width costs 8 x 64 = 512 bytes, so this width gives 2^32 - 512. One pixel more
    // reaches 2^32, and the answer is then 0 bytes.
    EXPECT_EQ(dither_band(8388607).bytes, 4294966784u);  // the widest band a 32-bit size holds
    EXPECT_EQ(dither_band(8388608).bytes, 0u);
    EXPECT_EQ(dither_band(int32_max).stride, 0u);
    EXPECT_EQ(dither_band(0).rows, 0u);
}

TEST(DecodeTarget, PurposesMakeTheirSpecs) {
    const PixelSize box{1024, 640};
    const PixelSize area{1000, 600};
    // Every purpose turns the chain into memory: a record that leaves the decoder holds pixels.
    const TargetSpec shown = make_target(DecodePurpose::show, box, {});
    EXPECT_EQ(shown.target, box);
    EXPECT_TRUE(shown.materialize);
    EXPECT_TRUE(make_target(DecodePurpose::show, box, {.full_size = true, .page = 3, .sensor = true}).materialize);
    EXPECT_EQ(make_target(DecodePurpose::show, box, {.full_size = true}).target, PixelSize{});
    EXPECT_EQ(make_target(DecodePurpose::show, box, {.page = 3}).frame_index, 0);

    // The worker decodes every picture and page the window shows.
    const TargetSpec ahead = make_target(DecodePurpose::prefetch, box,
                                         {.full_size = true, .page = 2, .sensor = true, .screen_area = area});
    EXPECT_EQ(ahead.target, PixelSize{});
    EXPECT_TRUE(ahead.sensor_decode);
    EXPECT_EQ(ahead.frame_index, 2);
    EXPECT_TRUE(ahead.materialize);
    EXPECT_EQ(ahead.screen_area, area);
    EXPECT_EQ(make_target(DecodePurpose::prefetch, box, {.page = 2}).target, box);

    // A stand-in is the file's preview for the box, laid out for the window; only it asks for a preview.
    const TargetSpec stand_in =
        make_target(DecodePurpose::stand_in, box, {.full_size = true, .preview = PreviewNeed::any, .screen_area = area});
    EXPECT_EQ(stand_in.target, box);
    EXPECT_EQ(stand_in.preview, PreviewNeed::any);
    EXPECT_EQ(stand_in.screen_area, area);
    EXPECT_EQ(make_target(DecodePurpose::show, box, {.preview = PreviewNeed::any}).preview, PreviewNeed::none);
    EXPECT_EQ(make_target(DecodePurpose::show, box, {.screen_area = area}).screen_area, PixelSize{});

    // The reports take the real full size, whatever the screen holds.
    const TargetSpec copy = make_target(DecodePurpose::whole, box, {.full_size = true, .largest = {16384, 16384}});
    EXPECT_EQ(copy.target, PixelSize{});
    EXPECT_EQ(copy.frame_index, 0);
    EXPECT_TRUE(copy.materialize);
}

// A picture larger than the presenter's largest bitmap is decoded at the largest size it holds,
// keeping its proportions; one within it at its own size; a reduced decode is not touched.
TEST(DecodeTarget, FullSizeForTheScreenIsAtMostTheLargestPicture) {
    const PixelSize largest{16384, 16384};
    const PixelSize box{1024, 640};
    for (const DecodePurpose purpose : {DecodePurpose::show, DecodePurpose::prefetch}) {
        EXPECT_EQ(make_target(purpose, box, {.full_size = true, .largest = largest}).target, largest);
        EXPECT_EQ(make_target(purpose, box, {.largest = largest}).target, box);
    }
    EXPECT_EQ(full_size_box({}), PixelSize{});
    EXPECT_EQ(full_size_box({16384, 0}), PixelSize{}) << "no usable limit is no limit";

    struct Case { PixelSize source; PixelSize decoded; } cases[] = {
        {{30000, 2000}, {16384, 1093}},   // a panorama: the long side at the limit, the other in proportion
        {{2000, 30000}, {1093, 16384}},   // standing
        {{40000, 40000}, {16384, 16384}},
        {{16384, 16384}, {16384, 16384}},  // exactly the limit: its own size
        {{8000, 6000}, {8000, 6000}},
    };
    for (const Case& c : cases) {
        const PixelSize target = make_target(DecodePurpose::prefetch, box, {.full_size = true, .largest = largest}).target;
        EXPECT_EQ(fit_decode_size(c.source, target), c.decoded) << c.source.width << "x" << c.source.height;
    }
    // Within the limit the codec is not asked to reduce it either.
    EXPECT_EQ(reduction_factor({8000, 6000}, largest), 1);
}

}  // namespace
}  // namespace lx::core
