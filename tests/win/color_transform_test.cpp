// Colour management in the decode chain: which pictures are converted under "off", "on" and
// "always", the EXIF sRGB tag counting as no colour information, and the 16-bit chain meeting a
// transformer that only gives 8-bit output. (Wine's transform leaves pixels unchanged, so these
// tests look at which road was taken, not at colours.)

#include "src/win/colour/color_transform.h"

#include "src/win/decode/decode_image.h"
#include "src/win/colour/monitor_profile.h"
#include "tests/win/wic_doubles.h"
#include "tests/win/wic_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lx::win {
namespace {

using namespace lx::win::doubles;
using lx::core::DecodeStage;
using lx::win::testing::fixture_path;
using lx::win::testing::WicTest;

// Stages are matched by their text, since a probe point carries a name and not the enum value. The
// loop ends at count, so entries past the recorded ones are not looked at.
bool has_stage(const lx::core::TimingProbe& probe, DecodeStage stage) {
    for (int i = 0; i < probe.count; ++i)
        if (std::strcmp(probe.points[i].name, lx::core::decode_stage_name(stage)) == 0) return true;
    return false;
}

bool transformed(const lx::core::TimingProbe& probe) { return has_stage(probe, DecodeStage::color_transform); }

class ColorManagement : public WicTest {
protected:
    // The base set-up runs first, then the primary display's profile is looked up once per test,
    // so that the requests below can name a real profile.
    void SetUp() override {
        WicTest::SetUp();
        monitor = profile_for_monitor(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
    }
    std::wstring monitor;
};

TEST_F(ColorManagement, MonitorProfileIsReadFromTheDisplay) {
    EXPECT_FALSE(monitor.empty());
    // The path must not carry a null inside it. A length that still counted the terminator would
    // leave one at the end, and the string would then differ from the same path written without
    // it.
    EXPECT_EQ(monitor.find(L'\0'), std::wstring::npos);
    EXPECT_EQ(profile_for_monitor(nullptr), L"");
    EXPECT_EQ(profile_for_window(nullptr), L"");
    EXPECT_EQ(profile_of_dc(nullptr), L"");
}

TEST_F(ColorManagement, ModesChooseWhichPicturesAreConverted) {
    // Without a profile the rows with with_profile true would send the same empty string as the
    // others, and their result would say nothing about the mode.
    ASSERT_FALSE(monitor.empty());
    struct Case {
        const wchar_t* file;
        std::int32_t mode;
        bool with_profile;
        bool converted;
    } cases[] = {
        {L"profiled.png", 1, true, true},   // an embedded ICC profile
        {L"plain.png", 1, true, false},     // no colour information
        {L"plain.png", 2, true, true},      // "always": taken as sRGB
        {L"profiled.png", 0, true, false},  // "off"
        {L"profiled.png", 1, false, false},  // a monitor without a profile
        {L"plain.png", 2, false, false},
    };
    for (const auto& c : cases) {
        // Request and image are new for each case, so stages recorded for one picture cannot be
        // taken for those of the next.
        DecodeRequest request;
        request.color_mode = c.mode;
        request.monitor_profile = c.with_profile ? monitor : L"";
        DecodedImage image;
        ASSERT_EQ(decode_image(factory.Get(), fixture_path(c.file), request, image, nullptr, &image.stages), S_OK);
        EXPECT_EQ(transformed(image.stages), c.converted) << c.file << " mode " << c.mode << " profile " << c.with_profile;
        // The pixel format is the same whether or not a conversion took place, so it cannot tell
        // the roads apart; the recorded stage does that.
        EXPECT_TRUE(lx::win::testing::is_format(image.source.Get(), GUID_WICPixelFormat32bppPBGRA));
    }
}

// Each value is tried twice, first on embedded_color_context alone and then through a whole
// decode. The mode is left at its default, which here behaves as mode 1 does in the table above:
// the frame with a context is converted and the two without are not.
TEST_F(ColorManagement, ExifSrgbTagCountsAsNoColourInformation) {
    struct Case { UINT space; bool context; } cases[] = {{0, false}, {1, false}, {2, true}};
    for (const auto& c : cases) {
        ComPtr<FakeFrame> frame = make<FakeFrame>(FrameSpec{.width = 8, .height = 8, .exif_color_space = c.space});
        EXPECT_EQ(embedded_color_context(factory.Get(), frame.Get()) != nullptr, c.context) << c.space;

        // The steering factory hands decode_image the prepared decoder, so the frame comes from
        // the test and not from a file at the path passed below.
        ComPtr<SteeringFactory> steering = make<SteeringFactory>(factory);
        steering->decoder = make<FakeDecoder>(std::vector<ComPtr<IWICBitmapFrameDecode>>{frame});
        DecodeRequest request;
        request.monitor_profile = monitor;
        DecodedImage image;
        ASSERT_EQ(decode_image(steering.Get(), L"C:\\x.jpg", request, image, nullptr, &image.stages), S_OK);
        EXPECT_EQ(transformed(image.stages), c.context) << c.space;
    }
}

TEST_F(ColorManagement, DeepPictureLeavesThe16BitChainWhenTheTransformIsOnly8Bit) {
    ComPtr<IWICBitmap> deep;
    ASSERT_EQ(factory->CreateBitmap(16, 8, GUID_WICPixelFormat64bppPRGBA, WICBitmapCacheOnLoad, &deep), S_OK);
    ComPtr<SteeringFactory> steering = make<SteeringFactory>(factory);
    // The transformer is made to turn down 16-bit output, which forces the chain to fall back.
    // Mode 2 is set below because the frame is given no colour information and would otherwise
    // pass unconverted.
    steering->eight_bit_transforms = true;
    steering->decoder = make<FakeDecoder>(std::vector<ComPtr<IWICBitmapFrameDecode>>{make<FakeFrame>(FrameSpec{.backing = deep})});
    DecodeRequest request;
    request.color_mode = 2;
    request.monitor_profile = monitor;
    DecodedImage image;
    ASSERT_EQ(decode_image(steering.Get(), L"C:\\deep.png", request, image, nullptr, &image.stages), S_OK);
    ASSERT_TRUE(steering->last_transform);
    const std::vector<WICPixelFormatGUID> offered = steering->last_transform->offered;
    ASSERT_EQ(offered.size(), 3u);  // in order of preference until the first 8-bit one is taken
    EXPECT_EQ(offered[0], GUID_WICPixelFormat64bppPRGBA);
    EXPECT_EQ(offered[1], GUID_WICPixelFormat64bppRGBA);
    EXPECT_EQ(offered[2], GUID_WICPixelFormat32bppPBGRA);
    // bit_depth tells what the source held and stays 16, while wide_pixels tells what the chain
    // still carries, and that is 8 bits once the transform has given 32bppPBGRA.
    EXPECT_EQ(image.bit_depth, 16);
    EXPECT_FALSE(image.wide_pixels);
    EXPECT_TRUE(transformed(image.stages));
    EXPECT_FALSE(has_stage(image.stages, DecodeStage::tone_reduction));  // the ditherer never ran
    EXPECT_TRUE(lx::win::testing::is_format(image.source.Get(), GUID_WICPixelFormat32bppPBGRA));
}

// The transformer takes the first 8-bit format it is offered, so a list of one entry shows that no
// 16-bit format was tried before it. The deep picture above needed three offers to get to the same
// format.
TEST_F(ColorManagement, EightBitChainOffersOnly32BitFormats) {
    ComPtr<SteeringFactory> steering = make<SteeringFactory>(factory);
    steering->eight_bit_transforms = true;
    steering->decoder = make<FakeDecoder>(std::vector<ComPtr<IWICBitmapFrameDecode>>{make<FakeFrame>(FrameSpec{.width = 4, .height = 4})});
    DecodeRequest request;
    request.color_mode = 2;
    request.monitor_profile = monitor;
    DecodedImage image;
    ASSERT_EQ(decode_image(steering.Get(), L"C:\\a.jpg", request, image, nullptr, &image.stages), S_OK);
    ASSERT_TRUE(steering->last_transform);
    ASSERT_EQ(steering->last_transform->offered.size(), 1u);
    EXPECT_EQ(steering->last_transform->offered[0], GUID_WICPixelFormat32bppPBGRA);
}

}  // namespace
}  // namespace lx::win
