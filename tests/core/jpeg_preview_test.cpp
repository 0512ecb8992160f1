/*
 * Runs find_jpeg_previews over JPEG files built in memory and checks which embedded pictures it
 * reports. Scan does the run and keeps the file's bytes beside the result, so that a test can look
 * up a preview's offset in them. The cases go from well-formed Exif thumbnails and MP index
 * entries to broken links, offsets and lengths.
 */
#include "lx/core/readers/jpeg_preview.h"

#include "tests/core/fixture_bytes.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

using fixture::Bytes;
using fixture::MpImage;

struct Scan {
    // The file is moved into the member first and both sources read from there, so the offsets
    // found apply to bytes. The second run compares only the result and the count, not the
    // previews themselves.
    explicit Scan(Bytes b) : bytes(std::move(b)) {
        MemoryByteSource direct(bytes.data(), bytes.size());
        result = find_jpeg_previews(direct, previews);
        // The buffered source gives the same answer.
        MemoryByteSource inner(bytes.data(), bytes.size());
        auto buffered = std::make_unique<BufferedByteSource>(inner, 512);
        JpegPreviews again;
        EXPECT_EQ(find_jpeg_previews(*buffered, again), result);
        EXPECT_EQ(again.count, previews.count);
    }
    Bytes bytes;
    JpegPreviews previews;
    JpegPreviewScan result;
};

const Bytes thumbnail = fixture::jpeg(160, 120, 0xC0, {}, 200);
const Bytes large = fixture::jpeg(1920, 1280, 0xC2, {}, 400);

TEST(JpegPreview, FindsTheExifThumbnailInBothByteOrdersWithTheOrientation) {
    for (bool big_endian : {false, true}) {
        Scan s(fixture::jpeg(6000, 4000, 0xC0, fixture::exif_with_thumbnail(big_endian, thumbnail, 6)));
        ASSERT_EQ(s.result, JpegPreviewScan::found);
        ASSERT_EQ(s.previews.count, 1);
        const JpegPreview& p = s.previews.previews[0];
        EXPECT_EQ(p.kind, JpegPreviewKind::exif_thumbnail);
        EXPECT_EQ(p.width, 160);
        EXPECT_EQ(p.height, 120);
        EXPECT_EQ(p.length, thumbnail.size());
        EXPECT_TRUE(std::equal(thumbnail.begin(), thumbnail.end(), s.bytes.begin() + static_cast<std::ptrdiff_t>(p.offset)));
        EXPECT_EQ(s.previews.width, 6000);
        EXPECT_EQ(s.previews.height, 4000);
        EXPECT_EQ(s.previews.orientation, 6);
    }
}

TEST(JpegPreview, TakesOnlyLargeThumbnailsOfTheMpIndexAtOffsetsFromItsHeader) {
    const Bytes gain_map = fixture::jpeg(3000, 2000, 0xC0, {}, 100);
    const Bytes vga = fixture::jpeg(640, 426, 0xC0, {}, 100);
    for (bool big_endian : {false, true}) {
        // The Exif block stays big-endian while the MP index takes both orders, so each must be
        // read in its own. The gain map, at 3000x2000, is larger than both accepted entries and
        // still left out: the entry's type decides, not its size.
        Scan s(fixture::with_mp_index(fixture::jpeg(6000, 4000, 0xC0, fixture::exif_with_thumbnail(true, thumbnail)),
                                      {{fixture::kMpPrimary, {}}, {fixture::kMpUndefined, gain_map},
                                       {fixture::kMpLargeFullHd, large}, {fixture::kMpLargeVga, vga}},
                                      big_endian));
        ASSERT_EQ(s.result, JpegPreviewScan::found);
        ASSERT_EQ(s.previews.count, 3);
        EXPECT_EQ(s.previews.previews[0].kind, JpegPreviewKind::exif_thumbnail);
        const JpegPreview& full_hd = s.previews.previews[1];
        EXPECT_EQ(full_hd.kind, JpegPreviewKind::mpf_large);
        EXPECT_EQ(full_hd.width, 1920);
        EXPECT_EQ(full_hd.height, 1280);
        EXPECT_TRUE(std::equal(large.begin(), large.end(), s.bytes.begin() + static_cast<std::ptrdiff_t>(full_hd.offset)));
        EXPECT_EQ(s.previews.previews[2].width, 640);
    }
}

// Damaged and unusual files: the reader gives up on the part that is wrong and keeps the rest.
TEST(JpegPreview, DropsPreviewsThatAreNotUsableJpegsInsideTheFile) {
    const Bytes picture = fixture::jpeg(6000, 4000);
    auto exif_pointing = [](std::uint32_t at, std::uint32_t length) {
        fixture::TiffWriter t(false);
        // IFD1 is written first because IFD0's next link needs its offset. Tags 513 and 514 are
        // the thumbnail's offset and length; they come straight from the caller and need not
        // describe real data.
        const std::uint32_t ifd1 = t.ifd({{513, fixture::kLong, 1, at}, {514, fixture::kLong, 1, length}});
        t.first_ifd(t.ifd({{0x0112, fixture::kShort, 1, 3}}, ifd1));
        return fixture::exif_segment(t.bytes());
    };
    // An MP entry typed as a large thumbnail that points at the primary image's own start.
    Bytes self_pointing = fixture::with_mp_index(picture, {{fixture::kMpPrimary, {}}, {fixture::kMpLargeVga, large}});
    const std::size_t entry2_offset = 2 + 8 + 50 + 16 + 8;  // SOI, segment head, header+IFD, first entry, attribute+size
    // The sum is 84, the first byte of the second entry's four-byte offset. Setting the upper two
    // bytes makes it at least 0xFFFF0000, far past the end of the file.
    self_pointing[entry2_offset] = 0xFF, self_pointing[entry2_offset + 1] = 0xFF;  // big-endian offset 0xFFFFxxxx
    Bytes looping = fixture::with_mp_index(picture, {{fixture::kMpPrimary, {}}, {fixture::kMpLargeVga, large}});
    // The sum is 59, the last byte of the big-endian link at 56 to 59; before it in the IFD come 2
    // bytes of count and 36 for three entries. The value 8 is the IFD's own offset, right after
    // the 8-byte header.
    looping[2 + 8 + 8 + 2 + 36 + 3] = 8;  // the MP index IFD's next link points at itself
    // In the overflow case 8 + 0xFFFFFFFF wraps to 7 in 32 bits, so a bounds check on a 32-bit sum
    // would let it through. The looping index still holds a good entry, which must be counted just
    // once.
    struct Case { const char* name; Bytes file; JpegPreviewScan result; int count; } cases[] = {
        {"no preview", picture, JpegPreviewScan::none, 0},
        {"not a jpeg", Bytes{'I', 'I', 42, 0}, JpegPreviewScan::not_jpeg, 0},
        {"lossless picture", fixture::jpeg(64, 48, 0xC3), JpegPreviewScan::no_frame, 0},
        {"thumbnail past the end", fixture::jpeg(6000, 4000, 0xC0, exif_pointing(0x7FFFFFF0, 100)), JpegPreviewScan::none, 0},
        {"length that overflows", fixture::jpeg(6000, 4000, 0xC0, exif_pointing(8, 0xFFFFFFFF)), JpegPreviewScan::none, 0},
        {"thumbnail that is the picture's size",
         fixture::jpeg(160, 120, 0xC0, fixture::exif_with_thumbnail(false, thumbnail)), JpegPreviewScan::none, 0},
        {"lossless thumbnail",
         fixture::jpeg(6000, 4000, 0xC0, fixture::exif_with_thumbnail(false, fixture::jpeg(160, 120, 0xC3))),
         JpegPreviewScan::none, 0},
        {"mp entry far outside", self_pointing, JpegPreviewScan::none, 0},
        {"mp index that loops", looping, JpegPreviewScan::found, 1},
    };
    for (Case& c : cases) {
        Scan s(c.file);
        EXPECT_EQ(s.result, c.result) << c.name;
        EXPECT_EQ(s.previews.count, c.count) << c.name;
    }
}

TEST(JpegPreview, LooksAtNoMoreThanTheBoundOfMpEntriesAndKeepsAFixedNumber) {
    std::vector<MpImage> images{{fixture::kMpPrimary, {}}};
    // Entries of this type and size are accepted in the test above, so the expected count comes
    // from a limit, not from a lack of candidates.
    for (int i = 0; i < 40; ++i) images.push_back({fixture::kMpLargeVga, fixture::jpeg(640, 426, 0xC0, {}, 8)});
    Scan s(fixture::with_mp_index(fixture::jpeg(6000, 4000), images));
    EXPECT_EQ(s.result, JpegPreviewScan::found);
    EXPECT_EQ(s.previews.count, JpegPreviews::max_previews);
}

}  // namespace
}  // namespace lx::core
