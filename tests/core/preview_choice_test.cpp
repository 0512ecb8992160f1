/*
 * Checks the rules by which a smaller embedded picture may stand in for the full one. preview_need
 * turns two flags into a demand, may_hold_preview sorts format families into those worth asking
 * and those not, and preview_aspect_matches compares shapes. choose_preview brings demand and
 * shape together with the size of the fit on screen and answers with an index into the offers, or
 * -1 when none will do.
 */
#include "lx/core/decode/preview_choice.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

TEST(PreviewChoice, LargePreviewsForSingleStepsAnyWhileAKeyIsHeld) {
    EXPECT_EQ(preview_need(false, false), PreviewNeed::none);  // the picture is ready: nothing before it
    EXPECT_EQ(preview_need(false, true), PreviewNeed::none);
    EXPECT_EQ(preview_need(true, false), PreviewNeed::large);
    EXPECT_EQ(preview_need(true, true), PreviewNeed::any);
}

// FormatFamily::none answers true as well, so a file whose family is not settled is still asked.
TEST(PreviewChoice, OnlyFamiliesWhoseFilesCanHoldAPreviewAreAskedForOne) {
    for (const FormatFamily f : {FormatFamily::png, FormatFamily::gif, FormatFamily::bmp}) {
        EXPECT_FALSE(may_hold_preview(f)) << static_cast<int>(f);
    }
    for (const FormatFamily f : {FormatFamily::jpeg, FormatFamily::tiff, FormatFamily::camera_raw, FormatFamily::heif,
                                 FormatFamily::webp, FormatFamily::avif, FormatFamily::jpeg_xl, FormatFamily::none}) {
        EXPECT_TRUE(may_hold_preview(f)) << static_cast<int>(f);
    }
}

// Cross products show the distance: 160x107 against 6000x4000 gives 640000 and 642000, 0.3 %
// apart, while 160x120 gives 640000 and 720000. A zero side on either picture must answer false,
// not divide by zero. The 65535 row has products beyond a signed 32-bit integer.
TEST(PreviewChoice, AspectMustMatchWithinOnePercent) {
    struct Case { PixelSize preview, picture; bool match; } cases[] = {
        {{160, 120}, {6000, 4000}, false},   // a 4:3 thumbnail of a 3:2 picture
        {{160, 107}, {6000, 4000}, true},    // rounded to whole pixels: 0.3 % off
        {{1920, 1280}, {6000, 4000}, true},
        {{1000, 671}, {6000, 4000}, true},   // 0.6 % off
        {{1000, 680}, {6000, 4000}, false},  // 1.9 % off
        {{160, 160}, {1800, 1200}, false},   // a square thumbnail from before a crop
        {{1280, 1920}, {6000, 4000}, false}, // turned the other way
        {{0, 120}, {6000, 4000}, false},
        {{160, 120}, {0, 0}, false},
        {{65535, 65535}, {65535, 65534}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(preview_aspect_matches(c.preview, c.picture), c.match)
            << c.preview.width << "x" << c.preview.height << " of " << c.picture.width << "x" << c.picture.height;
    }
}

TEST(PreviewChoice, TheLargestMatchingPreviewWhenItIsLargeEnoughOrAKeyIsHeld) {
    const PixelSize picture{6000, 4000};
    const PixelSize fit{1920, 1280};
    // 3000x2100 is the largest offer but about 5 % off 3:2, so the shape test has to come before
    // the size comparison; index 1 is then the largest left.
    const PixelSize thumbnail_and_large[] = {{160, 107}, {1920, 1280}, {3000, 2000 + 100}};  // the last is stale
    const PixelSize only_thumbnail[] = {{160, 107}};
    const PixelSize stale_only[] = {{160, 120}};
    const PixelSize half_exactly[] = {{960, 640}};
    // Its shape matches, so the size alone rejects it: twice 958 is 1916, short of the fit's 1920,
    // where twice 960 just reaches it.
    const PixelSize just_below_half[] = {{958, 639}};
    struct Case { const char* name; const PixelSize* offers; int count; PreviewNeed need; int chosen; } cases[] = {
        {"large preview for a single flip", thumbnail_and_large, 3, PreviewNeed::large, 1},
        {"large preview while a key is held", thumbnail_and_large, 3, PreviewNeed::any, 1},
        {"nothing asked", thumbnail_and_large, 3, PreviewNeed::none, -1},
        {"thumbnail too small for a single flip", only_thumbnail, 1, PreviewNeed::large, -1},
        {"thumbnail while a key is held", only_thumbnail, 1, PreviewNeed::any, 0},
        {"stale thumbnail never", stale_only, 1, PreviewNeed::any, -1},
        {"half the fit's long side", half_exactly, 1, PreviewNeed::large, 0},
        {"just below half", just_below_half, 1, PreviewNeed::large, -1},
        {"no offers", nullptr, 0, PreviewNeed::any, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(choose_preview(c.offers, c.count, picture, fit, c.need), c.chosen) << c.name;
}

}  // namespace
}  // namespace lx::core
