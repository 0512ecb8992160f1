#include "lx/core/decode/decode_rules.h"

#include <limits>

namespace lx::core {
namespace {

constexpr std::uint32_t int32_max = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());

}  // namespace

std::uint32_t bits_per_channel_of(std::uint32_t bits_per_pixel, std::uint32_t channel_count) {
    return channel_count == 0 ? 0 : bits_per_pixel / channel_count;
}

bool wants_16bit(std::int32_t bit_depth, std::uint32_t precision) { return precision != 1 && bit_depth > 8; }

std::int32_t page_count_of(bool count_read, std::uint32_t count) {
    if (!count_read || count == 0) return 1;
    return count > int32_max ? static_cast<std::int32_t>(int32_max) : static_cast<std::int32_t>(count);
}

std::uint32_t frame_to_decode(std::int32_t requested, std::int32_t page_count) {
    if (requested < 0 || requested >= page_count) return 0;
    return static_cast<std::uint32_t>(requested);
}

bool usable_frame_side(std::uint32_t side) { return side >= 1 && side <= int32_max; }

PixelSize reduced_request(PixelSize source, std::int32_t factor) {
    if (factor < 1) factor = 1;
    return {source.width / factor, source.height / factor};
}

bool reduced_answer_usable(PixelSize source, std::uint32_t width, std::uint32_t height, PixelSize fit) {
    if (!usable_frame_side(width) || !usable_frame_side(height)) return false;
    if (static_cast<std::int64_t>(width) >= source.width) return false;
    if (fit.valid() && (static_cast<std::int64_t>(width) < fit.width || static_cast<std::int64_t>(height) < fit.height))
        return false;
    return true;
}

bool scaler_needed(bool high_quality, PixelSize fit, PixelSize current) {
    return high_quality && fit.valid() && (fit.width < current.width || fit.height < current.height);
}

std::uint64_t pixel_rows_bytes(std::int64_t width, std::int64_t rows, std::uint32_t bits_per_pixel) {
    if (width <= 0 || rows <= 0 || bits_per_pixel == 0) return 0;
    // A 32-bit side times at most 128 bits per pixel stays far inside 64 bits.
    const std::uint64_t row = (static_cast<std::uint64_t>(width) * bits_per_pixel + 7) / 8;
    return row * static_cast<std::uint64_t>(rows);
}

bool fits_wic_size(std::uint64_t bytes) { return bytes <= std::numeric_limits<std::uint32_t>::max(); }

DitherBand dither_band(std::int64_t width) {
    if (width <= 0 || width > static_cast<std::int64_t>(int32_max)) return {};
    const std::uint64_t stride = pixel_rows_bytes(width, 1, 64);
    const std::uint64_t bytes = stride * dither_band_rows;
    if (!fits_wic_size(bytes)) return {};
    return {static_cast<std::uint32_t>(stride), dither_band_rows, static_cast<std::uint32_t>(bytes)};
}

}  // namespace lx::core
