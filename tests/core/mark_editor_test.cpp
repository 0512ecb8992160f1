// The mark's editor: JPEG layouts (no APP1, EXIF only, XMP only, both, an IFD1 thumbnail, either
// byte order, tags already there, the rating as attribute and as element), TIFF files and
// sidecars. Every edit is read back by the program's own readers, and what the edit must keep
// (the coded picture, the thumbnail, the orientation, the image data, other XMP) is compared.
#include "lx/core/metadata/mark_editor.h"

#include "lx/core/metadata/xmp_rating.h"
#include "lx/core/readers/jpeg_header.h"
#include "lx/core/readers/tiff_reader.h"
#include "tests/core/fixture_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace lx::core {
namespace {

using fixture::Bytes;
using fixture::kShort;
using fixture::kLong;
using fixture::TiffWriter;

// Wraps a packet in an APP1 segment. The 16-bit length counts itself (2) and the signature (29)
// but not the FF E1 marker, so a packet may hold at most 65535 - 31 = 65504 bytes before the cast
// wraps. The signature's length is given by hand because its closing NUL belongs to it and would
// be lost if the view were made from the literal alone.
Bytes xmp_segment(std::string_view packet) {
    fixture::ByteWriter s(true);
    s.u8(0xFF), s.u8(0xE1), s.u16(static_cast<std::uint16_t>(2 + 29 + packet.size()));
    s.text(std::string_view("http://ns.adobe.com/xap/1.0/\0", 29));
    s.text(packet);
    return s.bytes;
}

// Binds the prefix xap, not xmp, to the rating's namespace and quotes with apostrophes, so a
// reader or editor that looks for the literal text xmp:Rating=" misses the 2 here.
constexpr std::string_view attribute_packet =
    "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
    "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
    "<rdf:Description rdf:about='' xmlns:xap='http://ns.adobe.com/xap/1.0/' xap:Rating='2' "
    "xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:creator>Kim</dc:creator></rdf:Description>"
    "</rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
// The rating is element text here, with a sibling element beside it that an edit has to leave
// alone.
constexpr std::string_view element_packet =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
    "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
    "<xmp:Rating>3</xmp:Rating><xmp:CreatorTool>camera</xmp:CreatorTool></rdf:Description></rdf:RDF></x:xmpmeta>";
// Its only rating is in another namespace and on a percent scale. It must not be read as a mark,
// and an edit has to add a rating of its own.
constexpr std::string_view unrated_packet =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
    "<rdf:Description rdf:about=\"\" xmlns:MicrosoftPhoto=\"http://ns.microsoft.com/photo/1.0/\" "
    "MicrosoftPhoto:Rating=\"75\"/></rdf:RDF></x:xmpmeta>";

// IFD0 with the orientation and, when asked, the rating tags; IFD1 naming a thumbnail in the block.
Bytes exif_tiff(bool big, std::uint16_t orientation, int rating = -1, const Bytes& thumbnail = {}) {
    // Built back to front, because each part needs the offset of the one it points to: the
    // thumbnail's bytes first, then IFD1 naming them through tags 513 (offset) and 514 (length),
    // then IFD0 with IFD1 as its next directory. Without a thumbnail ifd1 stays 0, which ends the
    // chain.
    TiffWriter t(big);
    std::uint32_t ifd1 = 0;
    if (!thumbnail.empty()) {
        const std::uint32_t at = t.data(thumbnail);
        ifd1 = t.ifd({{513, kLong, 1, at}, {514, kLong, 1, static_cast<std::uint32_t>(thumbnail.size())}});
    }
    std::vector<fixture::Entry> entries = {{0x0112, kShort, 1, orientation}};
    // A negative rating means no rating tags, so this fixture cannot hold a reject. A rating of 5
    // writes 5 and 99 percent. The tags are pushed after 0x0112 because TIFF wants the entries of
    // a directory in ascending order.
    if (rating >= 0) {
        entries.push_back({0x4746, kShort, 1, static_cast<std::uint32_t>(rating)});
        entries.push_back({0x4749, kShort, 1, static_cast<std::uint32_t>(exif_rating_of(PictureMark{rating}).percent)});
    }
    t.first_ifd(t.ifd(entries, ifd1));
    return t.bytes();
}

// Reads the mark back through the program's own JPEG reader; nullopt stands for a file that
// carries no mark, which is different from a mark of 0.
std::optional<PictureMark> mark_of(const Bytes& file) {
    MemoryByteSource source(file.data(), file.size());
    return read_jpeg_mark(source);
}

// The bytes from the frame header to the end of the file, which an edit must not change; empty
// when no frame header is found. The segments before it are left out because an edit may grow
// them, which moves the frame without altering it.
Bytes coded_part(const Bytes& file) {
    const auto at = jpeg_frame_offset(file);
    return at ? Bytes(file.begin() + static_cast<std::ptrdiff_t>(*at), file.end()) : Bytes{};
}

// Runs a chain of edits over each layout and checks every result against the untouched original,
// so damage that builds up from one edit to the next shows as well as damage done by a single one.
TEST(MarkEditor, JpegLayoutsTakeEveryMarkAndKeepTheCodedPictureAndTheirOtherFacts) {
    const Bytes thumb = fixture::jpeg(160, 120);
    struct Case {
        const char* name;
        Bytes extra;               // segments after SOI
        std::optional<PictureMark> before;
        std::int32_t orientation;  // that must survive
        bool thumbnail;            // IFD1's thumbnail must still be found
    };
    const Case cases[] = {
        {"no APP1", {}, std::nullopt, 1, false},
        {"EXIF only, little-endian", fixture::exif_segment(exif_tiff(false, 6)), std::nullopt, 6, false},
        {"EXIF only, big-endian", fixture::exif_segment(exif_tiff(true, 8)), std::nullopt, 8, false},
        {"EXIF with an IFD1 thumbnail", fixture::exif_segment(exif_tiff(true, 3, -1, thumb)), std::nullopt, 3, true},
        {"EXIF rating tags already there", fixture::exif_segment(exif_tiff(false, 1, 5)), PictureMark{5}, 1, false},
        {"XMP only, rating as attribute", xmp_segment(attribute_packet), PictureMark{2}, 1, false},
        {"XMP only, rating as element", xmp_segment(element_packet), PictureMark{3}, 1, false},
        {"XMP without xmp:Rating", xmp_segment(unrated_packet), std::nullopt, 1, false},
    };
    for (const Case& c : cases) {
        // Each EXIF layout also with an XMP packet after it, whose rating then counts.
        const bool exif = !c.extra.empty() && c.extra[4] == 'E';
        // The test above looks at byte 4, the first after the marker and length: 'E' begins the
        // EXIF signature, while an XMP segment has the 'h' of http there. For layouts without EXIF
        // this joined block is built but the loop below skips it.
        Bytes both = c.extra;
        const Bytes x = xmp_segment(element_packet);
        both.insert(both.end(), x.begin(), x.end());
        for (const bool with_xmp : {false, true}) {
            if (with_xmp && !exif) continue;
            const Bytes original = fixture::jpeg(640, 480, 0xC0, with_xmp ? both : c.extra);
            // With both blocks present the packet's 3 wins over whatever the EXIF tags say, as in
            // the layout whose tags hold 5.
            EXPECT_EQ(mark_of(original), with_xmp ? std::optional<PictureMark>(PictureMark{3}) : c.before) << c.name;
            Bytes file = original;
            // Each edit starts from the result of the one before. Neighbouring marks differ, so an
            // edit that did nothing would fail the read-back, and the list goes through the reject
            // and the unrated 0 before it ends on 1, which the check after the loop relies on.
            for (const std::int32_t m : {4, -1, 0, 5, 1}) {
                const MarkEdit edit = edit_jpeg_mark(file, PictureMark{m});
                ASSERT_EQ(edit.status, MarkEditStatus::edited) << c.name << " mark " << m;
                EXPECT_EQ(mark_of(edit.bytes), PictureMark{m}) << c.name << " mark " << m;
                // Compared with the original and not with the previous step, so the picture has to
                // be intact after all five edits.
                EXPECT_EQ(coded_part(edit.bytes), coded_part(original)) << c.name;
                MemoryByteSource source(edit.bytes.data(), edit.bytes.size());
                const JpegHeader header = read_jpeg_header(source);
                EXPECT_EQ(header.width, 640);
                // Layouts without EXIF expect 1, the default orientation, even after an edit has
                // added metadata to them.
                EXPECT_EQ(header.orientation, c.orientation) << c.name;
                EXPECT_EQ(header.preview_count, c.thumbnail ? 1 : 0) << c.name;
                // The count is tested again because EXPECT_EQ does not stop the test, and
                // previews[0] means something only when a preview was found.
                if (c.thumbnail && header.preview_count == 1) {
                    const JpegPreview& p = header.previews[0];
                    // The preview's offset counts from the start of the file. The bytes match only
                    // if IFD1's offset still leads to the thumbnail after the block around it was
                    // edited.
                    EXPECT_EQ(Bytes(edit.bytes.begin() + p.offset, edit.bytes.begin() + p.offset + p.length), thumb);
                }
                file = edit.bytes;
            }
            // The edits after the first set the tags in place: the file stops growing.
            const MarkEdit again = edit_jpeg_mark(file, PictureMark{2});
            // The mark the editor found, which is the last one the loop wrote.
            EXPECT_EQ(again.before, PictureMark{1});
            // Going from 1 to 2 keeps the number of digits, so a different size would mean that
            // something was appended again.
            EXPECT_EQ(again.bytes.size(), file.size()) << c.name;
        }
    }
}

TEST(MarkEditor, ExifTagsFollowTheCommonMappingAndAReasonIsGivenWhenARejectLeavesThemUnrated) {
    const Bytes original = fixture::jpeg(64, 64, 0xC0, fixture::exif_segment(exif_tiff(false, 1)));
    // Only the first row spells out std::tuple, and the element type is deduced from it; the bare
    // braces that follow need it to stay first. Both 0 and -1 map to 0 and 0 percent, since the
    // EXIF pair has no value for a reject.
    for (const auto& [mark, rating, percent] : {std::tuple{1, 1, 1}, {2, 2, 25}, {3, 3, 50}, {4, 4, 75}, {5, 5, 99},
                                                {0, 0, 0}, {-1, 0, 0}}) {
        // Every mark is set on the same unrated file, so no row depends on the one before it.
        const MarkEdit edit = edit_jpeg_mark(original, PictureMark{mark});
        ASSERT_EQ(edit.status, MarkEditStatus::edited);
        const auto tags = exif_rating_of(PictureMark{mark});
        EXPECT_EQ(tags.rating, rating);
        EXPECT_EQ(tags.percent, percent);
        // A reject reads back as a reject from the XMP packet, never as EXIF's unrated 0.
        EXPECT_EQ(mark_of(edit.bytes), PictureMark{mark});
    }
}

// Each input breaks one condition the editor depends on. A refusal has to name its reason in the
// status and hand back no bytes.
TEST(MarkEditor, JpegsItCannotEditSafelyAreRefusedWithTheirReason) {
    const Bytes plain = fixture::jpeg(64, 64);
    Bytes cut = plain;
    cut.resize(30);  // the segments end before any scan
    Bytes exif_after_frame = fixture::jpeg(64, 64);
    {
        const Bytes seg = fixture::exif_segment(exif_tiff(false, 1));
        // Steps over the frame's 2-byte marker and its 17-byte header, the length for three
        // components (8 + 3 x 3), so the EXIF segment lands directly behind the frame header.
        const auto sos = *jpeg_frame_offset(exif_after_frame) + 2 + 17;
        exif_after_frame.insert(exif_after_frame.begin() + static_cast<std::ptrdiff_t>(sos), seg.begin(), seg.end());
    }
    // The block is 8 bytes long, a bare TIFF header, yet it places IFD0 at offset 200.
    Bytes bad_ifd = fixture::jpeg(64, 64, 0xC0, fixture::exif_segment(Bytes{'I', 'I', 42, 0, 200, 0, 0, 0}));
    // A packet that fills its segment to the last byte: the rating it lacks has no room.
    const std::string full_packet = std::string(unrated_packet) + std::string(65533 - 29 - unrated_packet.size(), ' ');
    // The spaces bring the packet to 65504 bytes and the segment's length field to 2 + 29 + 65504
    // = 65535, the largest value 16 bits can hold.
    const Bytes huge_xmp_file = fixture::jpeg(64, 64, 0xC0, xmp_segment(full_packet));
    // The rdf:RDF element closes itself, so there is no rdf:Description to which a rating could be
    // added.
    const std::string no_description =
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'/></x:xmpmeta>";
    struct Case {
        const char* name;
        Bytes file;
        MarkEditStatus status;
    };
    const Case cases[] = {
        {"not a JPEG", Bytes{'P', 'N', 'G', 0, 0, 0}, MarkEditStatus::not_readable},
        {"cut short", cut, MarkEditStatus::unusual_layout},
        {"EXIF after the frame header", exif_after_frame, MarkEditStatus::unusual_layout},
        {"IFD0 outside the block", bad_ifd, MarkEditStatus::unusual_layout},
        {"a packet past one segment", huge_xmp_file, MarkEditStatus::no_room},
        {"XMP without a description", fixture::jpeg(64, 64, 0xC0, xmp_segment(no_description)),
         MarkEditStatus::unusual_layout},
    };
    for (const Case& c : cases) {
        const MarkEdit edit = edit_jpeg_mark(c.file, PictureMark{4});
        EXPECT_EQ(edit.status, c.status) << c.name;
        // With no bytes in the result, a caller that overlooks the status still has no half-made
        // file to write.
        EXPECT_TRUE(edit.bytes.empty()) << c.name;
    }
}

// A two-page TIFF with orientation 6 and, when given, a packet under tag 700. The strip is stored
// first and so sits at offset 8, right behind the header, which the test below counts on. Tag 700
// is the highest used, so pushing it last keeps the entries in ascending order.
Bytes tiff_file(bool big, const std::string& packet = {}) {
    TiffWriter t(big);
    const std::uint32_t strip = t.data(Bytes(48, 0x5A));
    std::vector<fixture::Entry> entries = {{256, kShort, 1, 4}, {257, kShort, 1, 4}, {273, kLong, 1, strip},
                                           {274, kShort, 1, 6}, {279, kLong, 1, 48}};
    if (!packet.empty()) {
        const std::uint32_t at = t.data(Bytes(packet.begin(), packet.end()));
        entries.push_back({700, fixture::kByte, static_cast<std::uint32_t>(packet.size()), at});
    }
    // The second page is written before the first because IFD0 has to name its offset as the next
    // directory.
    const std::uint32_t page2 = t.ifd({{256, kShort, 1, 2}});
    t.first_ifd(t.ifd(entries, page2));
    return t.bytes();
}

TEST(MarkEditor, TiffFilesGetANewDirectoryAtTheEndAndTheirDataStaysWhereItWas) {
    for (const bool big : {false, true}) {
        for (const std::string& packet : {std::string(), std::string(element_packet)}) {
            const Bytes original = tiff_file(big, packet);
            Bytes file = original;
            for (const std::int32_t m : {4, -1, 2}) {
                const MarkEdit edit = edit_tiff_mark(file, PictureMark{m});
                ASSERT_EQ(edit.status, MarkEditStatus::edited);
                // Everything before the appended part is as it was, bar the header's IFD0 offset.
                ASSERT_GE(edit.bytes.size(), file.size());
                // The first 8 bytes hold the byte order, the magic number and the IFD0 offset, and
                // only the last of these may change. The comparison is with the previous result,
                // so what an earlier edit appended has to stay in place too. The size check above
                // keeps std::equal from reading past the end.
                EXPECT_TRUE(std::equal(file.begin() + 8, file.end(), edit.bytes.begin() + 8));
                MemoryByteSource source(edit.bytes.data(), edit.bytes.size());
                EXPECT_EQ(read_tiff_mark(source), PictureMark{m});
                IfdTags tags;
                TiffHeader header;
                ASSERT_TRUE(read_tiff_header(source, 0, header));
                ASSERT_TRUE(read_ifd_tags(source, big, header.ifd0, tags));
                EXPECT_EQ(orientation_of_slot(source, big, tags.orientation), 6);
                // The strip's offset is unchanged in the new directory, so it still points at the
                // image data, which did not move.
                EXPECT_EQ(tags.strip_offsets.value, 8u);
                EXPECT_NE(tags.next_ifd, 0u);  // the second page is still linked
                file = edit.bytes;
            }
            if (!packet.empty()) {
                const std::string text(file.begin(), file.end());
                EXPECT_NE(text.find("<xmp:CreatorTool>camera</xmp:CreatorTool>"), std::string::npos);
            }
        }
    }
    EXPECT_EQ(edit_tiff_mark(Bytes{'I', 'I', 43, 0, 8, 0, 0, 0, 0, 0, 0, 0}, PictureMark{3}).status,
              MarkEditStatus::not_readable);  // BigTIFF
}

TEST(MarkEditor, SidecarsAreMadeOrEditedKeepingTheirOtherContent) {
    // Empty input stands for a sidecar that does not exist yet; the editor then makes a whole
    // packet.
    const MarkEdit made = edit_sidecar_mark({}, PictureMark{4});
    ASSERT_EQ(made.status, MarkEditStatus::edited);
    EXPECT_EQ(read_sidecar_mark(made.bytes), PictureMark{4});
    const Bytes existing(attribute_packet.begin(), attribute_packet.end());
    const MarkEdit edited = edit_sidecar_mark(existing, PictureMark{-1});
    ASSERT_EQ(edited.status, MarkEditStatus::edited);
    EXPECT_EQ(edited.before, PictureMark{2});
    EXPECT_EQ(read_sidecar_mark(edited.bytes), PictureMark{-1});
    std::string expected(attribute_packet);
    // The 14 characters replaced are xap:Rating='2' in full, and the new text is one longer.
    // Comparing the whole string shows that prefix, quotes and all other content are kept.
    expected.replace(expected.find("xap:Rating='2'"), 14, "xap:Rating='-1'");
    EXPECT_EQ(std::string(edited.bytes.begin(), edited.bytes.end()), expected);
    const Bytes unrated(unrated_packet.begin(), unrated_packet.end());
    const MarkEdit added = edit_sidecar_mark(unrated, PictureMark{5});
    ASSERT_EQ(added.status, MarkEditStatus::edited);
    EXPECT_EQ(read_sidecar_mark(added.bytes), PictureMark{5});
    // The other namespace's 75 stays as it was, even though the new mark is 5.
    EXPECT_NE(std::string(added.bytes.begin(), added.bytes.end()).find("MicrosoftPhoto:Rating=\"75\""), std::string::npos);
}

TEST(MarkEditor, XmpRatingsOutsideTheMarksAreNotTakenAndTheSidecarNameDropsTheExtension) {
    // The quotes are part of each value. A whole number written as 4.0 is taken, while 7 is
    // outside -1 to 5, and text or nothing is not a number; these give no mark instead of a
    // clamped one.
    for (const auto& [value, mark] : {std::pair{"\"5\"", std::optional<PictureMark>(PictureMark{5})},
                                      {"\"-1\"", PictureMark{-1}}, {"\"4.0\"", PictureMark{4}},
                                      {"\"7\"", std::nullopt}, {"\"x\"", std::nullopt}, {"\"\"", std::nullopt}}) {
        const std::string packet = std::string("<rdf:Description xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=") +
                                   value + "/>";
        EXPECT_EQ(read_xmp_rating(packet), mark) << value;
    }
    EXPECT_EQ(sidecar_path_of(L"C:\\photos\\IMG_1.CR2"), L"C:\\photos\\IMG_1.xmp");
    // The dot in the folder name a.b is not an extension, so nothing is cut and .xmp is added to
    // the end.
    EXPECT_EQ(sidecar_path_of(L"C:\\a.b\\raw"), L"C:\\a.b\\raw.xmp");
    EXPECT_EQ(mark_road(FormatFamily::camera_raw), MarkRoad::sidecar);
    EXPECT_EQ(mark_road(FormatFamily::png), MarkRoad::none);
}

}  // namespace
}  // namespace lx::core

namespace lx::core {
namespace {

TEST(TurnEditor, TheOrientationIsSetInPlaceOrInANewDirectoryAndTheRestStaysAsItWas) {
    const Bytes thumb = fixture::jpeg(160, 120);
    struct Case {
        const char* name;
        Bytes extra;
        std::int32_t before;
    };
    const Case cases[] = {
        {"no EXIF", {}, 1},
        {"EXIF with orientation 6, big-endian, thumbnail", fixture::exif_segment(exif_tiff(true, 6, -1, thumb)), 6},
        {"EXIF without an orientation",
         fixture::exif_segment([] {
             // "Cam" with its closing NUL is 4 bytes, which just fit in the entry's value field,
             // so the text needs no data area of its own.
             TiffWriter t(false);
             t.first_ifd(t.ifd({{0x010F, fixture::kAscii, 4, t.packed("Cam")}}));
             return t.bytes();
         }()),
         1},
    };
    for (const Case& c : cases) {
        const Bytes original = fixture::jpeg(640, 480, 0xC0, c.extra);
        // Every turn starts from the original, so the orientation reported as found stays the same
        // for all three. Turning to 1 a file that already counts as 1 is still reported as edited.
        for (const std::int32_t o : {8, 3, 1}) {
            const TurnEdit edit = edit_jpeg_orientation(original, o);
            ASSERT_EQ(edit.status, MarkEditStatus::edited) << c.name;
            EXPECT_EQ(edit.before, c.before) << c.name;
            MemoryByteSource source(edit.bytes.data(), edit.bytes.size());
            const JpegHeader header = read_jpeg_header(source);
            EXPECT_EQ(header.orientation, o) << c.name;
            // Only the case with orientation 6 carries a thumbnail, so that value doubles as the
            // sign that a preview is expected.
            EXPECT_EQ(header.preview_count, c.before == 6 ? 1 : 0) << c.name;
            EXPECT_EQ(coded_part(edit.bytes), coded_part(original)) << c.name;
        }
    }
    const Bytes tiff = tiff_file(true);
    const TurnEdit turned = edit_tiff_orientation(tiff, 5);
    ASSERT_EQ(turned.status, MarkEditStatus::edited);
    EXPECT_EQ(turned.before, 6);
    // The orientation is a SHORT held inside its directory entry, so 6 becomes 5 without a new
    // directory.
    EXPECT_EQ(turned.bytes.size(), tiff.size()) << "set in place";
    // Orientations run from 1 to 8, so 9 is refused even though the file itself is fine.
    EXPECT_EQ(edit_jpeg_orientation(fixture::jpeg(64, 64), 9).status, MarkEditStatus::unusual_layout);
}

}  // namespace
}  // namespace lx::core
