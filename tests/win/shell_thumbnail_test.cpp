// The shell's thumbnail cache standing in for a picture with no preview of its own, on the window's
// thread as the window asks for it. Wine has no cache: a double answers CoCreateInstance, registered
// in this process, so the program's own road (the system's class, asked for what it holds only) is
// the one under test.

#include "src/win/decode/decode_image.h"
#include "src/win/preview/shell_thumbnail.h"

#include "tests/tools/thumbnail_cache_double.h"
#include "tests/win/wic_doubles.h"
#include "tests/win/wic_test_support.h"

#include <gtest/gtest.h>

namespace lx::win {
namespace {

using lx::core::PixelSize;
using lx::core::PreviewNeed;
using namespace lx::win::doubles;
using lx::win::testing::fixture_path;
using lx::win::testing::pixels_of;
using lx::win::testing::WindowThreadWicTest;
using vesk_test::CachedAnswer;
using vesk_test::ThumbnailCacheDouble;

class ShellThumbnail : public WindowThreadWicTest {
protected:
    void SetUp() override {
        WindowThreadWicTest::SetUp();
        steering = make<SteeringFactory>(factory);
        auto classes = make<vesk_test::CacheClassFactory>([this]() -> IThumbnailCache* {
            cache = make<ThumbnailCacheDouble>([this](const std::wstring& path, UINT side) { return rule(path, side); });
            cache->AddRef();
            return cache.Get();
        });
        ASSERT_EQ(CoRegisterClassObject(__uuidof(LocalThumbnailCache), classes.Get(), CLSCTX_INPROC_SERVER,
                                        REGCLS_MULTIPLEUSE, &registration),
                  S_OK);
    }
    void TearDown() override {
        if (registration != 0) CoRevokeClassObject(registration);
        cache.Reset();
        steering.Reset();
        WindowThreadWicTest::TearDown();
    }

    HRESULT decode(const std::wstring& path, PreviewNeed need, PixelSize target = {1024, 640}) {
        image = DecodedImage{};
        steering->opened_path.clear();
        DecodeRequest request;
        request.target = target;
        request.preview = need;
        return decode_image(steering.Get(), path, request, image, nullptr, nullptr);
    }
    std::uint32_t middle_bgr() const {
        const std::vector<std::uint8_t> px = pixels_of(image.source.Get());
        const std::size_t at =
            (static_cast<std::size_t>(image.decoded_size.height / 2) * image.decoded_size.width +
             image.decoded_size.width / 2) * 4;
        if (px.size() < at + 4) return 0xFFFFFFFF;
        return std::uint32_t{px[at]} << 16 | px[at + 1] << 8 | px[at + 2];
    }

    std::function<CachedAnswer(const std::wstring&, UINT)> rule = [](const std::wstring&, UINT) {
        return CachedAnswer{};
    };
    ComPtr<SteeringFactory> steering;
    ComPtr<ThumbnailCacheDouble> cache;
    DWORD registration = 0;
    DecodedImage image;
};

TEST_F(ShellThumbnail, WhatTheCacheHoldsStandsInWhenTheNeedAcceptsIt) {
    struct Case {
        const char* name;
        const wchar_t* file;
        PreviewNeed need;
        CachedAnswer answer;
        HRESULT result;
        PixelSize size, layout;  // the thumbnail's, and the picture's it is laid out as (upright)
        UINT side;               // asked for: the fit's long side
    } cases[] = {
        {"a plain JPEG, held at the fit's size", L"wide.jpg", PreviewNeed::large, {S_OK, 960, 640, 0x3070D0},
         S_OK, {960, 640}, {1200, 800}, 960},
        {"nothing held", L"wide.jpg", PreviewNeed::large, {WTS_E_FAILEDEXTRACTION}, WINCODEC_ERR_CODECNOTHUMBNAIL,
         {}, {}, 960},
        {"a bitmap of another aspect", L"wide.jpg", PreviewNeed::any, {S_OK, 256, 256}, WINCODEC_ERR_CODECNOTHUMBNAIL,
         {}, {}, 960},
        {"a small one for a single flip", L"wide.jpg", PreviewNeed::large, {S_OK, 96, 64},
         WINCODEC_ERR_CODECNOTHUMBNAIL, {}, {}, 960},
        {"a small one while a key is held", L"wide.jpg", PreviewNeed::any, {S_OK, 96, 64, 0x3070D0}, S_OK, {96, 64},
         {1200, 800}, 960},
        // The shell's thumbnails are upright: a picture turned by its orientation is laid out turned.
        {"a JPEG of orientation 6", L"orient6.jpg", PreviewNeed::large, {S_OK, 48, 64, 0x3070D0}, S_OK, {48, 64},
         {48, 64}, 64},
        {"a TIFF of orientation 6", L"orient6.tif", PreviewNeed::large, {S_OK, 48, 64, 0x3070D0}, S_OK, {48, 64},
         {48, 64}, 64},
        {"a PNG", L"plain.png", PreviewNeed::large, {S_OK, 64, 48, 0x3070D0}, S_OK, {64, 48}, {64, 48}, 1024},
        {"a PNG, nothing held", L"plain.png", PreviewNeed::large, {WTS_E_FAILEDEXTRACTION},
         WINCODEC_ERR_CODECNOTHUMBNAIL, {}, {}, 1024},
    };
    for (const Case& c : cases) {
        rule = [&](const std::wstring&, UINT) { return c.answer; };
        const std::wstring path = fixture_path(c.file);
        EXPECT_EQ(decode(path, c.need), c.result) << c.name;
        ASSERT_TRUE(cache) << c.name;
        EXPECT_EQ(cache->asked_flags, WTS_INCACHEONLY) << c.name;  // never made on the window's thread
        EXPECT_EQ(cache->asked_side, c.side) << c.name;
        EXPECT_EQ(cache->asked_path, path) << c.name;
        // A JPEG's codec decodes the whole picture on opening, Wine's PNG codec too: neither is
        // opened for a stand-in, unless the cache gave one and a PNG's size is to be read.
        const bool png_read = c.file == std::wstring(L"plain.png") && c.result == S_OK;
        if (c.file != std::wstring(L"orient6.tif")) {
            EXPECT_EQ(!steering->opened_path.empty(), png_read) << c.name;
        }
        if (c.result != S_OK) continue;
        EXPECT_TRUE(image.embedded_preview) << c.name;
        EXPECT_EQ(image.decoded_size, c.size) << c.name;
        EXPECT_EQ(image.source_size, c.layout) << c.name;
        EXPECT_EQ(image.orientation, 1) << c.name;
        EXPECT_EQ(middle_bgr(), c.answer.bgr) << c.name;
    }
}

TEST_F(ShellThumbnail, TheCodecsOwnThumbnailComesFirst) {
    auto bitmap = [&](UINT w, UINT h) {
        ComPtr<IWICBitmap> b;
        EXPECT_TRUE(SUCCEEDED(factory->CreateBitmap(w, h, GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad, &b)));
        return ComPtr<IWICBitmapSource>(b);
    };
    // The file's orientation is 6: the cache's thumbnail is upright.
    rule = [](const std::wstring&, UINT) { return CachedAnswer{S_OK, 400, 600}; };
    FrameSpec shape;
    shape.width = 600;
    shape.height = 400;
    auto decoder = make<FakeDecoder>(std::vector<ComPtr<IWICBitmapFrameDecode>>{make<FakeFrame>(shape)});
    decoder->thumbnail = bitmap(300, 200);
    steering->decoder = decoder;
    // A file the shell can name; its decoder is the double.
    const std::wstring scan = fixture_path(L"orient6.tif");
    ASSERT_EQ(decode(scan, PreviewNeed::large), S_OK);
    EXPECT_EQ(image.decoded_size, (PixelSize{300, 200}));
    EXPECT_FALSE(cache && cache->requests > 0);  // the cache is not asked

    decoder->thumbnail.Reset();  // none of its own: the cache's
    ASSERT_EQ(decode(scan, PreviewNeed::large), S_OK);
    EXPECT_EQ(image.decoded_size, (PixelSize{400, 600}));
    EXPECT_EQ(image.source_size, (PixelSize{400, 600}));
    EXPECT_EQ(image.orientation, 1);
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->requests, 1);
}

// A camera RAW file's own preview is its first decode: nothing stands in for it, the cache unasked.
TEST_F(ShellThumbnail, NoneForACameraRawFile) {
    rule = [](const std::wstring&, UINT) { return CachedAnswer{S_OK, 600, 400}; };
    EXPECT_EQ(decode(L"C:\\photo.nef", PreviewNeed::any), WINCODEC_ERR_CODECNOTHUMBNAIL);
    EXPECT_FALSE(cache);
}

// The cache handed in through the opener: every failure on the way is no thumbnail, never an error
// of the decode; an answer of either alpha type is copied at its size.
vesk_test::CachedAnswer seam_answer;
HRESULT seam_result = S_OK;
HRESULT open_seam_cache(IThumbnailCache** cache) {
    if (FAILED(seam_result)) return seam_result;
    *cache = new ThumbnailCacheDouble([](const std::wstring&, UINT) { return seam_answer; });
    return S_OK;
}

TEST_F(ShellThumbnail, EveryFailureOnTheWayIsNoThumbnail) {
    struct Case { const char* name; HRESULT opened; CachedAnswer answer; PixelSize size; } cases[] = {
        {"no cache", REGDB_E_CLASSNOTREG, {S_OK, 96, 64}, {}},
        {"nothing held", S_OK, {WTS_E_FAILEDEXTRACTION}, {}},
        {"timed out", S_OK, {WTS_E_EXTRACTIONTIMEDOUT}, {}},
        {"a success that is not S_OK", S_OK, {S_FALSE, 96, 64}, {}},
        {"no bitmap behind the shared one", S_OK, {S_OK, 0, 0}, {}},
        {"an opaque bitmap", S_OK, {S_OK, 96, 64, 0x3070D0, WTSAT_RGB}, {96, 64}},
        {"a bitmap with alpha", S_OK, {S_OK, 96, 64, 0x3070D0, WTSAT_ARGB}, {96, 64}},
    };
    for (const Case& c : cases) {
        seam_result = c.opened;
        seam_answer = c.answer;
        const EmbeddedPreview got = cached_shell_thumbnail(factory.Get(), fixture_path(L"wide.jpg"), 960, open_seam_cache);
        EXPECT_EQ(got.size, c.size) << c.name;
        EXPECT_EQ(got.source != nullptr, c.size.valid()) << c.name;
        if (!got.source) continue;
        image = DecodedImage{};
        image.source = got.source;
        image.decoded_size = got.size;
        EXPECT_EQ(middle_bgr(), 0x3070D0u) << c.name;  // opaque: alpha 255 leaves the colour as it is
    }
}

// What Wine does without the double: there is no cache, and no stand-in.
TEST(ShellThumbnailOnThisSystem, NoCacheGivesNoStandIn) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        ComPtr<IWICImagingFactory> factory;
        ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                               IID_PPV_ARGS(&factory))));
        ComPtr<IThumbnailCache> cache;
        const HRESULT opened = open_local_thumbnail_cache(&cache);
        if (lx::win::testing::running_on_wine()) {
            EXPECT_TRUE(FAILED(opened));
        }
        if (FAILED(opened)) {
            EXPECT_FALSE(cached_shell_thumbnail(factory.Get(), fixture_path(L"wide.jpg"), 960).source);
            DecodedImage image;
            DecodeRequest request;
            request.target = {1024, 640};
            request.preview = PreviewNeed::large;
            EXPECT_EQ(decode_image(factory.Get(), fixture_path(L"wide.jpg"), request, image, nullptr, nullptr),
                      WINCODEC_ERR_CODECNOTHUMBNAIL);
        }
    }
    CoUninitialize();
}

}  // namespace
}  // namespace lx::win
