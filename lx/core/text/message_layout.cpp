/*
 * Scales the sizes of the in-window message to the screen's DPI and places its lines, each centred
 * across and the block centred down the window. The caller supplies the measured widths and
 * heights, and gets back one left and one top per line.
 */
#include "lx/core/text/message_layout.h"

#include <algorithm>

namespace lx::core {

MessageSizes message_sizes(std::uint32_t dpi) {
    // 96 DPI is scale 1, so 144 gives 1.5; a DPI of 0 is taken as 96.
    const float s = static_cast<float>(dpi == 0 ? 96u : dpi) / 96.0f;
    const MessageSizes base;
    return {base.first_font * s, base.font * s, base.margin * s, base.gap * s};
}

float message_text_width(std::int32_t client_width, const MessageSizes& sizes) {
    return static_cast<float>(client_width) - 2.0f * sizes.margin;
}

MessagePlacement place_message(PixelSize client, const MessageSizes& sizes, std::span<const float> widths,
                               std::span<const float> heights) {
    MessagePlacement placement;
    const std::size_t count = std::min(widths.size(), heights.size());
    float block = 0.0f;
    for (std::size_t i = 0; i < count; ++i) block += heights[i] + (i == 0 ? 0.0f : sizes.gap);
    const float room = message_text_width(client.width, sizes);
    // Heights 40 and 20 with a gap of 10 make a block of 70; in a client 300 high the tops are 115
    // and 165. A block too tall starts at the margin and runs past the bottom.
    float y = std::max(sizes.margin, (static_cast<float>(client.height) - block) / 2.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const float width = std::min(widths[i], std::max(room, 0.0f));
        placement.lefts.push_back(std::max(sizes.margin, (static_cast<float>(client.width) - width) / 2.0f));
        placement.tops.push_back(y);
        y += heights[i] + sizes.gap;
    }
    return placement;
}

}  // namespace lx::core
