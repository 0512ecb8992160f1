// Materializing a chain in bands of rows gives exactly the pixels one whole copy would.

#include "src/win/decode/materialize.h"

#include "tests/win/wic_doubles.h"
#include "tests/win/wic_test_support.h"

#include <gtest/gtest.h>

namespace lx::win {
namespace {

using namespace lx::win::doubles;
using lx::win::testing::pixels_of;
using lx::win::testing::WicTest;

class Materialize : public WicTest {};

TEST_F(Materialize, BandsJoinIntoTheWholePicture) {
    // 130 rows: two full bands and a band of two rows, every pixel different.
    constexpr UINT width = 7;
    // The last band is short, so the copy must cut its final step to the two rows left.
    constexpr UINT height = 2 * materialize_band_rows + 2;
    std::vector<BYTE> pixels(width * height * 4);
    // 7 * i alone repeats every 256 bytes; adding i / 251 breaks that, so byte 0 is 0 and byte 256
    // is 1, and a misplaced band is noticed.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<BYTE>(i * 7 + i / 251);
    // Alpha is set opaque because the format is premultiplied: with 255 there, no colour byte
    // exceeds it.
    for (std::size_t p = 3; p < pixels.size(); p += 4) pixels[p] = 0xFF;
    ComPtr<IWICBitmap> source;
    ASSERT_EQ(factory->CreateBitmapFromMemory(width, height, GUID_WICPixelFormat32bppPBGRA, width * 4,
                                              static_cast<UINT>(pixels.size()), pixels.data(), &source),
              S_OK);
    ComPtr<IWICBitmapScaler> identity;  // a lazily evaluated stage in front of the bitmap
    ASSERT_EQ(factory->CreateBitmapScaler(&identity), S_OK);
    // The size is the same in and out, so the scaler must hand over the values unchanged.
    ASSERT_EQ(identity->Initialize(source.Get(), width, height, WICBitmapInterpolationModeFant), S_OK);
    ComPtr<IWICBitmap> out;
    ASSERT_EQ(materialize_in_bands(factory.Get(), identity.Get(), out), S_OK);
    EXPECT_EQ(pixels_of(out.Get()), pixels);
}

// A decode nobody wants any more stops at the next band and leaves the slot.
TEST_F(Materialize, StopsBetweenBandsOnceThePictureIsNoLongerWanted) {
    struct Case { int wanted_bands; HRESULT expected; UINT rows; } cases[] = {
        {0, E_ABORT, 0},
        {1, E_ABORT, materialize_band_rows},
        {3, S_OK, 2 * materialize_band_rows + 2},  // every band was wanted
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted_bands);
        ComPtr<FakeFrame> source =
            make<FakeFrame>(FrameSpec{.width = 5, .height = 2 * materialize_band_rows + 2});
        int asked = 0;
        ComPtr<IWICBitmap> slot;
        EXPECT_EQ(materialize_in_bands(factory.Get(), source.Get(), slot, [&] { return asked++ < c.wanted_bands; }),
                  c.expected);
        EXPECT_EQ(source->rows_copied, c.rows);
        EXPECT_EQ(slot != nullptr, SUCCEEDED(c.expected));
    }
}

TEST_F(Materialize, RefusalsLeaveTheSlot) {
    ComPtr<IWICBitmap> slot;
    struct Case { FrameSpec frame_spec; HRESULT expected; } cases[] = {
        {FrameSpec{.width = 0, .height = 4}, E_FAIL},
        {FrameSpec{.width = 4, .height = 0x80000000u}, WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
        {FrameSpec{.width = 4, .height = 4, .format = GUID_WICPixelFormat32bppBGRA}, WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT},
    };
    for (const auto& c : cases) {
        ComPtr<FakeFrame> source = make<FakeFrame>(c.frame_spec);
        EXPECT_EQ(materialize_in_bands(factory.Get(), source.Get(), slot), c.expected);
        EXPECT_EQ(slot, nullptr);
        EXPECT_EQ(source->rows_copied, 0u);
    }
    EXPECT_EQ(materialize_in_bands(nullptr, nullptr, slot), E_POINTER);
}

}  // namespace
}  // namespace lx::win
