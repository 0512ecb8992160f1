// A file's own preview decoded in place of the picture: a camera JPEG's through the program's
// reader and the system's JPEG codec, other formats' from the codec's offers (doubles, since
// Wine's codecs offer none).

#include "src/win/decode/decode_image.h"
#include "src/win/colour/monitor_profile.h"

#include "tests/win/wic_doubles.h"
#include "tests/win/wic_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lx::win {
namespace {

using lx::core::PixelSize;
using lx::core::PreviewNeed;
using namespace lx::win::doubles;
using lx::win::testing::fixture_path;
using lx::win::testing::pixels_of;
using lx::win::testing::WicTest;

bool has_stage(const lx::core::TimingProbe& probe, lx::core::DecodeStage stage) {
    for (int i = 0; i < probe.count; ++i)
        if (std::strcmp(probe.points[i].name, lx::core::decode_stage_name(stage)) == 0) return true;
    return false;
}

class EmbeddedPreview : public WicTest {
protected:
    void SetUp() override {
        WicTest::SetUp();
        steering = make<SteeringFactory>(factory);
    }
    void TearDown() override {
        steering.Reset();
        WicTest::TearDown();
    }

    HRESULT decode(const std::wstring& path, PreviewNeed need, PixelSize target = {1024, 640}) {
        image = DecodedImage{};
        DecodeRequest request;
        request.target = target;
        request.preview = need;
        request.monitor_profile = profile_for_monitor(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
        return decode_image(steering.Get(), path, request, image, nullptr, &image.stages);
    }

    // The colour of the picture's middle pixel, as 0xRRGGBB.
    std::uint32_t middle() const {
        const std::vector<std::uint8_t> px = pixels_of(image.source.Get());
        const std::size_t at = (static_cast<std::size_t>(image.decoded_size.height / 2) * image.decoded_size.width +
                                image.decoded_size.width / 2) * 4;
        if (px.size() < at + 4) return 0xFFFFFFFF;
        return std::uint32_t{px[at + 2]} << 16 | px[at + 1] << 8 | px[at];
    }
    static bool magenta(std::uint32_t c) { return (c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) < 60 && (c & 0xFF) > 200; }

    ComPtr<SteeringFactory> steering;
    DecodedImage image;
};

TEST_F(EmbeddedPreview, CameraLargePreviewStandsInWithThePicturesLayoutProfileAndOrientation) {
    // The picture first: what the codec makes of its orientation (Wine's JPEG codec reads no
    // metadata; the program's own reader then gives it).
    ASSERT_EQ(decode(fixture_path(L"camera-large.jpg"), PreviewNeed::none), S_OK);
    EXPECT_FALSE(image.embedded_preview);
    EXPECT_EQ(image.decoded_size, (PixelSize{600, 400}));
    EXPECT_FALSE(magenta(middle()));
    EXPECT_EQ(image.orientation, 6);

    steering->opened_path.clear();
    ASSERT_EQ(decode(fixture_path(L"camera-large.jpg"), PreviewNeed::large), S_OK);
    EXPECT_TRUE(image.embedded_preview);
    EXPECT_EQ(image.decoded_size, (PixelSize{300, 200}));
    EXPECT_EQ(image.source_size, (PixelSize{600, 400}));  // laid out as the picture
    EXPECT_EQ(image.orientation, 6);
    // The picture's own codec is never opened for its preview: it may decode the whole picture
    // on opening. Its ICC profile comes from its APP2 segments, and the preview is converted from it.
    EXPECT_TRUE(steering->opened_path.empty());
    EXPECT_TRUE(has_stage(image.stages, lx::core::DecodeStage::color_transform));
    EXPECT_TRUE(magenta(middle())) << std::hex << middle();
}

// The preview takes the header record's orientation; the picture the codec's metadata, or the
// program's own reader when the codec gives none (Wine's JPEG codec). Both follow one rule for a
// malformed tag, so the preview never comes up turned another way than the picture after it.
TEST_F(EmbeddedPreview, AMalformedOrientationTagTurnsThePreviewAndThePictureAlike) {
    struct Case { const wchar_t* name; std::int32_t orientation; } cases[] = {
        {L"camera-orientation-pair.jpg", 6},      // two SHORTs: the first counts
        {L"camera-orientation-long.jpg", 6},      // written as a LONG
        {L"camera-orientation-nine.jpg", 1},      // outside 1..8
        {L"camera-orientation-past-end.jpg", 1},  // the values lie past the file's end
    };
    for (const Case& c : cases) {
        ASSERT_EQ(decode(fixture_path(c.name), PreviewNeed::none), S_OK) << c.name;
        EXPECT_FALSE(image.embedded_preview) << c.name;
        const std::int32_t picture = image.orientation;
        ASSERT_EQ(decode(fixture_path(c.name), PreviewNeed::large), S_OK) << c.name;
        EXPECT_TRUE(image.embedded_preview) << c.name;
        EXPECT_EQ(image.orientation, picture) << c.name;
        EXPECT_EQ(picture, c.orientation) << c.name;
        EXPECT_EQ(lx::core::oriented_size(image.source_size, image.orientation),
                  lx::core::oriented_size(PixelSize{600, 400}, c.orientation)) << c.name;
    }
}

TEST_F(EmbeddedPreview, ThumbnailsOnlyWhenTheyFitTheNeedAndTheAspect) {
    struct Case { const wchar_t* name; PreviewNeed need; HRESULT result; PixelSize size; } cases[] = {
        {L"camera-thumbnail.jpg", PreviewNeed::large, WINCODEC_ERR_CODECNOTHUMBNAIL, {}},  // 120 < half of 600
        {L"camera-thumbnail.jpg", PreviewNeed::any, S_OK, {120, 80}},
        {L"camera-stale.jpg", PreviewNeed::any, WINCODEC_ERR_CODECNOTHUMBNAIL, {}},  // square, from before a crop
        {L"wide.jpg", PreviewNeed::any, WINCODEC_ERR_CODECNOTHUMBNAIL, {}},          // none at all
    };
    for (const Case& c : cases) {
        steering->opened_path.clear();
        EXPECT_EQ(decode(fixture_path(c.name), c.need), c.result) << static_cast<int>(c.need);
        // With a preview to show or without, the picture's own codec is never opened: it may
        // decode the whole picture on opening, which a flip must not wait for.
        EXPECT_TRUE(steering->opened_path.empty()) << static_cast<int>(c.need);
        if (c.result == S_OK) {
            EXPECT_TRUE(image.embedded_preview);
            EXPECT_EQ(image.decoded_size, c.size);
            EXPECT_TRUE(magenta(middle()));
        }
    }
}

TEST_F(EmbeddedPreview, OtherFormatsTakeTheCodecsPreviewOrThumbnail) {
    auto bitmap = [&](UINT w, UINT h) {
        ComPtr<IWICBitmap> b;
        EXPECT_TRUE(SUCCEEDED(factory->CreateBitmap(w, h, GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad, &b)));
        return ComPtr<IWICBitmapSource>(b);
    };
    struct Case { const char* name; PixelSize preview, thumbnail, container_thumbnail; PreviewNeed need; HRESULT result; PixelSize size; } cases[] = {
        {"container preview, large enough", {300, 200}, {60, 40}, {}, PreviewNeed::large, S_OK, {300, 200}},
        {"the container's thumbnail, larger than the frame's", {}, {60, 40}, {330, 220}, PreviewNeed::large, S_OK, {330, 220}},
        {"small thumbnail while a key is held", {}, {150, 100}, {}, PreviewNeed::any, S_OK, {150, 100}},
        {"small thumbnail for a single flip", {}, {150, 100}, {}, PreviewNeed::large, WINCODEC_ERR_CODECNOTHUMBNAIL, {}},
        {"stale preview of another aspect", {300, 300}, {}, {}, PreviewNeed::any, WINCODEC_ERR_CODECNOTHUMBNAIL, {}},
        {"nothing offered", {}, {}, {}, PreviewNeed::any, WINCODEC_ERR_CODECNOTHUMBNAIL, {}},
    };
    for (const Case& c : cases) {
        FrameSpec shape;
        shape.width = 600;
        shape.height = 400;
        shape.reader = make<FakeQueryReader>(std::map<std::wstring, QueryAnswer>{{L"/ifd/{ushort=274}", QueryAnswer{VT_UI2, 6, {}}}});
        shape.exif_color_space = 2;  // Adobe RGB
        if (c.thumbnail.valid()) shape.thumbnail = bitmap(c.thumbnail.width, c.thumbnail.height);
        auto decoder = make<FakeDecoder>(std::vector<ComPtr<IWICBitmapFrameDecode>>{make<FakeFrame>(shape)});
        if (c.preview.valid()) decoder->preview = bitmap(c.preview.width, c.preview.height);
        if (c.container_thumbnail.valid())
            decoder->thumbnail = bitmap(c.container_thumbnail.width, c.container_thumbnail.height);
        steering->decoder = decoder;
        steering->color_contexts = 0;
        EXPECT_EQ(decode(L"C:\\scan.tif", c.need), c.result) << c.name;
        if (c.result == S_OK) {
            EXPECT_EQ(image.orientation, 6) << c.name;  // the picture's
            EXPECT_GT(steering->color_contexts, 0) << c.name;  // the picture's profile
            EXPECT_EQ(image.decoded_size, c.size) << c.name;
            EXPECT_EQ(image.source_size, (PixelSize{600, 400})) << c.name;
        }
    }
}

}  // namespace
}  // namespace lx::win
