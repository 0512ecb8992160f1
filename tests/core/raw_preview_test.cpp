/*
 * Builds JPEG, TIFF-style and RAF files in memory and checks how the size of a JPEG is measured
 * and how the best preview inside a RAW file is found. jpeg_frame_size walks the markers of a
 * candidate up to its frame header, within the candidate's bounds and a fixed number of steps.
 * find_raw_preview reports the position, size and orientation of the largest preview it accepts,
 * along with the sensor size if the file gives one. preview_is_near_full then compares those two
 * sizes.
 */
#include "lx/core/readers/jpeg_header.h"
#include "lx/core/readers/raw_preview.h"

#include "tests/core/fixture_bytes.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

using fixture::Bytes;
using fixture::ByteWriter;
using fixture::kLong;
using fixture::kShort;
using fixture::TiffWriter;

// The order of the members matters: they are initialised as declared, and memory takes its pointer
// and size from bytes, which must already hold the moved-in data.
struct Source {
    explicit Source(Bytes b) : bytes(std::move(b)), memory(bytes.data(), bytes.size()) {}
    Bytes bytes;
    MemoryByteSource memory;
};

// A JPEG segment's length field counts its own two bytes but not the marker: a payload of 20 is
// written as 22, and an empty one as 2, the smallest valid length. A payload above 65533 would
// wrap in the 16-bit field.
Bytes segment(std::uint8_t marker, std::size_t payload) {
    ByteWriter s(true);
    s.u8(0xFF), s.u8(marker), s.u16(static_cast<std::uint16_t>(payload + 2)), s.fill(payload, 7);
    return s.bytes;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(JpegFrameSize, MeasuresBaselineExtendedAndProgressiveFrames) {
    // RST0 and TEM carry no length field. A reader that took the bytes after them for a length
    // would jump to a wrong place and miss the frame header.
    const Bytes fill_and_markers = {0xFF, 0xFF, 0xFF, 0xD0, 0x00, 0xFF, 0x01};  // fill, RST0, stray byte, TEM
    // Markers 0xC0 to 0xC2 are measured and the other frame types refused. 0xC4 and 0xCC lie in
    // the same range of codes but hold tables, so they have to be stepped over, not read as
    // frames. A segment length of 1 could not even cover the length field itself.
    struct Case { const char* name; Bytes jpeg; bool ok; int w, h; } cases[] = {
        {"baseline", fixture::jpeg(6000, 4000, 0xC0), true, 6000, 4000},
        {"extended", fixture::jpeg(1, 65535, 0xC1), true, 1, 65535},
        {"progressive", fixture::jpeg(160, 120, 0xC2), true, 160, 120},
        {"tables and fill before the frame", fixture::jpeg(64, 48, 0xC0, cat({segment(0xC4, 20), segment(0xCC, 2),
                                                                             fill_and_markers})), true, 64, 48},
        {"lossless", fixture::jpeg(6000, 4000, 0xC3), false, 0, 0},
        {"hierarchical", fixture::jpeg(6000, 4000, 0xC5), false, 0, 0},
        {"arithmetic", fixture::jpeg(6000, 4000, 0xC9), false, 0, 0},
        {"zero width", fixture::jpeg(0, 4000, 0xC0), false, 0, 0},
        {"scan before frame", fixture::jpeg(8, 8, 0xC0, segment(0xDA, 10)), false, 0, 0},
        {"end before frame", fixture::jpeg(8, 8, 0xC0, {0xFF, 0xD9}), false, 0, 0},
        {"segment length below 2", fixture::jpeg(8, 8, 0xC0, {0xFF, 0xE1, 0x00, 0x01}), false, 0, 0},
        {"not a JPEG", Bytes{0x89, 'P', 'N', 'G', 0, 0, 0, 0}, false, 0, 0},
    };
    for (const auto& c : cases) {
        Source s(c.jpeg);
        JpegSize size;
        ASSERT_EQ(jpeg_frame_size(s.memory, 0, s.bytes.size(), size), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(size.width, c.w) << c.name;
            EXPECT_EQ(size.height, c.h) << c.name;
        }
    }
}

TEST(JpegFrameSize, StaysInsideTheCandidateAndTheFile) {
    // The ten leading bytes are no JPEG start, so a reader that ignored the offset would fail the
    // first check.
    Bytes file(10, 0xAA);
    const Bytes j = fixture::jpeg(640, 480);
    file.insert(file.end(), j.begin(), j.end());
    Source s(file);
    JpegSize size;
    EXPECT_TRUE(jpeg_frame_size(s.memory, 10, j.size(), size));
    EXPECT_FALSE(jpeg_frame_size(s.memory, 10, j.size() + 1, size)) << "runs past the end of the file";
    EXPECT_FALSE(jpeg_frame_size(s.memory, 10, 60, size)) << "the frame header lies beyond the candidate";
    EXPECT_FALSE(jpeg_frame_size(s.memory, file.size(), 4, size));
    EXPECT_FALSE(jpeg_frame_size(s.memory, 10, 3, size));
    // The offset is two below 2^64, so adding the length of 8 wraps round to 6. A bounds check on
    // the plain sum would let this pass.
    EXPECT_FALSE(jpeg_frame_size(s.memory, ~0ull - 1, 8, size));
}

TEST(JpegFrameSize, GivesUpAfter1024MarkerSteps) {
    const auto with_comments = [](int n) {
        Bytes many;
        for (int i = 0; i < n; ++i) {
            // A comment with no payload takes four bytes and costs one marker step, so the limit
            // is reached with a small file.
            const Bytes c = segment(0xFE, 0);
            many.insert(many.end(), c.begin(), c.end());
        }
        return fixture::jpeg(32, 32, 0xC0, many);
    };
    JpegSize size;
    Source near(with_comments(1021));  // then APP0 and DQT: the frame header is step 1024
    EXPECT_TRUE(jpeg_frame_size(near.memory, 0, near.bytes.size(), size));
    // One comment more makes the frame header step 1025, just past the limit.
    Source far(with_comments(1022));
    EXPECT_FALSE(jpeg_frame_size(far.memory, 0, far.bytes.size(), size));
}

TEST(FindRawPreview, TheLargestPreviewWinsAndIsNearFull) {
    // Runs the same file in both byte orders; offsets, sizes and orientation must not depend on
    // it. 6000 of 6024 and 4000 of 4020 are both above 99 %, hence near full.
    for (bool big : {false, true}) {
        const fixture::RawStyleFile r = fixture::raw_style_file(big, 6000, 4000, 6024, 4020);
        Source s(r.bytes);
        RawPreviewInfo p;
        ASSERT_TRUE(find_raw_preview(s.memory, p)) << big;
        EXPECT_EQ(p.offset, r.preview_offset);
        EXPECT_EQ(p.length, r.preview_length);
        EXPECT_EQ(p.width, 6000);
        EXPECT_EQ(p.height, 4000);
        EXPECT_EQ(p.orientation, 6);
        EXPECT_EQ(p.sensor_width, 6024);
        EXPECT_EQ(p.sensor_height, 4020);
        EXPECT_TRUE(preview_is_near_full(p));
    }
}

TEST(FindRawPreview, DropsPreviewsThatRunPastTheEndOrCannotBeDecoded) {
    // The preview's length now runs one byte past the end of the file: the thumbnail remains.
    fixture::RawStyleFile r = fixture::raw_style_file(false, 6000, 4000, 6024, 4020);
    TiffWriter patch;
    patch.w.bytes = r.bytes;
    // Overwrites the length field in place, so no other offset in the file moves. A preview that
    // starts at preview_offset with this length ends exactly one byte past the file.
    patch.w.put_u32(r.preview_length_field, static_cast<std::uint32_t>(r.bytes.size()) - r.preview_offset + 1);
    r.bytes = patch.bytes();
    Source s(r.bytes);
    RawPreviewInfo p;
    ASSERT_TRUE(find_raw_preview(s.memory, p));
    EXPECT_EQ(p.width, 160);
    EXPECT_FALSE(preview_is_near_full(p));

    // Only a lossless-coded image: nothing the JPEG codec could show.
    TiffWriter t;
    const Bytes lossless = fixture::jpeg(6000, 4000, 0xC3);
    const std::uint32_t at = t.data(lossless);
    // The tags describe one JPEG-compressed strip: 259 is the compression, 273 the strip's offset
    // and 279 its byte count. The directory is well formed, so the refusal comes from the lossless
    // frame inside.
    t.first_ifd(t.ifd({{259, kShort, 1, 7}, {273, kLong, 1, at}, {279, kLong, 1, std::uint32_t(lossless.size())}}));
    Source l(t.bytes());
    EXPECT_FALSE(find_raw_preview(l.memory, p));
}

TEST(FindRawPreview, TheFirstOfEqualSizesWinsAndOrientationIsChecked) {
    TiffWriter t;
    const Bytes a = fixture::jpeg(300, 200, 0xC0, {}, 10);
    // 300x200 and 200x300 both have 60000 pixels, so neither is larger and the order of the
    // directories decides.
    const Bytes b = fixture::jpeg(200, 300, 0xC0, {}, 20);
    const std::uint32_t at_a = t.data(a), at_b = t.data(b);
    // The second directory is written first, because the first one needs its offset for the link
    // to the next.
    const std::uint32_t second = t.ifd({{513, kLong, 1, at_b}, {514, kLong, 1, std::uint32_t(b.size())}});
    t.first_ifd(t.ifd({{274, kShort, 1, 9}, {513, kLong, 1, at_a}, {514, kLong, 1, std::uint32_t(a.size())}}, second));
    Source s(t.bytes());
    RawPreviewInfo p;
    ASSERT_TRUE(find_raw_preview(s.memory, p));
    EXPECT_EQ(p.offset, at_a);
    EXPECT_EQ(p.orientation, 1) << "9 is no orientation";
    EXPECT_EQ(p.sensor_width, 0);
}

TEST(FindRawPreview, ReadsTheRafHeader) {
    const Bytes preview = fixture::jpeg(1920, 1280);
    Source s(fixture::raf(preview));
    RawPreviewInfo p;
    ASSERT_TRUE(find_raw_preview(s.memory, p));
    // The position comes from the RAF header, and the preview is then measured like any other
    // JPEG.
    EXPECT_EQ(p.offset, 148u);
    EXPECT_EQ(p.length, preview.size());
    EXPECT_EQ(p.width, 1920);
    EXPECT_EQ(p.height, 1280);
    EXPECT_EQ(p.orientation, 1);
    EXPECT_FALSE(preview_is_near_full(p));

    Bytes no_length = fixture::raf(preview);
    // Bytes 88 to 91 hold the preview's length. With zero there, the intact JPEG behind the header
    // must not be reported.
    std::fill(no_length.begin() + 88, no_length.begin() + 92, 0);
    Source z(no_length);
    EXPECT_FALSE(find_raw_preview(z.memory, p));
    Bytes cut = fixture::raf(preview);
    // One byte less makes the preview run past the end of the file. No smaller preview is there to
    // fall back on, so the search fails.
    cut.resize(cut.size() - 1);
    Source c(cut);
    EXPECT_FALSE(find_raw_preview(c.memory, p));
    Bytes other = fixture::raf(preview);
    // One letter of the signature in the wrong case is enough for the file not to count as RAF.
    other[0] = 'f';
    Source o(other);
    EXPECT_FALSE(find_raw_preview(o.memory, p));
}

// Width and height are tested separately: 4799 of 6000 fails although the height still reaches its
// 80 %. In the last row the sides are about 93 % of the sensor's, and scaling them for the
// comparison needs more than 32 bits.
TEST(PreviewIsNearFull, NeedsEightyPercentEachWay) {
    struct Case { std::int32_t w, h, sw, sh; std::uint64_t length; bool near; } cases[] = {
        {4800, 3200, 6000, 4000, 1, true},   // exactly 80 %
        {4799, 3200, 6000, 4000, 1, false},
        {4800, 3199, 6000, 4000, 1, false},
        {6000, 4000, 0, 0, 1, false},        // no sensor size
        {6000, 4000, 6000, 4000, 0, false},  // no bytes
        {2000000000, 2000000000, 2147483647, 2147483647, 1, true},  // no 32-bit overflow
    };
    for (const auto& c : cases) {
        RawPreviewInfo p;
        // The offset and the orientation stay at their defaults, as the answer rests on the length
        // and the four sizes.
        p.length = c.length;
        p.width = c.w, p.height = c.h, p.sensor_width = c.sw, p.sensor_height = c.sh;
        EXPECT_EQ(preview_is_near_full(p), c.near) << c.w << "x" << c.h << " of " << c.sw << "x" << c.sh;
    }
}

TEST(FindRawPreview, IgnoresFilesOfOtherKinds) {
    ByteWriter isobmff(true);
    // A box size of 24, the type ftyp and a brand make this the start of an ISO media file, which
    // has neither a TIFF nor a RAF header.
    isobmff.u32(24), isobmff.text("ftypcrx "), isobmff.fill(200, 0);
    Source s(isobmff.bytes);
    RawPreviewInfo p;
    EXPECT_FALSE(find_raw_preview(s.memory, p));
    // With no bytes at all, even the first header read has to fail cleanly.
    Source empty(Bytes{});
    EXPECT_FALSE(find_raw_preview(empty.memory, p));
}

}  // namespace
}  // namespace lx::core
