/*
 * Tests which pictures a full decode refuses and how many bytes it would take. A picture is
 * measured twice, as the codec's own rows and as the chain's 32- or 64-bit pixels, and either one
 * reaching 4 GiB gets past_bitmap_limit. The memory limit is a second test, held against the
 * codec's bytes alone. Byte counts are also checked directly, for row rounding and for products
 * beyond 64 bits.
 */
#include "lx/core/decode/decode_limits.h"

#include <gtest/gtest.h>

#include <limits>

namespace lx::core {
namespace {

constexpr std::uint64_t GiB = 1ull << 30;

// bpp sizes the codec's rows, while bpc decides the chain's width: 16 gives 64-bit pixels, the
// default 8 gives 32-bit ones even for a 1-bit picture.
PictureHeader picture(std::uint32_t width, std::uint32_t height, std::uint32_t bpp, std::uint32_t bpc = 8) {
    return {FormatFamily::png, width, height, bpp, bpc};
}

TEST(DecodeLimits, TheWholePictureMustFitOneWicBitmapInTheCodecsFormatAndTheChains) {
    // eight_bit narrows only the chain. At 26000 x 26000 RGBA 16 the chain would need 2.7 GB, but
    // the codec's 5.4 GB still refuses it.
    constexpr std::uint32_t auto_precision = 0, eight_bit = 1;
    struct Case {
        const char* what;
        PictureHeader header;
        std::uint32_t precision;
        DecodeRefusal refusal;
    } cases[] = {
        {"40000 x 40000 RGB: 4.8 GB in the codec", picture(40000, 40000, 24), auto_precision, DecodeRefusal::past_bitmap_limit},
        {"32768 x 32768 grey: the chain's 4 GiB exactly", picture(32768, 32768, 8), auto_precision, DecodeRefusal::past_bitmap_limit},
        {"32767 x 32768 grey: just below", picture(32767, 32768, 8), auto_precision, DecodeRefusal::none},
        {"30000 x 30000 RGB: 3.6 GB at 32 bits", picture(30000, 30000, 24), auto_precision, DecodeRefusal::none},
        {"20000 x 20000 RGBA", picture(20000, 20000, 32), auto_precision, DecodeRefusal::none},
        {"60000 x 60000 at 1 bit: small for the codec, 14 GB at 32", picture(60000, 60000, 1), auto_precision, DecodeRefusal::past_bitmap_limit},
        {"23170 x 23170 RGB 16: 64 bits just fit", picture(23170, 23170, 48, 16), auto_precision, DecodeRefusal::none},
        {"23171 x 23171 RGB 16: 64 bits pass", picture(23171, 23171, 48, 16), auto_precision, DecodeRefusal::past_bitmap_limit},
        {"23171 x 23171 RGB 16 under 8bit: 32 bits fit", picture(23171, 23171, 48, 16), eight_bit, DecodeRefusal::none},
        {"26000 x 26000 RGBA 16 under 8bit: the codec's 64 bits pass", picture(26000, 26000, 64, 16), eight_bit, DecodeRefusal::past_bitmap_limit},
        {"65535 x 1 row", picture(65535, 1, 64, 16), auto_precision, DecodeRefusal::none},
        {"2^31 x 2^31: 2^64 bytes, no wrap to 0", picture(0x80000000u, 0x80000000u, 32), auto_precision, DecodeRefusal::past_bitmap_limit},
        {"(2^32 - 1)^2 at 64 bits", picture(0xFFFFFFFFu, 0xFFFFFFFFu, 64, 16), auto_precision, DecodeRefusal::past_bitmap_limit},
        {"2^32 - 1 x 1 at 1 bit: 4 GiB wide in the chain", picture(0xFFFFFFFFu, 1, 1), auto_precision, DecodeRefusal::past_bitmap_limit},
    };
    // A memory limit of 0 means not known, so the bitmap limit alone decides these cases.
    for (const Case& c : cases) EXPECT_EQ(decode_refusal(c.header, c.precision, 0), c.refusal) << c.what;
}

TEST(DecodeLimits, BytesSaturateInsteadOfWrapping) {
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    // Codec rows round up to whole bytes: 3 pixels of 1 bit take 1 byte, times 5 rows is 5,
    // against 3 * 5 * 4 = 60 in the chain. The third case is 2^63, the largest power of two that
    // must come out exact, not saturated.
    struct Case { PictureHeader header; std::uint64_t codec, chain; } cases[] = {
        {picture(0xFFFFFFFFu, 0xFFFFFFFFu, 64, 16), most, most},
        {picture(0x80000000u, 0x80000000u, 32), most, most},  // 2^64 exactly
        {picture(0x80000000u, 0x40000000u, 32), most / 2 + 1, most / 2 + 1},
        {picture(3, 5, 1), 5, 60},        // a 3-pixel row of 1 bit is one byte
        {picture(1000, 10, 48, 16), 60000, 80000},
    };
    for (const Case& c : cases) {
        const FullDecodeBytes b = full_decode_bytes(c.header, 0);
        EXPECT_EQ(b.codec, c.codec) << c.header.width << " x " << c.header.height;
        EXPECT_EQ(b.chain, c.chain) << c.header.width << " x " << c.header.height;
    }
}

// The codec's whole picture must fit what the machine can give; the chain is reduced past it.
TEST(DecodeLimits, TheCodecsDecodeMustFitTheMemoryTheMachineCanGive) {
    const PictureHeader rgb = picture(20000, 20000, 24);  // 1.2 GB in the codec, 1.6 GB in the chain
    EXPECT_EQ(decode_refusal(rgb, 0, 1 * GiB), DecodeRefusal::past_memory);
    EXPECT_EQ(decode_refusal(rgb, 0, 1200000000), DecodeRefusal::none);  // exactly enough
    EXPECT_EQ(decode_refusal(rgb, 0, 1199999999), DecodeRefusal::past_memory);
    EXPECT_EQ(decode_refusal(rgb, 0, 0), DecodeRefusal::none);  // not known: only the bitmap limit
    // 64 GiB would hold the codec's 4.8 GB, so ample memory does not lift the bitmap limit.
    EXPECT_EQ(decode_refusal(picture(40000, 40000, 24), 0, 64 * GiB), DecodeRefusal::past_bitmap_limit);
}

}  // namespace
}  // namespace lx::core
