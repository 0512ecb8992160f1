#include "lx/core/decode/decode_limits.h"

#include "lx/core/decode/decode_rules.h"

#include <limits>

namespace lx::core {
namespace {

constexpr std::uint64_t saturated = std::numeric_limits<std::uint64_t>::max();

std::uint64_t times(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > saturated / a) return saturated;
    return a * b;
}

}  // namespace

FullDecodeBytes full_decode_bytes(const PictureHeader& header, std::uint32_t precision) {
    // A 32-bit width times at most 2^32 bits a pixel cannot wrap before the division.
    const std::uint64_t codec_row = (std::uint64_t{header.width} * header.bits_per_pixel + 7) / 8;
    const bool wide = wants_16bit(static_cast<std::int32_t>(header.bits_per_channel), precision);
    return {times(codec_row, header.height), times(times(header.width, header.height), wide ? 8 : 4)};
}

DecodeRefusal decode_refusal(const PictureHeader& header, std::uint32_t precision, std::uint64_t memory_available) {
    const FullDecodeBytes bytes = full_decode_bytes(header, precision);
    if (bytes.codec > wic_bitmap_limit_bytes || bytes.chain > wic_bitmap_limit_bytes)
        return DecodeRefusal::past_bitmap_limit;
    if (memory_available != 0 && bytes.codec > memory_available) return DecodeRefusal::past_memory;
    return DecodeRefusal::none;
}

}  // namespace lx::core
