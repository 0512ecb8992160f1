#include "lx/core/text/message_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace lx::core {
namespace {

TEST(MessageLayout, SizesFollowTheDpi) {
    const MessageSizes at144 = message_sizes(144);
    EXPECT_FLOAT_EQ(at144.first_font, 33.0f);
    EXPECT_FLOAT_EQ(at144.font, 24.0f);
    EXPECT_FLOAT_EQ(at144.margin, 36.0f);
    EXPECT_FLOAT_EQ(at144.gap, 6.0f);
    EXPECT_FLOAT_EQ(message_sizes(0).font, 16.0f) << "an unknown DPI draws at 96";
    EXPECT_FLOAT_EQ(message_text_width(800, message_sizes(96)), 752.0f);
    EXPECT_LE(message_text_width(48, message_sizes(96)), 0.0f);
}

// The reason, a blank line, the path, a blank line, the code: each line centred across, the block
// centred from top to bottom with the blank lines' heights kept.
TEST(MessageLayout, LinesAreCentredInThePicturesPlace) {
    const MessageSizes s = message_sizes(96);
    const float widths[] = {300.0f, 0.0f, 500.0f, 0.0f, 160.0f};
    const float heights[] = {30.0f, 20.0f, 20.0f, 20.0f, 20.0f};
    const MessagePlacement p = place_message({800, 600}, s, widths, heights);
    ASSERT_EQ(p.tops.size(), 5u);
    // 110 of text and 16 of gaps: from 237 to 363.
    EXPECT_EQ(p.tops, (std::vector<float>{237.0f, 271.0f, 295.0f, 319.0f, 343.0f}));
    EXPECT_EQ(p.lefts, (std::vector<float>{250.0f, 400.0f, 150.0f, 400.0f, 320.0f}));
}

TEST(MessageLayout, OverflowingLinesStartAtTheMargins) {
    const MessageSizes s = message_sizes(96);
    // A path wider than the window starts at the left margin (and is cut at the right one).
    const float wide[] = {2000.0f};
    const float one[] = {20.0f};
    EXPECT_EQ(place_message({400, 300}, s, wide, one).lefts, (std::vector<float>{24.0f}));
    // More lines than the window is tall: from the top margin down.
    const std::vector<float> widths(20, 100.0f);
    const std::vector<float> heights(20, 20.0f);
    const MessagePlacement tall = place_message({400, 200}, s, widths, heights);
    EXPECT_FLOAT_EQ(tall.tops.front(), 24.0f);
    EXPECT_FLOAT_EQ(tall.tops[1], 48.0f);
    EXPECT_TRUE(place_message({400, 300}, s, {}, {}).tops.empty());
}

}  // namespace
}  // namespace lx::core
