// The decode chain's roads that need a codec Wine does not have, proven with frames of our own.

#include "src/win/decode/decode_image.h"

#include "lx/core/decode/ordered_dither.h"
#include "lx/core/text/load_error.h"
#include "lx/core/text/utf8.h"
#include "tests/core/fixture_bytes.h"
#include "tests/win/temp_files.h"
#include "tests/win/wic_doubles.h"
#include "tests/win/wic_test_support.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <new>
#include <string>
#include <vector>

namespace lx::win {
namespace {

using lx::core::DecodeStage;
using lx::core::PixelSize;
using namespace lx::win::doubles;
using lx::win::testing::WicTest;

// The names are copied out in the order they were recorded, so comparing two lists checks which
// stages ran, their order and that none ran twice.
std::vector<std::string> stage_names(const lx::core::TimingProbe& probe) {
    std::vector<std::string> names;
    for (int i = 0; i < probe.count; ++i) names.emplace_back(probe.points[i].name);
    return names;
}

// The expected list is built with the same name function the probe's names are checked against, so
// a test names stages by enum and holds no stage text of its own.
std::vector<std::string> names_of(std::initializer_list<DecodeStage> stages) {
    std::vector<std::string> names;
    for (DecodeStage s : stages) names.emplace_back(lx::core::decode_stage_name(s));
    return names;
}

// Tests call serve to put a frame behind the steering factory, then decode, then read three sets
// of records: the frame's copy counts, the factory's counts of bitmaps and scalers, and the image.
// The factory lives for the whole test and its counts add up over several decodes, so a test that
// loops must reset the count it checks.
class DecodeChain : public WicTest {
protected:
    void SetUp() override {
        WicTest::SetUp();
        steering = make<SteeringFactory>(factory);
    }
    void TearDown() override {
        // Released here because the member's own destructor would run only after WicTest::TearDown
        // had finished.
        steering.Reset();
        WicTest::TearDown();
    }

    // One frame behind the steering factory's decoder; returns the frame for its records.
    ComPtr<FakeFrame> serve(FrameSpec frame_spec) {
        // The description is moved into the frame, so what a test wants to look at later must be
        // read from the returned frame.
        ComPtr<FakeFrame> frame = make<FakeFrame>(std::move(frame_spec));
        steering->decoder = make<FakeDecoder>(std::vector<ComPtr<IWICBitmapFrameDecode>>{frame});
        return frame;
    }

    // Clears the memory and stage records before each run but leaves the other fields of image
    // alone. That lets a test plant values in the record and see that a failed decode did not
    // touch them. The default path need not exist, as the frame comes from the steering factory.
    HRESULT decode(const DecodeRequest& request, const std::wstring& path = L"C:\\photo.jpg") {
        image.memory = lx::core::DecodeMemory{};
        image.stages = lx::core::TimingProbe{};
        return decode_image(steering.Get(), path, request, image, &image.memory, &image.stages);
    }

    ComPtr<SteeringFactory> steering;
    DecodedImage image;
};

// A 6000 x 4000 photo whose codec decodes itself reduced, as JPEG does on Windows.
FrameSpec large_photo() {
    FrameSpec frame_spec;
    frame_spec.width = 6000;
    frame_spec.height = 4000;
    frame_spec.source_transform = true;
    return frame_spec;
}

// The box allows min(1024/6000, 640/4000) = min(0.171, 0.16) = 0.16, which gives 960 x 640. The
// codec may reduce by 4 to 1500 x 1000, still larger than that; a factor of 8 would give 750 x 500
// and the picture would have to be enlarged again. The own filter does the rest of the way from
// 1500 x 1000.
TEST_F(DecodeChain, ReducedDecodeThenTheOwnReductionToTheFitSize) {
    ComPtr<FakeFrame> frame = serve(large_photo());
    DecodeRequest request;
    request.target = {1024, 640};
    ASSERT_EQ(decode(request), S_OK);
    EXPECT_EQ(frame->reduced_copies, 1u);  // factor 4: 1/0.16 = 6.25
    EXPECT_EQ(frame->reduced_width, 1500u);
    EXPECT_EQ(frame->reduced_height, 1000u);
    EXPECT_EQ(frame->rows_copied, 0u);  // the full-size frame was never read
    EXPECT_EQ(steering->bitmaps, 2);    // the reduced decode and the final pixels, nothing full size
    EXPECT_EQ(steering->scalers, 0);    // reduced by the own filter from the codec's reduced rows
    EXPECT_EQ(image.decoded_size, (PixelSize{960, 640}));
    EXPECT_EQ(image.source_size, (PixelSize{6000, 4000}));
    EXPECT_EQ(stage_names(image.stages),
              names_of({DecodeStage::open_decoder, DecodeStage::reduced_decode, DecodeStage::chain_format,
                        DecodeStage::quality_scale, DecodeStage::materialize}));
    EXPECT_TRUE(lx::win::testing::is_format(image.source.Get(), GUID_WICPixelFormat32bppPBGRA));
    ComPtr<IWICBitmap> bitmap;
    EXPECT_TRUE(SUCCEEDED(image.source.As(&bitmap)));  // materialized
    EXPECT_EQ(image.preview_bytes, nullptr);
    // Counted from the final size at 4 bytes per pixel, 2,457,600 bytes, and not from the source
    // or the codec's reduced bitmap.
    EXPECT_EQ(image.memory.bytes, 960u * 640u * 4u);
    EXPECT_EQ(image.memory.file_name, "photo.jpg");
    EXPECT_TRUE(image.memory.valid);
    // Five stages are marked as seen, as many as the list of names above holds, and the two that
    // did not run stay unmarked.
    for (int s : {0, 1, 2, 3, 6}) EXPECT_TRUE(image.memory.stage_seen[s]) << s;
    for (int s : {4, 5}) EXPECT_FALSE(image.memory.stage_seen[s]) << s;
}

// Frames in the layouts the own filter reads are reduced by it from their own rows into
// premultiplied pixels; the others (here CMYK) go through WIC's converter and scaler.
TEST_F(DecodeChain, TheOwnReductionReadsTheCodecsRowsInTheirOwnFormat) {
    struct Case {
        const char* what;
        WICPixelFormatGUID format;
        // One pixel in the frame's own layout, repeated over the whole picture. The 16-bit
        // channels are little-endian, low byte first: {0, 0x30} is a red of 0x3000 and comes out
        // as 0x30 in the third byte of B, G, R, A.
        std::vector<BYTE> pixel;
        std::vector<std::uint8_t> want;  // the first pixel, B, G, R, A premultiplied
        // How many WIC scalers the decode may create: 0 where the own filter does the reduction, 1
        // where WIC does it.
        int scalers;
        bool wide_pixels;
    } cases[] = {
        {"24-bit BGR", GUID_WICPixelFormat24bppBGR, {0x10, 0x20, 0x30}, {0x10, 0x20, 0x30, 0xFF}, 0, false},
        {"straight BGRA", GUID_WICPixelFormat32bppBGRA, {0x40, 0x80, 0xFF, 0x80}, {0x20, 0x40, 0x80, 0x80}, 0, false},
        {"grey", GUID_WICPixelFormat8bppGray, {0x40}, {0x40, 0x40, 0x40, 0xFF}, 0, false},
        // 16 bits kept to the own ditherer.
        {"64-bit RGBA", GUID_WICPixelFormat64bppRGBA, {0, 0x30, 0, 0x20, 0, 0x10, 0xFF, 0xFF}, {0x10, 0x20, 0x30, 0xFF},
         0, true},
        {"CMYK", GUID_WICPixelFormat32bppCMYK, {0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}, 1, false},
    };
    for (const Case& c : cases) {
        FrameSpec frame_spec;
        frame_spec.width = 300;
        frame_spec.height = 200;
        frame_spec.format = c.format;
        frame_spec.pixel = c.pixel;
        ComPtr<FakeFrame> frame = serve(frame_spec);
        // The factory is shared by the cases, so its count starts again here; otherwise the CMYK
        // case would have to allow for scalers made before it.
        steering->scalers = 0;
        DecodeRequest request;
        request.target = {128, 128};
        ASSERT_EQ(decode(request), S_OK) << c.what;
        // The scale is 128/300, and 200 x 128/300 = 85.33 comes out as 86 rows, so the fraction is
        // rounded up.
        EXPECT_EQ(image.decoded_size, (PixelSize{128, 86})) << c.what;
        EXPECT_EQ(steering->scalers, c.scalers) << c.what;
        EXPECT_EQ(image.wide_pixels, c.wide_pixels) << c.what;
        const std::vector<std::uint8_t> px = lx::win::testing::pixels_of(image.source.Get());
        ASSERT_EQ(px.size(), 128u * 86u * 4u) << c.what;
        // The frame has one colour, so averaging must give that colour back, and a difference of 1
        // leaves room for rounding. For straight BGRA the colours are also multiplied by alpha:
        // 0x40 x 0x80 / 0xFF = 32.1, which is 0x20.
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(px[i], c.want[i], 1) << c.what << " channel " << i;
        if (c.scalers == 0) {
            EXPECT_EQ(frame->rows_copied, 200u) << c.what;  // every row once
        }
    }
}

TEST_F(DecodeChain, APictureNoLongerWantedStopsBetweenBands) {
    FrameSpec frame_spec;
    frame_spec.width = 300;
    frame_spec.height = 200;
    frame_spec.format = GUID_WICPixelFormat24bppBGR;
    frame_spec.pixel = {1, 2, 3};
    ComPtr<FakeFrame> frame = serve(frame_spec);
    DecodeRequest request;
    request.target = {128, 128};
    int asked = 0;
    // Says yes to the first question and no to the second, so the decode gets under way and must
    // then stop. The count checked below shows that it does not ask again after a no.
    request.still_wanted = [&] { return ++asked < 2; };
    EXPECT_EQ(decode(request), E_ABORT);
    EXPECT_EQ(asked, 2);
    EXPECT_LT(frame->rows_copied, 200u);  // stopped before the rest was read
    EXPECT_FALSE(image.source);           // the record is left as it was
}

TEST_F(DecodeChain, FastKeepsTheCodecsReducedBitmapAsItIs) {
    ComPtr<FakeFrame> frame = serve(large_photo());
    DecodeRequest request;
    request.target = {1024, 640};
    request.high_quality = false;
    ASSERT_EQ(decode(request), S_OK);
    // The box would allow 960 x 640, but without high quality the codec's nearest size is taken as
    // the result, and the picture ends up larger than the box.
    EXPECT_EQ(image.decoded_size, (PixelSize{1500, 1000}));
    EXPECT_EQ(image.source_size, (PixelSize{6000, 4000}));
    // Already in memory in the chain's format: no scaler and no second copy.
    EXPECT_EQ(steering->scalers, 0);
    EXPECT_EQ(steering->bitmaps, 1);  // the codec's reduced decode, and nothing more
    EXPECT_EQ(stage_names(image.stages),
              names_of({DecodeStage::open_decoder, DecodeStage::reduced_decode, DecodeStage::chain_format}));
    const std::vector<std::uint8_t> px = lx::win::testing::pixels_of(image.source.Get());
    ASSERT_EQ(px.size(), 1500u * 1000u * 4u);
    // large_photo sets no pixel value, so these are the bytes the fake frame gives by default,
    // passed on unchanged.
    EXPECT_EQ(std::vector<std::uint8_t>(px.begin(), px.begin() + 4), (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0xFF}));
}

// A target of 0 x 0 sets no box, so the picture keeps its full size although its codec could
// reduce. With materialize off the chain is handed over unevaluated, which is why the stage list
// ends at the chain format.
TEST_F(DecodeChain, FullSizeRequestNeitherReducesNorScales) {
    ComPtr<FakeFrame> frame = serve(large_photo());
    DecodeRequest request;  // target 0 x 0
    request.materialize = false;
    ASSERT_EQ(decode(request), S_OK);
    EXPECT_EQ(frame->reduced_copies, 0u);
    EXPECT_EQ(steering->scalers, 0);
    EXPECT_EQ(image.decoded_size, image.source_size);
    EXPECT_EQ(image.decoded_size, (PixelSize{6000, 4000}));
    EXPECT_EQ(stage_names(image.stages), names_of({DecodeStage::open_decoder, DecodeStage::chain_format}));
    // The bytes are worked out from the size, 6000 x 4000 x 4 = 96,000,000, even though this
    // request did not ask for the pixels to be made.
    EXPECT_EQ(image.memory.bytes, 6000ull * 4000ull * 4ull);
}

// The codec is asked for its closest size and may answer anything. 900 x 600 is below the wanted
// 960 x 640 and would need enlarging, 6000 x 4000 saves nothing, and 1500 x 0 is no picture. In
// these cases the decode must go on with the full frame and still arrive at the right size.
TEST_F(DecodeChain, CodecAnswersThatWouldNeedEnlargingAreDeclined) {
    struct Case {
        const char* what;
        UINT answer_width, answer_height;
    } cases[] = {
        {"smaller than the fit size", 900, 600},
        {"not narrower than the source", 6000, 4000},
        {"zero height", 1500, 0},
    };
    for (const auto& c : cases) {
        FrameSpec frame_spec = large_photo();
        // Puts the case's answer in place of the fake codec's own. The lambda holds c by
        // reference, which works because the decode ends within the same turn of the loop.
        frame_spec.closest_size = [&](UINT& w, UINT& h) { w = c.answer_width, h = c.answer_height; };
        ComPtr<FakeFrame> frame = serve(frame_spec);
        DecodeRequest request;
        request.target = {1024, 640};
        request.materialize = false;
        ASSERT_EQ(decode(request), S_OK) << c.what;
        EXPECT_EQ(frame->reduced_copies, 0u) << c.what;
        // The full frame is reduced instead, by the own filter, which makes the pixels as it goes
        // even where the caller would have left the chain unevaluated.
        EXPECT_EQ(frame->rows_copied, 4000u) << c.what;
        EXPECT_EQ(image.decoded_size, (PixelSize{960, 640})) << c.what;
        EXPECT_EQ(stage_names(image.stages),
                  names_of({DecodeStage::open_decoder, DecodeStage::chain_format, DecodeStage::quality_scale,
                            DecodeStage::materialize}))
            << c.what;
    }
}

// 800 x 600 fits into 1024 x 640 on both sides. Filling the box would take a scale of 640/600 =
// 1.07, and a decode does not enlarge, so the source size is kept.
TEST_F(DecodeChain, PictureInsideTheBoxIsNotReduced) {
    FrameSpec frame_spec = large_photo();
    frame_spec.width = 800;
    frame_spec.height = 600;
    ComPtr<FakeFrame> frame = serve(frame_spec);
    DecodeRequest request;
    request.target = {1024, 640};
    ASSERT_EQ(decode(request), S_OK);
    EXPECT_EQ(frame->reduced_copies, 0u);
    EXPECT_EQ(steering->scalers, 0);
    EXPECT_EQ(image.decoded_size, (PixelSize{800, 600}));
}

TEST_F(DecodeChain, FrameIndexOutsideThePagesDecodesTheFirst) {
    std::vector<ComPtr<IWICBitmapFrameDecode>> frames;
    // The three frames differ in width, so the width of the result tells which page was decoded.
    for (UINT w : {10u, 20u, 30u}) frames.push_back(make<FakeFrame>(FrameSpec{.width = w, .height = 5}));
    // Indexes count from 0: with three frames 2 is the last page and 3 the first one past the end.
    // An index past the end, or a negative one, gives the first page and not an error.
    struct Case { std::int32_t index; std::int32_t width; } cases[] = {{2, 30}, {5, 10}, {3, 10}, {-1, 10}, {1, 20}};
    for (const auto& c : cases) {
        steering->decoder = make<FakeDecoder>(frames);
        DecodeRequest request;
        request.frame_index = c.index;
        ASSERT_EQ(decode(request), S_OK) << c.index;
        EXPECT_EQ(image.source_size.width, c.width) << c.index;
        EXPECT_EQ(image.page_count, 3) << c.index;
    }
    // A decoder that cannot count its frames has one page.
    steering->decoder = make<FakeDecoder>(frames, E_NOTIMPL);
    DecodeRequest request;
    // With the count at one page, index 2 lies outside the range and falls back to the first
    // frame, 10 wide. The same index gave the frame 30 wide while the decoder could count.
    request.frame_index = 2;
    ASSERT_EQ(decode(request), S_OK);
    EXPECT_EQ(image.page_count, 1);
    EXPECT_EQ(image.source_size.width, 10);
}

// A zero side and a side too large for a signed 32-bit number fail with different codes.
// 0x80000000 is the first value past that range, as the largest signed one is 0x7FFFFFFF.
TEST_F(DecodeChain, FrameSidesOutsideTheRangeFailAndLeaveTheRecord) {
    struct Case { UINT width, height; HRESULT expected; } cases[] = {
        {0, 100, E_FAIL},
        {100, 0, E_FAIL},
        {0x80000000u, 100, WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
        {100, 0xFFFFFFFFu, WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
    };
    for (const auto& c : cases) {
        serve(FrameSpec{.width = c.width, .height = c.height});
        // Starts from an empty record and then sets two fields to values that a decode would
        // overwrite if it stored anything before checking the size.
        image = DecodedImage{};
        image.orientation = 7;  // a field a failed decode must not touch
        image.result = 42;
        EXPECT_EQ(decode(DecodeRequest{}), c.expected) << c.width << "x" << c.height;
        EXPECT_EQ(image.orientation, 7);
        EXPECT_EQ(image.result, 42);
        EXPECT_EQ(image.source, nullptr);
        // A refused size leaves no timing at all, not even the stage of opening the decoder.
        EXPECT_EQ(stage_names(image.stages).size(), 0u);
    }
}

TEST_F(DecodeChain, AllocationFailureBecomesOutOfMemory) {
    FrameSpec frame_spec = large_photo();
    // The exception is thrown inside the codec's reduced copy, in the middle of the decode. It
    // must come back as a result code and not leave decode_image as a C++ exception.
    frame_spec.on_reduced_copy = [] { throw std::bad_alloc(); };
    serve(frame_spec);
    DecodeRequest request;
    request.target = {1024, 640};
    // A planted size shows afterwards that the failed decode wrote nothing into the record.
    image.decoded_size = {1, 1};
    EXPECT_EQ(decode(request), E_OUTOFMEMORY);
    EXPECT_EQ(image.decoded_size, (PixelSize{1, 1}));
}

// A TIFF codec is asked for the orientation only when the file's directory chain is sound; on a
// damaged chain its reader (which can fault there) is left alone and IFD0's own tag is taken.
TEST_F(DecodeChain, TiffCodecMetadataIsAskedOnlyOverASoundDirectoryChain) {
    using lx::fixture::kLong;
    using lx::fixture::kShort;
    // Makes a TIFF with one directory whose orientation is 6, followed by the given link to the
    // next directory. 0 ends the chain and 4096 lies past the end of so small a file. 8 is the
    // place right after the 8-byte TIFF header, where the first directory itself stands, so the
    // chain leads back to its start.
    const auto tiff_file = [](std::uint32_t next) {
        lx::fixture::TiffWriter t;
        t.first_ifd(t.ifd({{256, kLong, 1, 1}, {274, kShort, 1, 6}}, next));
        return t.bytes();
    };
    struct Case { const char* what; std::vector<std::uint8_t> bytes; bool sound; } cases[] = {
        {"sound", tiff_file(0), true},
        {"next directory beyond the end", tiff_file(4096), false},
        {"directory loop", tiff_file(8), false},
        {"an entry of BigTIFF's LONG8 type", [] {
             lx::fixture::TiffWriter t;
             t.first_ifd(t.ifd({{256, kLong, 1, 1}, {274, kShort, 1, 6}, {0x9000, 16, 1, 0}}));
             return t.bytes();
         }(), false},
    };
    const std::wstring path = lx::test::temp_path(L"vesk_chain.tif");
    for (const auto& c : cases) {
        ASSERT_TRUE(lx::test::write_file(path, c.bytes));
        // The codec answers 3 while the file's tag says 6, so the orientation in the result tells
        // which of the two was asked.
        ComPtr<FakeQueryReader> answering = make<FakeQueryReader>(std::map<std::wstring, QueryAnswer>{
            {L"/ifd/{ushort=274}", QueryAnswer{VT_UI2, 3, {}}}});
        ComPtr<FaultingQueryReader> faulting = make<FaultingQueryReader>();
        FrameSpec frame_spec;
        // A damaged file gets the reader that counts its calls, and that count must stay 0. With a
        // sound chain the answering reader is attached instead.
        if (c.sound) frame_spec.reader = answering; else frame_spec.reader = faulting;
        ComPtr<FakeDecoder> decoder =
            make<FakeDecoder>(std::vector<ComPtr<IWICBitmapFrameDecode>>{make<FakeFrame>(frame_spec)});
        // The check of the directory chain applies to TIFF, so the fake decoder has to name that
        // container; the JPEG frame at the end shows the other road.
        decoder->container = GUID_ContainerFormatTiff;
        steering->decoder = decoder;
        ASSERT_EQ(decode(DecodeRequest{}, path), S_OK) << c.what;
        EXPECT_EQ(image.orientation, c.sound ? 3 : 6) << c.what;
        EXPECT_EQ(faulting->calls, 0) << c.what;
    }
    // Another container is asked as before, whatever the file holds.
    ComPtr<FakeQueryReader> jpeg_reader = make<FakeQueryReader>(std::map<std::wstring, QueryAnswer>{
        {L"/app1/ifd/{ushort=274}", QueryAnswer{VT_UI2, 8, {}}}});
    serve(FrameSpec{.reader = jpeg_reader});
    // The path still holds the last case's damaged TIFF, yet the codec's 8 is taken, because the
    // container is not TIFF.
    ASSERT_EQ(decode(DecodeRequest{}, path), S_OK);
    EXPECT_EQ(image.orientation, 8);
    DeleteFileW(path.c_str());
}

// A JPEG codec whose metadata carries no orientation (Wine's reads no metadata at all): the
// program's own EXIF reader gives the file's; a codec that answers is believed.
TEST_F(DecodeChain, OrientationComesFromTheOwnReaderWhenTheCodecHasNone) {
    using lx::fixture::kShort;
    lx::fixture::TiffWriter exif;
    // The file's own orientation is 6. The codec's answers below are 3 and 1, so no two sources
    // agree by chance.
    exif.first_ifd(exif.ifd({{274, kShort, 1, 6}}, 0));
    const std::wstring path = lx::test::temp_path(L"vesk_turned.jpg");
    ASSERT_TRUE(lx::test::write_file(path, lx::fixture::jpeg(64, 48, 0xC0, lx::fixture::exif_segment(exif.bytes()))));
    // A JPEG without an EXIF block, for the case where neither the codec nor the own reader finds
    // a tag and the picture counts as upright, 1.
    const std::wstring plain = lx::test::temp_path(L"vesk_plain.jpg");
    ASSERT_TRUE(lx::test::write_file(plain, lx::fixture::jpeg(64, 48)));
    const auto answering = [](std::uint16_t value) {
        return make<FakeQueryReader>(
            std::map<std::wstring, QueryAnswer>{{L"/app1/ifd/{ushort=274}", QueryAnswer{VT_UI2, value, {}}}});
    };
    struct Case { const char* what; std::wstring file; ComPtr<IWICMetadataQueryReader> reader; std::int32_t want; } cases[] = {
        {"no metadata reader", path, nullptr, 6},
        {"a reader without the tag", path, make<FakeQueryReader>(std::map<std::wstring, QueryAnswer>{}), 6},
        {"the codec's answer", path, answering(3), 3},
        {"the codec's upright answer", path, answering(1), 1},
        {"no tag anywhere", plain, nullptr, 1},
    };
    // An answer of 1 from the codec is a real answer and not a missing one: it wins over the
    // file's 6. The own reader steps in when there is no metadata reader or when the reader has no
    // such tag.
    for (const Case& c : cases) {
        serve(FrameSpec{.reader = c.reader});
        ASSERT_EQ(decode(DecodeRequest{}, c.file), S_OK) << c.what;
        EXPECT_EQ(image.orientation, c.want) << c.what;
    }
    DeleteFileW(path.c_str());
    DeleteFileW(plain.c_str());
}

// A picture whose whole decode would pass one WIC bitmap is refused by the size its header states
// before any codec is asked to open it, whatever its name says and however it is asked for. One
// below the limit, or a header the program's readers cannot read, goes to the codec as before.
TEST_F(DecodeChain, APicturePastOneBitmapIsRefusedBeforeAnyCodecOpensIt) {
    using lx::fixture::kLong;
    lx::fixture::TiffWriter tiff;
    // 70000 x 70000 pixels at 4 bytes each come to 19.6 GB, and the 40000 x 40000 PNG to 6.4 GB,
    // both more than a 32-bit byte count can hold. The files hold little more than headers, so the
    // refusal has to come from the stated size.
    tiff.first_ifd(tiff.ifd({{256, kLong, 1, 70000}, {257, kLong, 1, 70000}}));
    lx::fixture::GifWriter gif(65535, 65535);
    std::vector<std::uint8_t> cut = lx::fixture::png_file(40000, 40000);
    // 20 bytes are the 8-byte PNG signature, the length and type of the first chunk and the width.
    // The height is cut off, so no size can be worked out from the header.
    cut.resize(20);
    struct Case { const wchar_t* name; std::vector<std::uint8_t> bytes; bool refused; } cases[] = {
        {L"huge.png", lx::fixture::png_file(40000, 40000), true},
        {L"png-named.jpg", lx::fixture::png_file(40000, 40000), true},
        {L"huge.tif", tiff.bytes(), true},
        {L"huge.gif", gif.done(), true},
        {L"large-grey.png", lx::fixture::png_file(20000, 20000, 8, 0), false},  // 1.6 GB in the chain
        {L"cut-in-its-header.png", cut, false},
    };
    DecodeRequest fit;
    fit.target = {1024, 640};
    DecodeRequest eight_bit;
    eight_bit.precision = 1;
    const std::wstring folder = lx::test::fresh_folder(L"vesk_refused_sizes");
    // One small frame serves all the cases. The files that pass are not really decoded from their
    // bytes, and a decode that gets to the codec succeeds whatever size the file states.
    serve(FrameSpec{.width = 64, .height = 48});
    for (const Case& c : cases) {
        const std::wstring path = folder + L"\\" + c.name;
        ASSERT_TRUE(lx::test::write_file(path, c.bytes));
        // The fitted request is refused too, although its result would be small, since the limit
        // looks at the whole picture.
        for (const DecodeRequest& request : {DecodeRequest{}, fit, eight_bit}) {
            // The path of an earlier open would otherwise remain, and an empty one could not show
            // that no codec was asked.
            steering->opened_path.clear();
            const HRESULT hr = decode(request, path);
            if (c.refused) {
                EXPECT_EQ(hr, lx::core::too_large_code) << lx::core::to_utf8(c.name);
                EXPECT_TRUE(steering->opened_path.empty()) << lx::core::to_utf8(c.name);
            } else {
                EXPECT_EQ(hr, S_OK) << lx::core::to_utf8(c.name);
                EXPECT_EQ(steering->opened_path, path) << lx::core::to_utf8(c.name);
            }
        }
    }
}

// Calls decode_image directly, because the fixture's decode passes the steering factory and could
// not give it a null one.
TEST_F(DecodeChain, NullFactoryIsRefused) {
    DecodedImage untouched;
    EXPECT_EQ(decode_image(nullptr, L"a.jpg", DecodeRequest{}, untouched, nullptr, nullptr), E_POINTER);
}

// A 64bppPRGBA frame (the chain format of deep pictures, which Wine cannot convert to), 70 rows so
// that the ditherer works in two bands, with values that differ in every channel.
ComPtr<IWICBitmap> deep_bitmap(IWICImagingFactory* factory, UINT width, UINT height,
                               const WICPixelFormatGUID& format = GUID_WICPixelFormat64bppPRGBA) {
    ComPtr<IWICBitmap> bitmap;
    if (FAILED(factory->CreateBitmap(width, height, format, WICBitmapCacheOnLoad, &bitmap)))
        return nullptr;
    ComPtr<IWICBitmapLock> lock;
    const WICRect whole = {0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    if (FAILED(bitmap->Lock(&whole, WICBitmapLockWrite, &lock))) return nullptr;
    UINT stride = 0;
    UINT size = 0;
    BYTE* data = nullptr;
    lock->GetStride(&stride);
    lock->GetDataPointer(&size, &data);
    for (UINT y = 0; y < height; ++y) {
        // Rows are found by the stride the lock reports, since a bitmap may pad its rows beyond
        // width x 8 bytes.
        auto* row = reinterpret_cast<std::uint16_t*>(data + static_cast<std::size_t>(y) * stride);
        for (UINT x = 0; x < width; ++x) {
            // Alpha starts at 40000 and grows by 300 per column. At 20 columns the last value is
            // 45700, well inside 16 bits; a much wider bitmap, from 86 columns on, would wrap
            // around.
            const std::uint16_t a = static_cast<std::uint16_t>(40000 + 300 * x);
            // The remainder by a + 1 keeps the colour between 0 and alpha, as premultiplied pixels
            // require.
            row[4 * x + 0] = static_cast<std::uint16_t>((x * 977 + y * 131) % (a + 1u));
            row[4 * x + 1] = static_cast<std::uint16_t>((y * 509) % (a + 1u));
            // Neighbouring 8-bit levels are 257 apart in 16 bits, so 128 + 257 x lies about
            // halfway between two of them, where dithering has the most to decide. It needs no
            // remainder: column 19 gives 5011, far below its alpha of 45700.
            row[4 * x + 2] = static_cast<std::uint16_t>(128 + 257 * x);
            row[4 * x + 3] = a;
        }
    }
    // The write lock is a local and is released as the function returns, before the caller reads
    // the pixels.
    return bitmap;
}

// Works out the expected pixels in one pass over the whole picture. The decode does it in bands,
// so comparing the two shows a seam or a row number that goes wrong where the second band begins.
std::vector<std::uint8_t> expected_dither(IWICBitmap* deep, UINT width, UINT height) {
    std::vector<std::uint16_t> rows(static_cast<std::size_t>(width) * height * 4);
    // A row is width x 8 bytes, four channels of two bytes, and the buffer size is given in bytes,
    // twice the number of 16-bit values.
    deep->CopyPixels(nullptr, width * 8, static_cast<UINT>(rows.size() * 2), reinterpret_cast<BYTE*>(rows.data()));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    // The row number within the whole picture is passed on, because the dither pattern depends on
    // it.
    for (UINT y = 0; y < height; ++y)
        lx::core::ordered_dither_row(&rows[static_cast<std::size_t>(y) * width * 4],
                                     &out[static_cast<std::size_t>(y) * width * 4], static_cast<std::int32_t>(width),
                                     static_cast<std::int32_t>(y));
    return out;
}

TEST_F(DecodeChain, DeepPictureGoesThroughTheOwnDitherer) {
    const ComPtr<IWICBitmap> deep = deep_bitmap(factory.Get(), 20, 70);
    ASSERT_TRUE(deep);
    serve(FrameSpec{.backing = deep});
    ASSERT_EQ(decode(DecodeRequest{}), S_OK);
    EXPECT_EQ(image.bit_depth, 16);
    EXPECT_TRUE(image.wide_pixels);
    // The final source is 32bppPBGRA, but the size is counted from the wide pixels kept behind it:
    // 20 x 70 x 8 = 11,200 bytes.
    EXPECT_EQ(image.memory.bytes, 20u * 70u * 8u);  // counted at 8 bytes per pixel
    EXPECT_EQ(image.pixel_bytes(), 20u * 70u * 8u);
    EXPECT_EQ(stage_names(image.stages),
              names_of({DecodeStage::open_decoder, DecodeStage::chain_format, DecodeStage::tone_reduction}));
    EXPECT_TRUE(lx::win::testing::is_format(image.source.Get(), GUID_WICPixelFormat32bppPBGRA));
    // The match must be exact. A tolerance would hide a different dither pattern, which changes a
    // channel by a single step.
    EXPECT_EQ(lx::win::testing::pixels_of(image.source.Get()), expected_dither(deep.Get(), 20, 70));
}

TEST_F(DecodeChain, EightBitPrecisionLeavesDeepPicturesToTheSystemConverter) {
    // Straight 16-bit RGBA, as a 16-bit PNG decodes (Wine converts from it, not from 64bppPRGBA).
    const ComPtr<IWICBitmap> deep = deep_bitmap(factory.Get(), 20, 70, GUID_WICPixelFormat64bppRGBA);
    serve(FrameSpec{.backing = deep});
    DecodeRequest request;
    // Precision 1 asks for 8 bits, so the deep picture is converted to 32-bit pixels at the chain
    // format and the ditherer has nothing left to do.
    request.precision = 1;
    ASSERT_EQ(decode(request), S_OK);
    EXPECT_EQ(image.bit_depth, 16);
    EXPECT_FALSE(image.wide_pixels);
    // Four bytes per pixel, 5,600 in all, is half of what the same size takes in the test above,
    // while bit_depth still reports the source's 16.
    EXPECT_EQ(image.pixel_bytes(), 20u * 70u * 4u);
    // The pixels are made by the plain materialize stage, which stands where tone_reduction stood
    // for the wide picture.
    EXPECT_EQ(stage_names(image.stages),
              names_of({DecodeStage::open_decoder, DecodeStage::chain_format, DecodeStage::materialize}));
}

}  // namespace
}  // namespace lx::win
