// The own ditherer on a real WIC bitmap: bands of 64 rows, the edges between bands, and refusals.

#include "src/win/decode/dither_to_8bit.h"

#include "lx/core/decode/ordered_dither.h"
#include "tests/win/wic_doubles.h"
#include "tests/win/wic_test_support.h"

#include <gtest/gtest.h>

namespace lx::win {
namespace {

using namespace lx::win::doubles;
using lx::win::testing::WicTest;

// Holds dither_to_8bit to the core row ditherer, whose output it must equal byte for byte, and to
// exact HRESULTs when it has to fail. The matching test uses a real WIC bitmap; the failing ones
// use fake frames, which can claim a huge size without holding its pixels and which count the rows
// copied from them. The failing tests also pin what the caller's output slot holds afterwards.
class DitherTo8Bit : public WicTest {};

TEST_F(DitherTo8Bit, EveryRowOfEveryBandMatchesTheRowDitherer) {
    // 129 rows: two full bands and one of a single row; values sweep every 16-bit step region.
    constexpr UINT width = 37;
    constexpr UINT height = 129;
    std::vector<std::uint16_t> deep(static_cast<std::size_t>(width) * height * 4);
    // The cast keeps bits 7 to 22 of the product: index 1 gives 20737779, which becomes 28403.
    // Being computed, the picture is the same on each run.
    for (std::size_t i = 0; i < deep.size(); ++i)
        deep[i] = static_cast<std::uint16_t>((i * 2654435761u) >> 7);
    // The format is premultiplied, so no colour may exceed its alpha; full alpha makes every swept
    // value valid.
    for (std::size_t p = 0; p < deep.size(); p += 4) deep[p + 3] = 65535;  // opaque
    ComPtr<IWICBitmap> source;
    ASSERT_EQ(factory->CreateBitmapFromMemory(width, height, GUID_WICPixelFormat64bppPRGBA, width * 8,
                                              static_cast<UINT>(deep.size() * 2), reinterpret_cast<BYTE*>(deep.data()),
                                              &source),
              S_OK);
    ComPtr<IWICBitmap> out;
    ASSERT_EQ(dither_to_8bit(factory.Get(), source.Get(), out), S_OK);
    ASSERT_TRUE(lx::win::testing::is_format(out.Get(), GUID_WICPixelFormat32bppPBGRA));

    std::vector<std::uint8_t> expected(static_cast<std::size_t>(width) * height * 4);
    // y counts from the top of the picture, not of the band: row 64 is expected as row 64 though
    // it opens the second band.
    for (UINT y = 0; y < height; ++y)
        lx::core::ordered_dither_row(&deep[static_cast<std::size_t>(y) * width * 4],
                                     &expected[static_cast<std::size_t>(y) * width * 4], width, static_cast<std::int32_t>(y));
    EXPECT_EQ(lx::win::testing::pixels_of(out.Get()), expected);
}

TEST_F(DitherTo8Bit, RefusesAndLeavesTheSlot) {
    ComPtr<IWICBitmap> slot;
    // The slot starts occupied, so a refusal that cleared or replaced it would show.
    factory->CreateBitmap(1, 1, GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad, &slot);
    IWICBitmap* before = slot.Get();
    // 8388608 pixels of 8 bytes over 64 rows make 2^32 bytes, one more than a UINT holds.
    struct Case { UINT width, height; HRESULT expected; } cases[] = {
        {0, 10, E_FAIL},
        {10, 0, E_FAIL},
        {8388608, 1, HRESULT_FROM_WIN32(ERROR_ARITHMETIC_OVERFLOW)},  // a band would pass 4 GiB
        {0x80000000u, 1, WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
    };
    for (const auto& c : cases) {
        ComPtr<FakeFrame> source = make<FakeFrame>(FrameSpec{
            .width = c.width, .height = c.height, .format = GUID_WICPixelFormat64bppPRGBA, .pixel = std::vector<BYTE>(8, 0)});
        EXPECT_EQ(dither_to_8bit(factory.Get(), source.Get(), slot), c.expected) << c.width;
        EXPECT_EQ(slot.Get(), before);
        // A refusal has to come before any pixel is asked for.
        EXPECT_EQ(source->rows_copied, 0u);
    }
    EXPECT_EQ(dither_to_8bit(nullptr, slot.Get(), slot), E_POINTER);
}

TEST_F(DitherTo8Bit, SourceFailureIsPassedOn) {
    // A source narrower than its claimed format: the band copy fails and nothing is handed back.
    ComPtr<FakeFrame> source = make<FakeFrame>(FrameSpec{
        .width = 4, .height = 3, .format = GUID_WICPixelFormat64bppPRGBA, .pixel = std::vector<BYTE>(16, 0)});
    ComPtr<IWICBitmap> slot;
    // The source's own error code must reach the caller unchanged.
    EXPECT_EQ(dither_to_8bit(factory.Get(), source.Get(), slot), E_INVALIDARG);
    EXPECT_EQ(slot, nullptr);
}

}  // namespace
}  // namespace lx::win
