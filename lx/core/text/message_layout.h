#pragma once
// Where a message drawn in the picture's place goes (a picture that could not be opened says why
// there): its sizes at a DPI, the width its lines may take, and each line centred across the client
// area, the block of lines centred from top to bottom. Blank lines keep their height as spacing.

#include <cstdint>
#include <span>
#include <vector>

#include "lx/core/view/viewport.h"

namespace lx::core {

// The message's sizes in physical pixels: the sizes at 96 DPI times DPI / 96. Larger than the
// panel's, so that it reads from across the room in full screen too.
struct MessageSizes {
    float first_font = 22.0f;  // the first line: what went wrong
    float font = 16.0f;        // every other line
    float margin = 24.0f;      // kept free at the window's edges
    float gap = 4.0f;          // between lines
};

MessageSizes message_sizes(std::uint32_t dpi);

// The widest a line may be drawn in a client area of this width; 0 or less: too narrow for text.
float message_text_width(std::int32_t client_width, const MessageSizes& sizes);

struct MessagePlacement {
    std::vector<float> lefts;  // one per line
    std::vector<float> tops;
};

// Lines of the measured widths and heights: each centred across `client` (a line wider than the
// text width starts at the margin and is cut at the other), the block centred from top to bottom,
// from the top margin on when it is taller than the window.
MessagePlacement place_message(PixelSize client, const MessageSizes& sizes, std::span<const float> widths,
                               std::span<const float> heights);

}  // namespace lx::core
