// The one walk of a JPEG's header: the record's fields on camera-style files, the damaged structures
// it gives up on part by part, the profile's pieces, and the one orientation rule that every reader
// of the tag follows.
#include "lx/core/readers/jpeg_header.h"

#include "lx/core/readers/raw_preview.h"
#include "lx/core/readers/tiff_chain.h"
#include "lx/core/readers/tiff_reader.h"
#include "tests/core/fixture_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace lx::core {
namespace {

using fixture::Bytes;
using fixture::icc_segment;
using fixture::MpImage;

// Counts the reads that reach the file.
class CountingSource final : public ByteSource {
public:
    explicit CountingSource(const Bytes& b) : memory_(b.data(), b.size()) {}
    bool read_at(std::uint64_t offset, std::uint64_t count, std::uint8_t* destination) override {
        ++reads;
        return memory_.read_at(offset, count, destination);
    }
    std::uint64_t size() override { return memory_.size(); }
    int reads = 0;

private:
    MemoryByteSource memory_;
};

struct Scan {
    explicit Scan(Bytes b, JpegHeaderRead what = JpegHeaderRead::whole) : bytes(std::move(b)) {
        CountingSource direct(bytes);
        header = read_jpeg_header(direct, what);
        reads = direct.reads;
        // A buffered source with a small window gives the same answer.
        MemoryByteSource inner(bytes.data(), bytes.size());
        auto buffered = std::make_unique<BufferedByteSource>(inner, 512);
        const JpegHeader again = read_jpeg_header(*buffered, what);
        EXPECT_EQ(again.preview_count, header.preview_count);
        EXPECT_EQ(again.icc_profile, header.icc_profile);
        EXPECT_EQ(again.orientation, header.orientation);
    }
    Bytes bytes;
    JpegHeader header;
    int reads = 0;
};

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

const Bytes thumbnail = fixture::jpeg(160, 120, 0xC0, {}, 200);
const Bytes large = fixture::jpeg(1920, 1280, 0xC2, {}, 400);

TEST(JpegHeader, OneWalkGivesFrameOrientationThumbnailLargePreviewsAndProfile) {
    const Bytes gain_map = fixture::jpeg(3000, 2000, 0xC0, {}, 100);
    const Bytes vga = fixture::jpeg(640, 426, 0xC0, {}, 100);
    const Bytes profile(300, 0xA1);
    for (bool big_endian : {false, true}) {
        const Bytes segments = join({fixture::exif_with_thumbnail(big_endian, thumbnail, 6), icc_segment(1, 1, profile)});
        Scan s(fixture::with_mp_index(fixture::jpeg(6000, 4000, 0xC0, segments),
                                      {{fixture::kMpPrimary, {}}, {fixture::kMpUndefined, gain_map},
                                       {fixture::kMpLargeFullHd, large}, {fixture::kMpLargeVga, vga}},
                                      big_endian));
        const JpegHeader& h = s.header;
        EXPECT_TRUE(h.jpeg);
        EXPECT_EQ(h.width, 6000);
        EXPECT_EQ(h.height, 4000);
        EXPECT_EQ(h.orientation, 6);
        EXPECT_EQ(h.capture_status, capture_tiff_read);
        EXPECT_EQ(h.capture.orientation, 6);
        EXPECT_EQ(h.icc, JpegIccScan::found);
        EXPECT_EQ(h.icc_profile, profile);
        // The thumbnail, then the index's large previews (not its gain map), each where it lies.
        ASSERT_EQ(h.preview_count, 3);
        struct Want { JpegPreviewKind kind; std::int32_t width, height; const Bytes* bytes; } want[] = {
            {JpegPreviewKind::exif_thumbnail, 160, 120, &thumbnail},
            {JpegPreviewKind::mpf_large, 1920, 1280, &large},
            {JpegPreviewKind::mpf_large, 640, 426, &vga},
        };
        for (int i = 0; i < 3; ++i) {
            const JpegPreview& p = h.previews[static_cast<std::size_t>(i)];
            EXPECT_EQ(p.kind, want[i].kind) << i;
            EXPECT_EQ(p.width, want[i].width) << i;
            EXPECT_EQ(p.height, want[i].height) << i;
            ASSERT_EQ(p.length, want[i].bytes->size()) << i;
            EXPECT_TRUE(std::equal(want[i].bytes->begin(), want[i].bytes->end(),
                                   s.bytes.begin() + static_cast<std::ptrdiff_t>(p.offset))) << i;
        }
        // The header, the IFDs and the previews' frame headers in a few block reads of the file.
        EXPECT_LE(s.reads, 6) << big_endian;
    }
    // The facts alone, as the information panel and the orientation fallback ask: no preview is
    // measured and no profile read.
    Scan facts(fixture::jpeg(6000, 4000, 0xC0, join({fixture::exif_with_thumbnail(false, thumbnail, 6), icc_segment(1, 1, profile)})),
               JpegHeaderRead::facts);
    EXPECT_EQ(facts.header.width, 6000);
    EXPECT_EQ(facts.header.orientation, 6);
    EXPECT_EQ(facts.header.capture_status, capture_tiff_read);
    EXPECT_EQ(facts.header.icc, JpegIccScan::none);
    EXPECT_TRUE(facts.header.icc_profile.empty());
    EXPECT_EQ(facts.header.preview_count, 0);
}

// Damaged and unusual files: the reader gives up on the part that is wrong and keeps the rest.
TEST(JpegHeader, DropsPreviewsThatAreNotUsableJpegsInsideTheFile) {
    const Bytes picture = fixture::jpeg(6000, 4000);
    auto exif_pointing = [](std::uint32_t at, std::uint32_t length) {
        fixture::TiffWriter t(false);
        const std::uint32_t ifd1 = t.ifd({{513, fixture::kLong, 1, at}, {514, fixture::kLong, 1, length}});
        t.first_ifd(t.ifd({{0x0112, fixture::kShort, 1, 3}}, ifd1));
        return fixture::exif_segment(t.bytes());
    };
    // An MP entry typed as a large thumbnail that points at the primary image's own start.
    Bytes self_pointing = fixture::with_mp_index(picture, {{fixture::kMpPrimary, {}}, {fixture::kMpLargeVga, large}});
    const std::size_t entry2_offset = 2 + 8 + 50 + 16 + 8;  // SOI, segment head, header+IFD, first entry, attribute+size
    self_pointing[entry2_offset] = 0xFF, self_pointing[entry2_offset + 1] = 0xFF;  // big-endian offset 0xFFFFxxxx
    Bytes looping = fixture::with_mp_index(picture, {{fixture::kMpPrimary, {}}, {fixture::kMpLargeVga, large}});
    looping[2 + 8 + 8 + 2 + 36 + 3] = 8;  // the MP index IFD's next link points at itself
    struct Case { const char* name; Bytes file; bool jpeg; std::int32_t width; int count; std::int32_t orientation; } cases[] = {
        {"no preview", picture, true, 6000, 0, 1},
        {"not a jpeg", Bytes{'I', 'I', 42, 0}, false, 0, 0, 1},
        {"lossless picture", fixture::jpeg(64, 48, 0xC3, fixture::exif_with_thumbnail(false, thumbnail, 8)), true, 0, 0, 8},
        {"thumbnail past the end", fixture::jpeg(6000, 4000, 0xC0, exif_pointing(0x7FFFFFF0, 100)), true, 6000, 0, 3},
        {"length that overflows", fixture::jpeg(6000, 4000, 0xC0, exif_pointing(8, 0xFFFFFFFF)), true, 6000, 0, 3},
        {"thumbnail that is the picture's size",
         fixture::jpeg(160, 120, 0xC0, fixture::exif_with_thumbnail(false, thumbnail)), true, 160, 0, 1},
        {"lossless thumbnail",
         fixture::jpeg(6000, 4000, 0xC0, fixture::exif_with_thumbnail(false, fixture::jpeg(160, 120, 0xC3))), true, 6000, 0, 1},
        {"mp entry far outside", self_pointing, true, 6000, 0, 1},
        {"mp index that loops", looping, true, 6000, 1, 1},
    };
    for (Case& c : cases) {
        Scan s(c.file);
        EXPECT_EQ(s.header.jpeg, c.jpeg) << c.name;
        EXPECT_EQ(s.header.width, c.width) << c.name;
        EXPECT_EQ(s.header.preview_count, c.count) << c.name;
        EXPECT_EQ(s.header.orientation, c.orientation) << c.name;
    }
}

TEST(JpegHeader, LooksAtNoMoreThanTheBoundOfMpEntriesAndKeepsAFixedNumber) {
    std::vector<MpImage> images{{fixture::kMpPrimary, {}}};
    for (int i = 0; i < 40; ++i) images.push_back({fixture::kMpLargeVga, fixture::jpeg(640, 426, 0xC0, {}, 8)});
    Scan s(fixture::with_mp_index(fixture::jpeg(6000, 4000), images));
    EXPECT_EQ(s.header.preview_count, JpegHeader::max_previews);
}

TEST(JpegHeader, JoinsTheProfilesSegmentsInSequenceOrderAndRefusesInconsistentOnes) {
    const Bytes a(300, 0xA1), b(5, 0xB2), c(70, 0xC3);
    struct Case { const char* name; Bytes segments; JpegIccScan result; Bytes profile; } cases[] = {
        {"one segment", icc_segment(1, 1, a), JpegIccScan::found, a},
        {"three, stored out of order", join({icc_segment(2, 3, b), icc_segment(3, 3, c), icc_segment(1, 3, a)}),
         JpegIccScan::found, join({a, b, c})},
        {"no segment", {}, JpegIccScan::none, {}},
        {"a missing number", join({icc_segment(1, 3, a), icc_segment(3, 3, c)}), JpegIccScan::damaged, {}},
        {"counts that disagree", join({icc_segment(1, 2, a), icc_segment(2, 3, b)}), JpegIccScan::damaged, {}},
        {"a repeated number", join({icc_segment(1, 2, a), icc_segment(1, 2, b)}), JpegIccScan::damaged, {}},
        {"a number past the count", icc_segment(2, 1, a), JpegIccScan::damaged, {}},
        {"a count of zero", icc_segment(0, 0, a), JpegIccScan::damaged, {}},
        {"a segment without data", icc_segment(1, 1, {}), JpegIccScan::damaged, {}},
    };
    for (const Case& k : cases) {
        Scan s(fixture::jpeg(64, 48, 0xC0, k.segments));
        EXPECT_EQ(s.header.icc, k.result) << k.name;
        EXPECT_EQ(s.header.icc_profile, k.profile) << k.name;
        EXPECT_EQ(s.header.width, 64) << k.name;  // a damaged profile leaves the rest of the record
    }
    // A segment cut by the file's end.
    const Bytes whole = fixture::jpeg(64, 48, 0xC0, icc_segment(1, 1, Bytes(400, 7)));
    Scan cut(Bytes(whole.begin(), whole.begin() + 100));
    EXPECT_NE(cut.header.icc, JpegIccScan::found);
    EXPECT_TRUE(cut.header.icc_profile.empty());
}

std::vector<std::uint8_t> file_bytes(const std::string& name) {
    std::ifstream in(std::string(VESK_SOURCE_DIR) + "/tests/core/files/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(JpegHeader, ExiftoolWrittenFiles) {
    struct Case { const char* name; std::int32_t width, height, orientation; const char* camera; } cases[] = {
        {"exif_mm.jpg", 64, 48, 6, "Canon EOS R5"},
        {"exif_ii.jpg", 64, 48, 6, "Canon EOS R5"},
        {"exif_unset_date.jpg", 32, 32, 1, "X-T4"},
    };
    for (const Case& c : cases) {
        Scan s(file_bytes(c.name));
        EXPECT_EQ(s.header.width, c.width) << c.name;
        EXPECT_EQ(s.header.height, c.height) << c.name;
        EXPECT_EQ(s.header.orientation, c.orientation) << c.name;
        EXPECT_EQ(s.header.capture_status, capture_tiff_read) << c.name;
        EXPECT_EQ(s.header.capture.camera, c.camera) << c.name;
        EXPECT_EQ(s.header.preview_count, 0) << c.name;
    }
}

// Malformed orientation tags, the same in every reader of them: the JPEG header's record, the
// capture facts of a JPEG and of a TIFF-based file, the RAW preview search and the TIFF chain check.
TEST(OrientationRule, EveryReaderTurnsAMalformedTagAlike) {
    using fixture::kByte;
    using fixture::kLong;
    using fixture::kShort;
    struct Case {
        const char* name;
        std::uint16_t type;
        std::uint32_t count;
        std::uint32_t value;   // inline; or, with `stored`, where in the structure the value lies
        bool stored;           // the value lies outside the entry, at a SHORT list written first
        std::int32_t orientation;
    } cases[] = {
        {"a SHORT of 6", kShort, 1, 6, false, 6},
        {"a SHORT of 8", kShort, 1, 8, false, 8},
        {"value 0", kShort, 1, 0, false, 1},
        {"value 9", kShort, 1, 9, false, 1},
        {"count 0", kShort, 0, 6, false, 1},
        {"a LONG of 6", kLong, 1, 6, false, 6},
        {"a LONG of 9", kLong, 1, 9, false, 1},
        {"a BYTE of 6", kByte, 1, 6, false, 1},
        {"two SHORTs, the first 6", kShort, 2, 6, false, 6},
        {"three SHORTs stored outside, the first 3", kShort, 3, 0, true, 3},
        {"three SHORTs stored past the end", kShort, 3, 0x7FFFFF00, false, 1},
    };
    for (bool big : {false, true}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.name) + (big ? " (MM)" : " (II)");
            // The same IFD0 as a JPEG's EXIF block and as a TIFF-based file; in the JPEG the
            // structure's offsets count from its own start.
            const auto tiff = [&](bool with_raw_parts) {
                fixture::TiffWriter t(big);
                // Two SHORTs fill the value field in the structure's order, the first one first.
                std::uint32_t value = c.count == 2 && big ? c.value << 16 : c.value;
                if (c.stored) {
                    fixture::ByteWriter list(big);
                    list.u16(3), list.u16(6), list.u16(8);
                    value = t.data(list.bytes);
                }
                std::vector<fixture::Entry> entries{{274, c.type, c.count, value}};
                if (with_raw_parts) {
                    const Bytes preview = fixture::jpeg(320, 240);
                    const std::uint32_t at = t.data(preview);
                    entries.push_back({513, kLong, 1, at});
                    entries.push_back({514, kLong, 1, static_cast<std::uint32_t>(preview.size())});
                }
                t.first_ifd(t.ifd(entries));
                return t.bytes();
            };
            const Bytes jpeg = fixture::jpeg(640, 480, 0xC0, fixture::exif_segment(tiff(false)));
            const Bytes raw = tiff(true);

            EXPECT_EQ(Scan(jpeg).header.orientation, c.orientation) << what;
            MemoryByteSource jpeg_source(jpeg.data(), jpeg.size()), raw_source(raw.data(), raw.size());
            CaptureInfo info;
            std::int32_t status;
            ASSERT_TRUE(read_capture_info(jpeg_source, info, status)) << what;
            EXPECT_EQ(info.orientation, c.orientation) << what;
            ASSERT_TRUE(read_capture_info(raw_source, info, status)) << what;
            EXPECT_EQ(info.orientation, c.orientation) << what;
            RawPreviewInfo preview;
            ASSERT_TRUE(find_raw_preview(raw_source, preview)) << what;
            EXPECT_EQ(preview.orientation, c.orientation) << what;
            EXPECT_EQ(read_tiff_chain(raw_source).orientation, c.orientation) << what;
        }
    }
    // What the system codec's metadata reader hands over as a single SHORT.
    EXPECT_EQ(orientation_of_short(5), 5);
    EXPECT_EQ(orientation_of_short(0), 1);
    EXPECT_EQ(orientation_of_short(9), 1);
    EXPECT_EQ(orientation_of_short(0x10006), 1);
}

}  // namespace
}  // namespace lx::core
