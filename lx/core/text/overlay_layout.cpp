#include "lx/core/text/overlay_layout.h"

namespace lx::core {

OverlaySizes overlay_sizes(std::uint32_t dpi) {
    const float s = static_cast<float>(dpi == 0 ? 96u : dpi) / 96.0f;
    const OverlaySizes base;
    return {s,
            base.title_font * s,
            base.body_font * s,
            base.margin * s,
            base.inset * s,
            base.gap * s,
            base.radius * s,
            base.shadow * s,
            base.key_gap * s};
}

float overlay_text_width(std::int32_t client_width, const OverlaySizes& sizes) {
    return static_cast<float>(client_width) - 2.0f * (sizes.inset + sizes.margin);
}

float overlay_description_column(float widest_key, const OverlaySizes& sizes) { return sizes.key_gap + widest_key; }

OverlayPlacement place_overlay(const OverlaySizes& sizes, std::int32_t client_height, float widest,
                               std::span<const float> line_heights) {
    float text_height = 0.0f;
    for (const float h : line_heights) text_height += h;
    const float gaps = line_heights.empty() ? 0.0f : static_cast<float>(line_heights.size() - 1) * sizes.gap;
    const float height = 2.0f * sizes.inset + text_height + gaps;

    OverlayPlacement placement;
    placement.panel = {sizes.margin, static_cast<float>(client_height) - sizes.margin - height,
                       2.0f * sizes.inset + widest, height};
    placement.text_left = sizes.margin + sizes.inset;
    float y = placement.panel.top + sizes.inset;
    for (const float h : line_heights) {
        placement.line_tops.push_back(y);
        y += h + sizes.gap;
    }
    return placement;
}

}  // namespace lx::core
