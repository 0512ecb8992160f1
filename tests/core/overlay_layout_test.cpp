#include "lx/core/text/overlay_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace lx::core {
namespace {

TEST(OverlayLayout, SizesFollowTheDpi) {
    const OverlaySizes at96 = overlay_sizes(96);
    EXPECT_FLOAT_EQ(at96.title_font, 15.0f);
    EXPECT_FLOAT_EQ(at96.body_font, 12.5f);
    const OverlaySizes at144 = overlay_sizes(144);
    EXPECT_FLOAT_EQ(at144.scale, 1.5f);
    EXPECT_FLOAT_EQ(at144.title_font, 22.5f);
    EXPECT_FLOAT_EQ(at144.body_font, 18.75f);
    EXPECT_FLOAT_EQ(at144.margin, 21.0f);
    EXPECT_FLOAT_EQ(at144.inset, 15.0f);
    EXPECT_FLOAT_EQ(at144.gap, 4.5f);
    EXPECT_FLOAT_EQ(at144.radius, 9.0f);
    EXPECT_FLOAT_EQ(at144.shadow, 1.5f);
    EXPECT_FLOAT_EQ(overlay_description_column(100.0f, at144), 127.0f);
    EXPECT_FLOAT_EQ(overlay_sizes(0).scale, 1.0f) << "an unknown DPI draws at 96";
}

TEST(OverlayLayout, NarrowWindowsGetNoPanel) {
    for (const std::uint32_t dpi : {96u, 144u, 192u}) {
        const OverlaySizes s = overlay_sizes(dpi);
        const auto edge = static_cast<std::int32_t>(48.0f * s.scale);
        EXPECT_LE(overlay_text_width(edge, s), 0.0f) << dpi;
        EXPECT_GT(overlay_text_width(edge + 1, s), 0.0f) << dpi;
    }
    EXPECT_FLOAT_EQ(overlay_text_width(800, overlay_sizes(96)), 752.0f);
}

TEST(OverlayLayout, PanelHugsTheLowerLeftCornerAndGrowsUpward) {
    const OverlaySizes s = overlay_sizes(96);
    const float single[] = {18.0f};
    const OverlayPlacement one = place_overlay(s, 600, 250.0f, single);
    EXPECT_EQ(one.panel, (RectF{14.0f, 600.0f - 14.0f - 38.0f, 270.0f, 38.0f})) << "20 x s plus the line's height";
    EXPECT_EQ(one.line_tops, std::vector<float>{548.0f + 10.0f});
    EXPECT_FLOAT_EQ(one.text_left, 24.0f);

    const OverlaySizes big = overlay_sizes(144);
    const float three[] = {27.0f, 22.0f, 22.0f};
    const OverlayPlacement panel = place_overlay(big, 900, 400.0f, three);
    const float height = 30.0f + 71.0f + 9.0f;
    EXPECT_EQ(panel.panel, (RectF{21.0f, 900.0f - 21.0f - height, 430.0f, height}));
    const float top = 900.0f - 21.0f - height + 15.0f;
    EXPECT_EQ(panel.line_tops, (std::vector<float>{top, top + 31.5f, top + 58.0f}));
}

}  // namespace
}  // namespace lx::core
