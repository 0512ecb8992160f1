// A decode turned into memory for the window holds its pixels once when its layout is the picture
// itself (upright, at its decoded size, opaque): the source then reads the screen picture, giving
// back exactly the decoded pixels, for as long as anyone holds it. A translucent picture, a turned
// one or one larger than the window keeps pixels and layout apart, as every layout did before.

#include "src/win/draw/screen_picture.h"

#include "src/win/draw/screen_picture_source.h"
#include "tests/win/presenter_test_support.h"
#include "tests/win/wic_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace lx::win {
namespace {

using lx::core::PixelSize;
using lx::win::testing::pixels_of;
using Microsoft::WRL::ComPtr;

class ScreenLayout : public lx::win::testing::WicTest {};

std::vector<std::uint8_t> screen_bytes(const ScreenPicture& picture) {
    const std::span<std::uint32_t> pixels = picture.surface.pixels();
    std::vector<std::uint8_t> out(pixels.size() * 4);
    std::memcpy(out.data(), pixels.data(), out.size());
    return out;
}

// A chain the codec's scaler evaluates only when pulled, as a decode's is.
ComPtr<IWICBitmapSource> lazy(IWICImagingFactory* factory, IWICBitmapSource* source, PixelSize size) {
    ComPtr<IWICBitmapScaler> identity;
    if (FAILED(factory->CreateBitmapScaler(&identity)) ||
        FAILED(identity->Initialize(source, static_cast<UINT>(size.width), static_cast<UINT>(size.height),
                                    WICBitmapInterpolationModeFant)))
        return nullptr;
    return identity;
}

TEST_F(ScreenLayout, PixelsAreHeldOnceOnlyWhenTheLayoutIsThePictureItself) {
    struct Case {
        const char* name;
        PixelSize decoded;
        bool clear_right;
        std::int32_t orientation;
        PixelSize area;
        bool shared;
        PixelSize screen;
    } cases[] = {
        {"opaque, upright, at the size it is shown", {200, 100}, false, 1, {200, 150}, true, {200, 100}},
        {"translucent: laid over the background", {200, 100}, true, 1, {200, 150}, false, {200, 100}},
        {"turned by its orientation", {100, 60}, false, 6, {200, 150}, false, {60, 100}},
        {"larger than it is shown", {400, 200}, false, 1, {200, 150}, false, {200, 100}},
    };
    for (const Case& c : cases) {
        const DecodedImage decoded = lx::test::quadrant_picture(factory.Get(), c.decoded.width, c.decoded.height,
                                                                c.clear_right);
        const std::vector<std::uint8_t> expected = pixels_of(decoded.source.Get());
        const ComPtr<IWICBitmapSource> chain = lazy(factory.Get(), decoded.source.Get(), c.decoded);
        ASSERT_TRUE(chain) << c.name;
        LaidOutPicture laid;
        ASSERT_EQ(materialize_for_screen(factory.Get(), chain.Get(), c.decoded, c.decoded, c.orientation, c.area, laid),
                  S_OK)
            << c.name;
        EXPECT_EQ(laid.source_in_screen, c.shared) << c.name;
        ASSERT_TRUE(laid.screen) << c.name;
        EXPECT_EQ(laid.screen->surface.size(), c.screen) << c.name;
        EXPECT_EQ(laid.screen->orientation, c.orientation) << c.name;
        // Whatever the road, the source gives the decoded pixels, translucent ones as they were.
        EXPECT_EQ(pixels_of(laid.source.Get()), expected) << c.name;
        if (c.shared) {
            EXPECT_EQ(screen_bytes(*laid.screen), expected) << c.name;
            ComPtr<IWICBitmap> bitmap;
            EXPECT_FALSE(SUCCEEDED(laid.source.As(&bitmap))) << c.name;
            // A reader that converts the picture: the codec's own converter reads it.
            ComPtr<IWICBitmapSource> bgra;
            ASSERT_EQ(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, laid.source.Get(), &bgra), S_OK) << c.name;
            EXPECT_EQ(pixels_of(bgra.Get()), expected) << c.name;
        } else {
            ComPtr<IWICBitmap> bitmap;
            EXPECT_TRUE(SUCCEEDED(laid.source.As(&bitmap))) << c.name;
        }
        if (c.clear_right) {
            // The layout has the background where the picture is clear, the source keeps the clear pixel.
            EXPECT_EQ(laid.screen->surface.pixels()[199], window_background_pixel) << c.name;
            EXPECT_EQ(expected[199 * 4 + 3], 0) << c.name;
        }
    }

    // A chain that already is a bitmap is not copied on the road that keeps pixels and layout apart.
    const DecodedImage large = lx::test::quadrant_picture(factory.Get(), 400, 200);
    LaidOutPicture laid;
    ASSERT_EQ(materialize_for_screen(factory.Get(), large.source.Get(), {400, 200}, {400, 200}, 1, {200, 150}, laid),
              S_OK);
    EXPECT_EQ(laid.source.Get(), large.source.Get());
}

TEST_F(ScreenLayout, SourceReadsRectanglesOfTheScreenPictureAndKeepsItAlive) {
    auto picture = std::make_shared<ScreenPicture>();
    ASSERT_EQ(picture->surface.create({5, 3}), S_OK);
    for (std::uint32_t i = 0; i < 15; ++i) picture->surface.pixels()[i] = 0xFF000000u | (i * 0x010203u);
    ComPtr<IWICBitmapSource> source = make_screen_picture_source(picture);
    ASSERT_TRUE(source);
    std::weak_ptr<ScreenPicture> watched = picture;
    picture.reset();
    EXPECT_FALSE(watched.expired()) << "the source holds the picture";

    UINT width = 0, height = 0;
    WICPixelFormatGUID format{};
    ASSERT_EQ(source->GetSize(&width, &height), S_OK);
    EXPECT_EQ(width, 5u);
    EXPECT_EQ(height, 3u);
    ASSERT_EQ(source->GetPixelFormat(&format), S_OK);
    EXPECT_EQ(format, GUID_WICPixelFormat32bppPBGRA);

    // Two by two from (2, 1), into rows with room to spare.
    const WICRect rect{2, 1, 2, 2};
    std::uint32_t rows[2 * 3] = {};
    ASSERT_EQ(source->CopyPixels(&rect, 12, sizeof rows, reinterpret_cast<BYTE*>(rows)), S_OK);
    EXPECT_EQ(rows[0], 0xFF000000u | (7 * 0x010203u));
    EXPECT_EQ(rows[1], 0xFF000000u | (8 * 0x010203u));
    EXPECT_EQ(rows[3], 0xFF000000u | (12 * 0x010203u));
    EXPECT_EQ(rows[4], 0xFF000000u | (13 * 0x010203u));
    EXPECT_EQ(rows[2], 0u) << "the padding is not written";

    struct Refusal { const char* name; WICRect rect; UINT stride, size; HRESULT expected; } refusals[] = {
        {"past the right edge", {4, 0, 2, 1}, 8, 8, E_INVALIDARG},
        {"above the top", {0, -1, 1, 1}, 4, 4, E_INVALIDARG},
        {"a stride shorter than a row", {0, 0, 2, 1}, 4, 8, E_INVALIDARG},
        {"a buffer short of the last row", {0, 0, 2, 2}, 8, 12, WINCODEC_ERR_INSUFFICIENTBUFFER},
    };
    for (const Refusal& r : refusals) {
        std::uint32_t out[4] = {};
        EXPECT_EQ(source->CopyPixels(&r.rect, r.stride, r.size, reinterpret_cast<BYTE*>(out)), r.expected) << r.name;
    }

    source.Reset();
    EXPECT_TRUE(watched.expired()) << "the last reference lets the picture go";
}

}  // namespace
}  // namespace lx::win
