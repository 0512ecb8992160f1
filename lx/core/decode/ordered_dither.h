#pragma once
// Bringing 16-bit channels down to 8 bits with an 8 x 8 ordered (Bayer) pattern, so that smooth
// gradients of deep pictures do not band. Deterministic: the same row always gives the same bytes,
// which keeps cached and re-decoded pictures identical.

#include <cstdint>

namespace lx::core {

// The Bayer index (0-63) used for pixel `column` of row `row`; negative indices wrap like positive ones.
int bayer_value(std::int64_t row, std::int64_t column);

// One row of `width` pixels: `source` holds R, G, B, A as unsigned 16-bit values (premultiplied or
// not), `destination` receives B, G, R, A bytes. Each channel becomes
// min(255, floor(v / 257 + (b + 0.5) / 64)) for the pixel's Bayer value b, alpha included; the
// mapping is monotonic, so a premultiplied input stays premultiplied. Does nothing when a pointer is
// null or `width` is not positive.
void ordered_dither_row(const std::uint16_t* source, std::uint8_t* destination, std::int32_t width,
                        std::int32_t row);

}  // namespace lx::core
