#include "lx/core/decode/ordered_dither.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace lx::core {
namespace {

// One pixel dithered at the position of the row whose Bayer value is `b`; returns the output bytes.
std::array<std::uint8_t, 4> dither_at_value(std::array<std::uint16_t, 4> rgba, int b) {
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            if (bayer_value(row, column) != b) continue;
            std::vector<std::uint16_t> source(4 * 8, 0);
            std::copy(rgba.begin(), rgba.end(), source.begin() + 4 * column);
            std::vector<std::uint8_t> out(4 * 8, 0xEE);
            ordered_dither_row(source.data(), out.data(), 8, row);
            return {out[4 * column], out[4 * column + 1], out[4 * column + 2], out[4 * column + 3]};
        }
    }
    ADD_FAILURE() << "no position has Bayer value " << b;
    return {};
}

TEST(OrderedDither, BayerMatrixIsTheStandardPermutation) {
    const int first_row[8] = {0, 32, 8, 40, 2, 34, 10, 42};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(bayer_value(0, c), first_row[c]);
    std::array<int, 64> seen{};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) ++seen[bayer_value(r, c)];
    for (int v = 0; v < 64; ++v) EXPECT_EQ(seen[v], 1) << v;
    // Rows and columns repeat every 8, negative row indices included.
    EXPECT_EQ(bayer_value(-1, 0), bayer_value(7, 0));
    EXPECT_EQ(bayer_value(9, 10), bayer_value(1, 2));
    EXPECT_EQ(bayer_value(-9, 3), bayer_value(7, 3));
}

TEST(OrderedDither, NumericExamples) {
    struct Case { std::uint16_t v; int b; std::uint8_t out; } cases[] = {
        {65535, 63, 255}, {65535, 0, 255}, {0, 0, 0},    {0, 63, 0},
        {128, 31, 0},     {128, 32, 1},    {128, 63, 1}, {128, 0, 0},
        {32768, 0, 127},  {32768, 31, 127}, {32768, 32, 128}, {32768, 63, 128},
        {257 * 200, 0, 200}, {257 * 200, 63, 200},  // exact 8-bit values survive at every b
    };
    for (const auto& c : cases) {
        const auto out = dither_at_value({c.v, c.v, c.v, c.v}, c.b);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.out) << "v=" << c.v << " b=" << c.b << " i=" << i;
    }
}

TEST(OrderedDither, WritesBgraFromRgbaWithOneBayerValueForAllChannels) {
    const auto out = dither_at_value({257 * 10, 257 * 20, 257 * 30, 257 * 40}, 17);
    EXPECT_EQ(out, (std::array<std::uint8_t, 4>{30, 20, 10, 40}));
    // 128 sits half a step above 0: it rounds up exactly where b >= 32, the same for alpha.
    const auto half = dither_at_value({0, 128, 0, 128}, 40);
    EXPECT_EQ(half, (std::array<std::uint8_t, 4>{0, 1, 0, 1}));
}

TEST(OrderedDither, PremultipliedInputNeverGivesColourAboveAlpha) {
    // Every 16-bit value v next to v - 1 and v / 2 under every Bayer value (the pixel is shifted
    // by 0-7 columns over the 8 rows): the mapping is monotonic, so colour <= alpha is kept.
    constexpr std::int32_t width = 65536 + 8;
    std::vector<std::uint16_t> source(4 * static_cast<std::size_t>(width));
    std::vector<std::uint8_t> out(4 * static_cast<std::size_t>(width));
    for (int shift = 0; shift < 8; ++shift) {
        std::fill(source.begin(), source.end(), 0);
        for (std::int32_t v = 0; v < 65536; ++v) {
            std::uint16_t* p = &source[4 * static_cast<std::size_t>(v + shift)];
            p[0] = static_cast<std::uint16_t>(v);
            p[1] = static_cast<std::uint16_t>(v > 0 ? v - 1 : 0);
            p[2] = static_cast<std::uint16_t>(v / 2);
            p[3] = static_cast<std::uint16_t>(v);
        }
        for (int row = 0; row < 8; ++row) {
            ordered_dither_row(source.data(), out.data(), width, row);
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint8_t* q = &out[4 * static_cast<std::size_t>(x)];
                ASSERT_LE(q[0], q[3]) << x;
                ASSERT_LE(q[1], q[3]) << x;
                ASSERT_LE(q[2], q[3]) << x;
            }
        }
    }
}

TEST(OrderedDither, IgnoresNullPointersAndEmptyRows) {
    std::uint16_t source[4] = {65535, 65535, 65535, 65535};
    std::uint8_t out[4] = {7, 7, 7, 7};
    ordered_dither_row(nullptr, out, 1, 0);
    ordered_dither_row(source, out, 0, 0);
    ordered_dither_row(source, out, -3, 0);
    ordered_dither_row(source, nullptr, 1, 0);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[3], 7);
}

}  // namespace
}  // namespace lx::core
