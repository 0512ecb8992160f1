#include "lx/core/text/overlay_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "lx/core/text/key_help.h"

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
    // 100 plus 18 x 1.5.
    EXPECT_FLOAT_EQ(overlay_description_column(100.0f, at144), 127.0f);
    EXPECT_FLOAT_EQ(overlay_sizes(0).scale, 1.0f) << "an unknown DPI draws at 96";
}

TEST(OverlayLayout, NarrowWindowsGetNoPanel) {
    for (const std::uint32_t dpi : {96u, 144u, 192u}) {
        const OverlaySizes s = overlay_sizes(dpi);
        // 48 is a margin of 14 and an inset of 10 on both sides, so one more pixel is the first to
        // leave room.
        const auto edge = static_cast<std::int32_t>(48.0f * s.scale);
        EXPECT_LE(overlay_text_width(edge, s), 0.0f) << dpi;
        EXPECT_GT(overlay_text_width(edge + 1, s), 0.0f) << dpi;
    }
    EXPECT_FLOAT_EQ(overlay_text_width(800, overlay_sizes(96)), 752.0f);
}

TEST(OverlayLayout, PanelHugsTheLowerLeftCornerAndGrowsUpward) {
    const OverlaySizes s = overlay_sizes(96);
    const OverlayLine single[] = {{18.0f, 250.0f}};
    const OverlayPlacement one = place_overlay(s, 600, single);
    EXPECT_EQ(one.panel, (RectF{14.0f, 600.0f - 14.0f - 38.0f, 270.0f, 38.0f})) << "20 x s plus the line's height";
    EXPECT_EQ(one.line_tops, std::vector<float>{548.0f + 10.0f});
    EXPECT_FLOAT_EQ(one.text_left, 24.0f);

    const OverlaySizes big = overlay_sizes(144);
    const OverlayLine three[] = {{27.0f, 400.0f}, {22.0f, 100.0f}, {22.0f, 50.0f}};
    const OverlayPlacement panel = place_overlay(big, 900, three);
    const float height = 30.0f + 71.0f + 9.0f;
    EXPECT_EQ(panel.panel, (RectF{21.0f, 900.0f - 21.0f - height, 430.0f, height}));
    const float top = 900.0f - 21.0f - height + 15.0f;
    EXPECT_EQ(panel.line_tops, (std::vector<float>{top, top + 31.5f, top + 58.0f}));
}

// The help panel's own lines, measured as a font 12.5 pixels high at 96 DPI roughly measures them:
// a Hangul syllable or an arrow as wide as the font is high, any other character about half that.
float text_width(std::wstring_view text) {
    float width = 0.0f;
    for (const wchar_t c : text) width += c >= 0x2000 ? 12.5f : 6.5f;
    return width;
}

std::vector<OverlayLine> help_like_lines() {
    const std::vector<std::wstring> help = build_help_lines();
    std::vector<OverlayLine> lines;
    for (std::size_t i = 0; i < help.size(); ++i) {
        const std::wstring_view line = help[i];
        const std::size_t tab = i == 0 ? std::wstring_view::npos : line.find(L'\t');
        if (tab == std::wstring_view::npos) {
            lines.push_back({i == 0 ? 21.0f : 19.0f, text_width(line) * (i == 0 ? 1.2f : 1.0f)});
        } else {
            lines.push_back({19.0f, text_width(line.substr(tab + 1)), text_width(line.substr(0, tab))});
        }
    }
    return lines;
}

// The lines as a font `factor` times as large measures them.
std::vector<OverlayLine> scaled(std::vector<OverlayLine> lines, float factor) {
    for (OverlayLine& l : lines) {
        l.height *= factor;
        l.width *= factor;
        if (l.keyed()) l.key_width *= factor;
    }
    return lines;
}

TEST(OverlayLayout, TheHelpPanelFitsWindowsOfEverySize) {
    const std::vector<OverlayLine> lines = help_like_lines();
    struct Case { std::int32_t width, height; std::uint32_t dpi; int columns; float least_scale; float most_scale; } cases[] = {
        {1280, 900, 96, 2, 1.0f, 1.0f},    // room for all at the full size, in two columns
        {640, 720, 96, 2, 0.66f, 0.78f},   // tall: two columns of smaller text
        {1280, 500, 96, 3, 0.86f, 0.92f},  // wide and low: three columns of nearly the full size
        {900, 560, 96, 2, 0.84f, 0.9f},
        {800, 600, 96, 2, 0.75f, 0.82f},
        {600, 400, 96, 2, min_overlay_scale, 0.64f},   // a small window: two columns of the smallest text
        {900, 600, 144, 2, min_overlay_scale, 0.64f},  // the same window at 150 %: sizes are pixels
        {300, 200, 96, 2, min_overlay_scale, min_overlay_scale},  // too small to read all: the smallest text
    };
    for (const auto& c : cases) {
        const OverlaySizes sizes = overlay_sizes(c.dpi);
        const std::vector<OverlayLine> at_dpi = scaled(lines, sizes.scale);
        const OverlayFit fit = fit_overlay(sizes, {c.width, c.height}, at_dpi);
        EXPECT_EQ(fit.columns, c.columns) << c.width << "x" << c.height;
        EXPECT_GE(fit.scale, c.least_scale) << c.width << "x" << c.height;
        EXPECT_LE(fit.scale, c.most_scale) << c.width << "x" << c.height;

        const OverlaySizes drawn = scaled_overlay_sizes(sizes, fit.scale);
        const std::vector<OverlayLine> measured = scaled(at_dpi, fit.scale);
        const OverlayPlacement p = place_overlay(drawn, c.height, measured, fit);
        // Never the top cut off: the first line always lies inside the window.
        EXPECT_GE(p.panel.top, drawn.margin - 0.01f) << c.width << "x" << c.height;
        EXPECT_GE(p.line_tops.front(), 0.0f);
        if (fit.scale > min_overlay_scale) {  // it fits: every line inside the margins
            EXPECT_LE(p.panel.top + p.panel.height, static_cast<float>(c.height) - drawn.margin + 0.01f);
            EXPECT_LE(p.panel.left + p.panel.width, static_cast<float>(c.width) - drawn.margin + 0.01f)
                << c.width << "x" << c.height;
            for (std::size_t i = 0; i < measured.size(); ++i)
                EXPECT_LE(p.line_tops[i] + measured[i].height, p.panel.top + p.panel.height + 0.01f) << i;
        }
    }
}

TEST(OverlayLayout, KeyLinesFillTheColumnsTopToBottom) {
    const OverlaySizes s = overlay_sizes(96);
    const OverlayLine lines[] = {
        {20.0f, 100.0f},         // heading, across
        {20.0f, 50.0f, 30.0f},   // column 1
        {20.0f, 70.0f, 40.0f},   // column 1
        {20.0f, 60.0f, 80.0f},   // column 2
        {20.0f, 300.0f},         // note, across
    };
    const OverlayPlacement p = place_overlay(s, 400, lines, {1.0f, 2});
    const float top = p.line_tops[0];
    EXPECT_EQ(p.line_tops, (std::vector<float>{top, top + 23.0f, top + 46.0f, top + 23.0f, top + 69.0f}));
    // Each column's descriptions start past its own widest key; the second column past the first.
    EXPECT_FLOAT_EQ(p.description_lefts[1], 24.0f + 40.0f + 18.0f);
    EXPECT_FLOAT_EQ(p.description_lefts[2], 24.0f + 40.0f + 18.0f);
    const float second = 24.0f + (40.0f + 18.0f + 70.0f) + 24.0f;
    EXPECT_FLOAT_EQ(p.line_lefts[3], second);
    EXPECT_FLOAT_EQ(p.description_lefts[3], second + 80.0f + 18.0f);
    EXPECT_FLOAT_EQ(p.description_lefts[0], 0.0f);
    EXPECT_FLOAT_EQ(p.panel.width, 20.0f + 128.0f + 24.0f + 158.0f) << "the columns side by side are the widest row";
    EXPECT_FLOAT_EQ(p.panel.height, 20.0f + 4 * 20.0f + 3 * 3.0f);
    EXPECT_FLOAT_EQ(p.panel.top, 400.0f - 14.0f - p.panel.height);
    // The same lines in one column: one key column for all, below each other.
    const OverlayPlacement one = place_overlay(s, 400, lines);
    EXPECT_FLOAT_EQ(one.description_lefts[3], 24.0f + 80.0f + 18.0f);
    EXPECT_FLOAT_EQ(one.line_tops[3], one.line_tops[0] + 69.0f);
    EXPECT_FLOAT_EQ(one.panel.width, 20.0f + 300.0f);
}

}  // namespace
}  // namespace lx::core
