// The decode chain on real files drawn by scripts/make_fixtures.sh, and on files written here:
// a camera RAW-style TIFF with an embedded JPEG preview, and a BMP that claims a width of 0.

#include "src/win/decode/decode_image.h"

#include "lx/core/readers/byte_source.h"
#include "lx/core/readers/tiff_reader.h"
#include "src/win/preview/raw_preview_decoder.h"
#include "tests/win/raw_style_file.h"
#include "tests/win/wic_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lx::win {
namespace {

using lx::core::PixelSize;
using lx::win::testing::fixture_path;
using lx::win::testing::pixels_of;
using lx::win::testing::read_file;
using lx::win::testing::running_on_wine;
using lx::win::testing::temp_path;
using lx::win::testing::WicTest;
using lx::win::testing::write_file;

class DecodeFiles : public WicTest {
protected:
    HRESULT decode(const std::wstring& path, const DecodeRequest& request = DecodeRequest{}) {
        image = DecodedImage{};
        return decode_image(factory.Get(), path, request, image, &image.memory, &image.stages);
    }
    DecodedImage image;
};

std::vector<std::string> stage_names(const lx::core::TimingProbe& probe) {
    std::vector<std::string> names;
    for (int i = 0; i < probe.count; ++i) names.emplace_back(probe.points[i].name);
    return names;
}

using lx::test::put16;
using lx::test::put32;
using lx::test::raw_style_file;

TEST_F(DecodeFiles, CameraRawOpensThroughItsEmbeddedPreview) {
    const std::vector<std::uint8_t> preview = read_file(fixture_path(L"preview.jpg"));  // 320 x 240, red
    ASSERT_FALSE(preview.empty());
    const std::wstring path = temp_path(L"vesk_preview.dng");
    ASSERT_TRUE(write_file(path, raw_style_file(400, 300, 6, preview)));

    DecodeRequest request;
    request.materialize = false;
    ASSERT_EQ(decode(path, request), S_OK);
    EXPECT_TRUE(image.raw_preview);
    EXPECT_TRUE(image.raw_preview_full);  // 320 x 240 is four fifths of 400 x 300
    EXPECT_EQ(image.source_size, (PixelSize{320, 240}));
    EXPECT_EQ(image.orientation, 6);
    // Unmaterialized, the chain still reads from the preview bytes, which the record keeps.
    ASSERT_NE(image.preview_bytes, nullptr);
    EXPECT_EQ(*image.preview_bytes, preview);
    std::vector<std::uint8_t> px = pixels_of(image.source.Get());
    ASSERT_EQ(px.size(), 320u * 240u * 4u);
    EXPECT_GT(px[2], 240);  // red
    EXPECT_LT(px[0], 16);

    request.materialize = true;
    ASSERT_EQ(decode(path, request), S_OK);
    EXPECT_TRUE(image.raw_preview);
    EXPECT_EQ(image.preview_bytes, nullptr);  // materialized: the bytes are let go

    // The sensor road: the codec reads the file itself.
    request.sensor_decode = true;
    ASSERT_EQ(decode(path, request), S_OK);
    EXPECT_FALSE(image.raw_preview);
    EXPECT_FALSE(image.raw_preview_full);
    EXPECT_EQ(image.source_size, (PixelSize{400, 300}));
    EXPECT_EQ(image.orientation, 6);  // from the TIFF metadata this time
    px = pixels_of(image.source.Get());
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(px[0], 0xFF);  // blue
    EXPECT_EQ(px[2], 0x00);
    DeleteFileW(path.c_str());
}

TEST_F(DecodeFiles, PreviewsUpTo64MiBAreRead) {
    // The preview JPEG padded with zeros after its end, which JPEG decoders ignore.
    std::vector<std::uint8_t> preview = read_file(fixture_path(L"preview.jpg"));
    ASSERT_FALSE(preview.empty());
    const std::wstring path = temp_path(L"vesk_large_preview.arw");
    struct Case { std::uint64_t length; bool from_preview; } cases[] = {
        {max_raw_preview_bytes, true},
        {max_raw_preview_bytes + 1, false},  // too long: the codec reads the sensor data instead
    };
    for (const auto& c : cases) {
        preview.resize(static_cast<std::size_t>(c.length), 0);
        ASSERT_TRUE(write_file(path, raw_style_file(40, 30, 1, preview)));
        ASSERT_EQ(decode(path), S_OK) << c.length;
        EXPECT_EQ(image.raw_preview, c.from_preview) << c.length;
        EXPECT_EQ(image.source_size, c.from_preview ? (PixelSize{320, 240}) : (PixelSize{40, 30})) << c.length;
    }
    DeleteFileW(path.c_str());
}

TEST_F(DecodeFiles, CameraRawWithoutPreviewFallsBackToTheCodec) {
    // A RAW-style TIFF without a preview: the system codec opens it as it is.
    const std::wstring bare = temp_path(L"vesk_nopreview.nef");
    ASSERT_TRUE(write_file(bare, raw_style_file(40, 30, 1, {})));
    ASSERT_EQ(decode(bare), S_OK);
    EXPECT_FALSE(image.raw_preview);
    EXPECT_EQ(image.source_size, (PixelSize{40, 30}));
    DeleteFileW(bare.c_str());

    // Neither a preview nor a codec: the codec's own failure is what the caller sees.
    const std::wstring unknown = temp_path(L"vesk_unknown.cr3");
    ASSERT_TRUE(write_file(unknown, std::vector<std::uint8_t>(4096, 0x5A)));
    image.orientation = 4;
    EXPECT_EQ(decode_image(factory.Get(), unknown, DecodeRequest{}, image, nullptr, nullptr),
              WINCODEC_ERR_COMPONENTNOTFOUND);
    EXPECT_EQ(image.orientation, 4);
    DeleteFileW(unknown.c_str());
}

TEST_F(DecodeFiles, SizesOfARealJpegForABox) {
    DecodeRequest request;
    request.target = {320, 320};
    ASSERT_EQ(decode(fixture_path(L"wide.jpg"), request), S_OK);
    EXPECT_EQ(image.source_size, (PixelSize{1200, 800}));
    EXPECT_EQ(image.decoded_size, (PixelSize{320, 214}));  // 213.3 rounded up
    EXPECT_EQ(image.page_count, 1);
    EXPECT_EQ(image.bit_depth, 8);
    EXPECT_EQ(image.memory.bytes, 320u * 214u * 4u);
    // Wine's JPEG codec cannot decode reduced, so the scaler does all of it.
    if (running_on_wine()) {
        EXPECT_EQ(stage_names(image.stages),
                  (std::vector<std::string>{"디코더 열기", "사슬 형식", "고품질 축소", "픽셀 만들기"}));
    }

    request.high_quality = false;
    ASSERT_EQ(decode(fixture_path(L"wide.jpg"), request), S_OK);
    if (running_on_wine()) {
        EXPECT_EQ(image.decoded_size, (PixelSize{1200, 800}));  // Windows decodes it reduced
    }
    EXPECT_EQ(image.source_size, (PixelSize{1200, 800}));
}

TEST_F(DecodeFiles, OrientationPagesDepthAndPixels) {
    struct Case {
        const wchar_t* file;
        std::int32_t frame;
        PixelSize size;
        std::int32_t orientation, pages, depth;
    } cases[] = {
        {L"orient6.tif", 0, {64, 48}, 6, 1, 8},  // Wine answers the TIFF query
        // Windows answers the JPEG query; Wine's JPEG codec has no metadata, and the own reader does.
        {L"orient6.jpg", 0, {64, 48}, 6, 1, 8},
        {L"pages3.tif", 2, {60, 30}, 1, 3, 8},
        {L"pages3.tif", 5, {40, 30}, 1, 3, 8},
        {L"pages3.tif", -1, {40, 30}, 1, 3, 8},
        {L"anim.gif", 1, {32, 24}, 1, 3, 8},
        {L"plain.bmp", 0, {48, 32}, 1, 1, 8},
        {L"deep16.png", 0, {64, 48}, 1, 1, 16},
    };
    for (const auto& c : cases) {
        DecodeRequest request;
        request.frame_index = c.frame;
        ASSERT_EQ(decode(fixture_path(c.file), request), S_OK) << c.file;
        EXPECT_EQ(image.source_size, c.size) << c.file << " frame " << c.frame;
        EXPECT_EQ(image.decoded_size, c.size) << c.file;
        EXPECT_EQ(image.orientation, c.orientation) << c.file;
        EXPECT_EQ(image.page_count, c.pages) << c.file;
        EXPECT_EQ(image.bit_depth, c.depth) << c.file;
        EXPECT_FALSE(image.raw_preview) << c.file;
        EXPECT_TRUE(lx::win::testing::is_format(image.source.Get(), GUID_WICPixelFormat32bppPBGRA)) << c.file;
    }
    ASSERT_EQ(decode(fixture_path(L"plain.bmp")), S_OK);
    const std::vector<std::uint8_t> px = pixels_of(image.source.Get());
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(std::vector<std::uint8_t>(px.begin(), px.begin() + 4), (std::vector<std::uint8_t>{0xC0, 0x60, 0x30, 0xFF}));
}

TEST_F(DecodeFiles, SixteenBitPngUnderAutoAndEightBit) {
    // Windows converts to 64bppPRGBA and the own ditherer makes the 8-bit pixels; Wine refuses
    // that conversion and the chain falls back to 8 bits (the 16-bit road itself is proven with a
    // frame of our own in decode_chain_test).
    ASSERT_EQ(decode(fixture_path(L"deep16.png")), S_OK);
    EXPECT_EQ(image.bit_depth, 16);
    EXPECT_EQ(image.wide_pixels, !running_on_wine());
    DecodeRequest eight;
    eight.precision = 1;
    ASSERT_EQ(decode(fixture_path(L"deep16.png"), eight), S_OK);
    EXPECT_EQ(image.bit_depth, 16);
    EXPECT_FALSE(image.wide_pixels);

    // Reduced, the codec's 16-bit rows go through the own reduction, which keeps their depth to the
    // ditherer on both: the gradient still runs from black to white.
    DecodeRequest reduced;
    reduced.target = {32, 32};
    ASSERT_EQ(decode(fixture_path(L"deep16.png"), reduced), S_OK);
    EXPECT_EQ(image.decoded_size, (PixelSize{32, 24}));
    EXPECT_TRUE(image.wide_pixels);
    const std::vector<std::uint8_t> px = lx::win::testing::pixels_of(image.source.Get());
    ASSERT_EQ(px.size(), 32u * 24u * 4u);
    EXPECT_LT(px[0], 16);
    EXPECT_GT(px[px.size() - 4], 240);
    EXPECT_EQ(px[px.size() - 1], 255);
}

TEST_F(DecodeFiles, FailuresLeaveTheRecordAlone) {
    // A BMP header that claims a width of 0.
    std::vector<std::uint8_t> bmp(58, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(bmp, 2, 58);
    put32(bmp, 10, 54);
    put32(bmp, 14, 40);
    put32(bmp, 18, 0);   // width
    put32(bmp, 22, 1);   // height
    put16(bmp, 26, 1);   // planes
    put16(bmp, 28, 24);  // bits per pixel
    const std::wstring zero = temp_path(L"vesk_zero_width.bmp");
    ASSERT_TRUE(write_file(zero, bmp));
    struct Case { std::wstring path; HRESULT expected; } cases[] = {
        {zero, E_FAIL},
        {fixture_path(L"does-not-exist.jpg"), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
    };
    for (const auto& c : cases) {
        DecodedImage kept;
        kept.page_count = 9;
        EXPECT_EQ(decode_image(factory.Get(), c.path, DecodeRequest{}, kept, nullptr, nullptr), c.expected);
        EXPECT_EQ(kept.page_count, 9);
        EXPECT_EQ(kept.source, nullptr);
    }
    DeleteFileW(zero.c_str());
}

// The three-page TIFF cut inside its second directory: the system codec reads the first page and
// stops at the broken directory, after which Wine's codec faults in its metadata reader. The chain
// must neither ask it nor fail: the first page opens upright, as the one page the codec counts.
TEST_F(DecodeFiles, TiffCutInsideItsSecondDirectoryOpensItsFirstPage) {
    std::vector<std::uint8_t> bytes = read_file(fixture_path(L"pages3.tif"));
    lx::core::MemoryByteSource whole(bytes.data(), bytes.size());
    lx::core::TiffHeader header;
    lx::core::IfdTags ifd0;
    ASSERT_TRUE(lx::core::read_tiff_header(whole, 0, header));
    ASSERT_TRUE(lx::core::read_ifd_tags(whole, header.big_endian, header.ifd0, ifd0));
    ASSERT_NE(ifd0.next_ifd, 0u);
    bytes.resize(ifd0.next_ifd + 10);
    const std::wstring cut = temp_path(L"vesk_pages_cut.tif");
    ASSERT_TRUE(write_file(cut, bytes));
    ASSERT_EQ(decode(cut), S_OK);
    EXPECT_EQ(image.source_size, (PixelSize{40, 30}));
    EXPECT_EQ(image.orientation, 1);
    DeleteFileW(cut.c_str());
}

}  // namespace
}  // namespace lx::win
