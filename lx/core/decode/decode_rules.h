#pragma once
// The decisions of the decode chain that need no codec: which frame, which chain depth, whether a
// codec's reduced decode is worth taking, whether the high-quality scaler runs, and the byte counts
// of the buffers, all in 64 bits before anything is handed to a 32-bit interface.

#include "lx/core/view/viewport.h"

#include <cstdint>

namespace lx::core {

// Bits per channel of a pixel format; 0 when it has no channels.
std::uint32_t bits_per_channel_of(std::uint32_t bits_per_pixel, std::uint32_t channel_count);

// The 16-bit chain is for pictures deeper than 8 bits, and not under "8bit" precision (1).
bool wants_16bit(std::int32_t bit_depth, std::uint32_t precision);

// The frames a decoder reports: at least 1 (a failed count or 0 counts as 1), at most INT32_MAX.
std::int32_t page_count_of(bool count_read, std::uint32_t count);

// The frame to decode: the requested one, or 0 when it is negative or not below the page count.
std::uint32_t frame_to_decode(std::int32_t requested, std::int32_t page_count);

// A frame side a codec reports is usable when it is 1 .. INT32_MAX.
bool usable_frame_side(std::uint32_t side);

// The size the codec is asked for in a reduced decode: each side divided by the factor.
PixelSize reduced_request(PixelSize source, std::int32_t factor);

// Whether the codec's closest size (`width` x `height`) is worth decoding: both sides positive and
// within the 32-bit signed range, narrower than the source, and not smaller than a valid fit size
// in either direction (a smaller decode would have to be enlarged again).
bool reduced_answer_usable(PixelSize source, std::uint32_t width, std::uint32_t height, PixelSize fit);

// The high-quality scaler runs when asked for and the fit size is valid and smaller than the
// current size in width or height.
bool scaler_needed(bool high_quality, PixelSize fit, PixelSize current);

// Bytes of `rows` rows of `width` pixels at `bits_per_pixel`, rows rounded up to whole bytes;
// 0 for non-positive arguments. Never wraps for 32-bit sides.
std::uint64_t pixel_rows_bytes(std::int64_t width, std::int64_t rows, std::uint32_t bits_per_pixel);

// True when a byte count fits the 32-bit sizes and strides WIC copies with.
bool fits_wic_size(std::uint64_t bytes);

// The ditherer's source band: up to 64 rows of width x 8 bytes. All zero when the width is not
// positive or a band would not fit a 32-bit WIC buffer size.
struct DitherBand {
    std::uint32_t stride = 0;
    std::uint32_t rows = 0;
    std::uint32_t bytes = 0;
};
inline constexpr std::uint32_t dither_band_rows = 64;
DitherBand dither_band(std::int64_t width);

}  // namespace lx::core
