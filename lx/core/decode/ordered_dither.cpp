#include "lx/core/decode/ordered_dither.h"

namespace lx::core {
namespace {

constexpr std::uint8_t bayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

int wrap8(std::int64_t v) { return static_cast<int>(((v % 8) + 8) % 8); }

// floor((v * 128 + 257 + b * 514) / 32896) = floor(v / 257 + (b + 0.5) / 64), at most 65535 * 128 +
// 257 + 63 * 514 before the division, so 32 bits suffice.
std::uint8_t dither_channel(std::uint32_t v, std::uint32_t b) {
    const std::uint32_t q = (v * 128u + 257u + b * 514u) / 32896u;
    return static_cast<std::uint8_t>(q > 255u ? 255u : q);
}

}  // namespace

int bayer_value(std::int64_t row, std::int64_t column) { return bayer[wrap8(row)][wrap8(column)]; }

void ordered_dither_row(const std::uint16_t* source, std::uint8_t* destination, std::int32_t width,
                        std::int32_t row) {
    if (source == nullptr || destination == nullptr || width <= 0) return;
    const std::uint8_t* pattern = bayer[wrap8(row)];
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t b = pattern[x & 7];
        const std::uint16_t* in = source + 4 * static_cast<std::int64_t>(x);
        std::uint8_t* out = destination + 4 * static_cast<std::int64_t>(x);
        out[0] = dither_channel(in[2], b);
        out[1] = dither_channel(in[1], b);
        out[2] = dither_channel(in[0], b);
        out[3] = dither_channel(in[3], b);
    }
}

}  // namespace lx::core
