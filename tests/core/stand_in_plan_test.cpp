#include "lx/core/decode/stand_in_plan.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

TEST(StandInPlan, NoRoadThatCostsADecodeOrFindsNothing) {
    struct Case { FormatFamily family; bool own, codec, cache, codec_after; } cases[] = {
        // A JPEG's codec decodes the whole picture on opening: its own readers and the cache only.
        {FormatFamily::jpeg, true, false, true, false},
        // PNG, GIF and BMP have no codec thumbnail, and Wine's codecs decode on opening: the codec
        // is opened for the picture's facts once the cache has a thumbnail.
        {FormatFamily::png, false, false, true, true},
        {FormatFamily::gif, false, false, true, true},
        {FormatFamily::bmp, false, false, true, true},
        // TIFF opens on its directory and carries thumbnails; other codecs are asked as well.
        {FormatFamily::tiff, false, true, true, false},
        {FormatFamily::heif, false, true, true, false},
        {FormatFamily::none, false, true, true, false},
        // A camera RAW file's preview is its first decode already.
        {FormatFamily::camera_raw, false, false, false, false},
    };
    for (const Case& c : cases) {
        const StandInPlan plan = stand_in_plan(c.family);
        EXPECT_EQ(plan.own_preview, c.own) << static_cast<int>(c.family);
        EXPECT_EQ(plan.codec_thumbnail, c.codec) << static_cast<int>(c.family);
        EXPECT_EQ(plan.shell_cache, c.cache) << static_cast<int>(c.family);
        EXPECT_EQ(plan.codec_after_cache, c.codec_after) << static_cast<int>(c.family);
    }
}

TEST(StandInPlan, TheCacheIsAskedForTheFitsLongSideWithinItsCap) {
    EXPECT_EQ(shell_thumbnail_side({960, 640}), 960);
    EXPECT_EQ(shell_thumbnail_side({533, 800}), 800);    // a portrait fit: its height
    EXPECT_EQ(shell_thumbnail_side({1920, 1280}), 1024);  // the shell's cap
    EXPECT_EQ(shell_thumbnail_side({1, 1}), 1);
    EXPECT_EQ(shell_thumbnail_side({0, 640}), 0);
}

}  // namespace
}  // namespace lx::core
