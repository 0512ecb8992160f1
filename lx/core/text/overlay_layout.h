#pragma once
// Where the text panel goes: its sizes at a DPI, the width its lines may take, and the panel and
// line positions in the lower-left corner of the client area, growing upward.

#include <cstdint>
#include <span>
#include <vector>

#include "lx/core/view/viewport.h"

namespace lx::core {

// The panel's sizes in physical pixels: the sizes at 96 DPI times DPI / 96.
struct OverlaySizes {
    float scale = 1.0f;
    float title_font = 15.0f;  // the first line
    float body_font = 12.5f;   // every other line
    float margin = 14.0f;      // between the panel and the window's edge
    float inset = 10.0f;       // between the panel's edge and its text
    float gap = 3.0f;          // between lines
    float radius = 6.0f;       // of the panel's corners
    float shadow = 1.0f;       // the text shadow's offset, right and down
    float key_gap = 18.0f;     // between the widest key text and the descriptions
};

OverlaySizes overlay_sizes(std::uint32_t dpi);

// The widest a line may be laid out in a client area of this width; 0 or less means the window is
// too narrow for a panel.
float overlay_text_width(std::int32_t client_width, const OverlaySizes& sizes);

// Where every description of a "key<TAB>description" line starts, from the text's left edge: past
// the widest key text. The panel places the two parts itself rather than through tab stops, which
// not every DirectWrite honours.
float overlay_description_column(float widest_key, const OverlaySizes& sizes);

struct OverlayPlacement {
    RectF panel;
    float text_left = 0.0f;
    std::vector<float> line_tops;  // one per line
};

// The panel for lines of the measured heights, as wide as the widest line, hugging the lower-left
// corner of a client area `client_height` tall.
OverlayPlacement place_overlay(const OverlaySizes& sizes, std::int32_t client_height, float widest,
                               std::span<const float> line_heights);

}  // namespace lx::core
