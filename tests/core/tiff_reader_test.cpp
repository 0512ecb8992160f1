/*
 * Builds small TIFF structures in memory and reads them back at four levels: the header, the
 * preview tags of one IFD, its raw entries, and the walk over linked IFDs. TiffWriter returns the
 * offset of each piece it writes, so a piece is written before whatever points to it, unless link
 * patches a next link afterwards. Source then wraps the finished bytes for the reader. Failures
 * are provoked by cutting those bytes at a computed position or by overwriting a count.
 */
#include "lx/core/readers/tiff_reader.h"

#include "tests/core/fixture_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lx::core {
namespace {

using fixture::Bytes;
using fixture::Entry;
using fixture::kLong;
using fixture::kShort;
using fixture::TiffWriter;

// Owns the bytes that memory reads. Members are initialised in declaration order, so bytes must
// stay declared before memory, which is built from its data pointer and size.
struct Source {
    explicit Source(Bytes b) : bytes(std::move(b)), memory(bytes.data(), bytes.size()) {}
    Bytes bytes;
    MemoryByteSource memory;
};

TEST(TiffHeader, AcceptsBothByteOrdersAndTheRawMagicNumbers) {
    // The refused rows are an unlisted magic number, a mixed byte-order mark, an IFD0 offset of 7
    // that falls inside the 8-byte header, and 0x2A00, which is 42 with its two bytes swapped.
    struct Case { const char* mark; std::uint16_t magic; std::uint32_t ifd0; bool ok; } cases[] = {
        {"II", 42, 8, true},      {"MM", 42, 8, true},      {"II", 0x55, 8, true},  {"II", 0x4F52, 8, true},
        {"MM", 0x524F, 16, true}, {"II", 0x5352, 8, true},  {"II", 43, 8, false},   {"IM", 42, 8, false},
        {"II", 42, 7, false},     {"MM", 0x2A00, 8, false},
    };
    for (const auto& c : cases) {
        // Only the first letter sets the writer's byte order, so the bad mark "IM" is still
        // written as little-endian and fails for its mark alone.
        const bool big = c.mark[0] == 'M';
        fixture::ByteWriter w(big);
        w.text(std::string_view(c.mark, 2));
        w.u16(c.magic);
        w.u32(c.ifd0);
        Source s(w.bytes);
        TiffHeader h;
        ASSERT_EQ(read_tiff_header(s.memory, 0, h), c.ok) << c.mark << " " << c.magic << " " << c.ifd0;
        if (c.ok) {
            EXPECT_EQ(h.big_endian, big);
            EXPECT_EQ(h.ifd0, c.ifd0);
        }
    }
}

// The stored IFD0 offset is relative to the structure, while h.ifd0 is a position in the whole
// source: 30 + 12 = 42.
TEST(TiffHeader, OffsetsCountFromTheBaseAndTruncationFails) {
    Bytes b(100, 0);
    const Bytes tiff = TiffWriter(true).bytes();
    std::copy(tiff.begin(), tiff.end(), b.begin() + 30);
    b[30 + 7] = 12;  // IFD0 at 12 from the structure's start
    Source s(b);
    TiffHeader h;
    ASSERT_TRUE(read_tiff_header(s.memory, 30, h));
    EXPECT_EQ(h.ifd0, 42u);
    // The header takes bytes 30 to 37, so 37 bytes in all leave out its last one.
    Source cut(Bytes(b.begin(), b.begin() + 37));
    EXPECT_FALSE(read_tiff_header(cut.memory, 30, h));
}

TEST(IfdTags, ReadsInlineAndOutOfLineValuesInEitherByteOrder) {
    for (bool big : {false, true}) {
        TiffWriter t(big);
        const std::uint32_t list = t.longs({1000, 2000});
        const std::uint32_t ifd = t.ifd({
            {254, kLong, 1, 1},
            {256, kShort, 1, 6024},
            {257, kLong, 1, 4020},
            {259, kShort, 1, 7},
            {274, 1, 1, 6},            // a BYTE value: read as 8 bits
            {330, kLong, 2, list},     // 8 bytes: stored elsewhere
            {513, 0, 1, 5},            // type 0: ignored
            {514, 14, 1, 5},           // type 14: ignored
            {0x8769, kLong, 1, 99},    // not a tag of the preview search
        }, 0x1234);
        Source s(t.bytes());
        IfdTags tags;
        ASSERT_TRUE(read_ifd_tags(s.memory, big, ifd, tags)) << big;
        EXPECT_TRUE(tags.new_subfile_type.present);
        EXPECT_EQ(tags.new_subfile_type.value, 1u);
        EXPECT_EQ(tags.image_width.value, 6024u);
        EXPECT_EQ(tags.image_length.value, 4020u);
        EXPECT_EQ(tags.compression.value, 7u);
        EXPECT_EQ(tags.orientation.value, 6u);
        EXPECT_TRUE(tags.image_width.is_inline);
        // An inline value's offset points at the field itself: past the 2-byte entry count, one
        // whole 12-byte entry, and the 8 bytes of tag, type and count.
        EXPECT_EQ(tags.image_width.value_offset, ifd + 2 + 12 * 1 + 8u);
        EXPECT_TRUE(tags.sub_ifds.present);
        EXPECT_FALSE(tags.sub_ifds.is_inline);
        EXPECT_EQ(tags.sub_ifds.count, 2u);
        EXPECT_EQ(tags.sub_ifds.value_offset, list);
        // A value stored elsewhere is not fetched: value stays 0, and the caller follows
        // value_offset for the two offsets.
        EXPECT_EQ(tags.sub_ifds.value, 0u);
        EXPECT_FALSE(tags.jpeg_interchange_format.present);
        EXPECT_FALSE(tags.jpeg_interchange_format_length.present);
        EXPECT_EQ(tags.next_ifd, 0x1234u);
    }
}

TEST(IfdTags, RejectsBadCountsAndTruncatedEntries) {
    TiffWriter t;
    const std::uint32_t ifd = t.ifd({{256, kLong, 1, 640}, {257, kLong, 1, 480}});
    Bytes whole = t.bytes();
    Source ok(whole);
    IfdTags tags;
    ASSERT_TRUE(read_ifd_tags(ok.memory, false, ifd, tags));
    EXPECT_EQ(tags.image_length.value, 480u);

    // Cut inside the second entry's count: failure, and the first entry is not kept either.
    Source cut_count(Bytes(whole.begin(), whole.begin() + ifd + 2 + 12 + 6));
    EXPECT_FALSE(read_ifd_tags(cut_count.memory, false, ifd, tags));
    // The same tags object held width 640 from the successful read above, so its absence here
    // shows that a failed read also clears old results.
    EXPECT_FALSE(tags.image_width.present);

    // Cut inside the second entry's value: only that tag is absent; the next link reads as 0.
    Source cut_value(Bytes(whole.begin(), whole.begin() + ifd + 2 + 12 + 10));
    ASSERT_TRUE(read_ifd_tags(cut_value.memory, false, ifd, tags));
    EXPECT_TRUE(tags.image_width.present);
    EXPECT_FALSE(tags.image_length.present);
    EXPECT_EQ(tags.next_ifd, 0u);

    // Both counts are refused: an empty IFD and one of 513 entries. 513 is 0x0201, stored
    // little-endian as the bytes 1 and 2.
    for (std::uint16_t n : {0, 513}) {
        Bytes b = whole;
        b[ifd] = static_cast<std::uint8_t>(n), b[ifd + 1] = static_cast<std::uint8_t>(n >> 8);
        Source s(b);
        EXPECT_FALSE(read_ifd_tags(s.memory, false, ifd, tags)) << n;
    }
    EXPECT_FALSE(read_ifd_tags(ok.memory, false, ~0ull - 4, tags)) << "an offset that would wrap";
}

// An IFD holding one thumbnail candidate and a next link.
std::uint32_t thumbnail_ifd(TiffWriter& t, std::uint32_t next = 0) {
    // Returns the offset of the new IFD, which callers pass as next to the one that should precede
    // it, or patch in later with link.
    return t.ifd({{513, kLong, 1, 8}, {514, kLong, 1, 100}}, next);
}

TEST(IfdEntries, ValuesLieInTheEntryOrAtTheStoredOffsetFromTheStructuresStart) {
    // The same structure at the file's start (a TIFF-based file) and 30 bytes in (an EXIF block).
    for (const std::uint64_t base : {std::uint64_t{0}, std::uint64_t{30}}) {
        TiffWriter t(false);
        const std::uint32_t text = t.text("Camera");
        // The text needs 7 bytes with its terminating zero, more than the 4 an entry can hold, so
        // the entry stores an offset. The entry of type 0 sits in the middle to show that reading
        // goes on after it.
        const std::uint32_t ifd = t.ifd({{0x010F, fixture::kAscii, 7, text}, {513, 0, 1, 5}, {274, kShort, 1, 6}});
        Bytes b(base, 0xEE);
        const Bytes tiff = t.bytes();
        b.insert(b.end(), tiff.begin(), tiff.end());
        Source s(b);
        std::vector<IfdEntry> seen;
        EXPECT_EQ(read_ifd_entries(s.memory, false, base + ifd, [&](const IfdEntry& e) { seen.push_back(e); }),
                  IfdRead::whole);
        ASSERT_EQ(seen.size(), 2u) << "the entry of type 0 is left out";
        std::uint64_t at = 0;
        ASSERT_TRUE(ifd_value_offset(s.memory, false, base, seen[0], at));
        EXPECT_FALSE(seen[0].is_inline());
        EXPECT_EQ(at, base + text);
        const auto value = b.begin() + static_cast<std::ptrdiff_t>(at);
        EXPECT_EQ(std::string(value, value + 6), "Camera");
        ASSERT_TRUE(ifd_value_offset(s.memory, false, base, seen[1], at));
        EXPECT_TRUE(seen[1].is_inline());
        // The second entry reported is the third in the file: the skipped one still takes up its
        // 12 bytes, hence 12 * 2.
        EXPECT_EQ(at, base + ifd + 2 + 12 * 2 + 8);

        // Cut inside the third entry: the first two were still read.
        Source cut(Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(base + ifd + 2 + 12 * 2 + 4)));
        seen.clear();
        EXPECT_EQ(read_ifd_entries(cut.memory, false, base + ifd, [&](const IfdEntry& e) { seen.push_back(e); }),
                  IfdRead::cut_short);
        // Two entries were complete, but the second has type 0 and is not reported, which leaves
        // one.
        EXPECT_EQ(seen.size(), 1u);
        EXPECT_EQ(read_ifd_entries(s.memory, false, b.size(), [](const IfdEntry&) {}), IfdRead::bad_count);
    }
}

// One IFD can offer two previews, a JPEG strip (259, 273, 279) and a JPEGInterchangeFormat pair
// (513, 514). Both start at offset 8 here, so their lengths of 100 and 50 tell them apart.
TEST(WalkIfds, AQualifyingCandidateIsAddedOnce) {
    TiffWriter t;
    const std::uint32_t ifd0 = t.ifd({{259, kShort, 1, 6}, {273, kLong, 1, 8}, {279, kLong, 1, 50},
                                      {513, kLong, 1, 8}, {514, kLong, 1, 100}});
    Source s(t.bytes());
    IfdWalk walk;
    walk_ifds(s.memory, false, ifd0, walk);
    ASSERT_EQ(walk.candidate_count, 2);
    EXPECT_EQ(walk.candidates[0].length, 100u);  // JPEGInterchangeFormat comes before the strip
    EXPECT_EQ(walk.candidates[1].length, 50u);
}

TEST(WalkIfds, ACycleIsReadOnceAndEnds) {
    TiffWriter t;
    const std::uint32_t first = thumbnail_ifd(t);
    const std::uint32_t second = thumbnail_ifd(t, first);
    const std::uint32_t self = thumbnail_ifd(t);
    // The first IFD was written before the second had an offset, so its next link is patched now.
    // The 2 is the number of entries in a thumbnail_ifd, after which that link lies.
    t.link(first, 2, second);
    t.link(self, 2, self);
    Source s(t.bytes());
    IfdWalk walk;
    walk_ifds(s.memory, false, first, walk);
    EXPECT_EQ(walk.candidate_count, 2);
    walk_ifds(s.memory, false, self, walk);
    // The walk object is reused: 1 and not 3 shows that each walk starts from an empty result.
    EXPECT_EQ(walk.candidate_count, 1);
}

TEST(WalkIfds, BoundsIfdsDepthAndCandidates) {
    // A chain of 40 IFDs: only 32 are read.
    TiffWriter chain;
    std::uint32_t next = 0;
    // Built from the tail: each new IFD links to the one before it, so next ends up at the head of
    // the chain.
    for (int i = 0; i < 40; ++i) next = thumbnail_ifd(chain, next);
    Source c(chain.bytes());
    IfdWalk walk;
    walk_ifds(c.memory, false, next, walk);
    EXPECT_EQ(walk.candidate_count, 32);

    // SubIFDs nested 6 deep: depths 0..4 are read.
    TiffWriter nest;
    std::uint32_t child = thumbnail_ifd(nest);
    // With the innermost IFD this makes seven, at depths 0 to 6. Each holds one candidate, so the
    // five depths that are read give five.
    for (int depth = 0; depth < 6; ++depth) child = nest.ifd({{330, kLong, 1, child}, {513, kLong, 1, 8}, {514, kLong, 1, 100}});
    Source n(nest.bytes());
    walk_ifds(n.memory, false, child, walk);
    EXPECT_EQ(walk.candidate_count, 5);

    // 32 IFDs with three candidates each would give 96: the list stops at 64.
    TiffWriter many;
    next = 0;
    for (int i = 0; i < 32; ++i) {
        next = many.ifd({{259, kShort, 1, 7}, {273, kLong, 1, 8}, {279, kLong, 1, 50},
                         {513, kLong, 1, 8}, {514, kLong, 1, 100}}, next);
    }
    Source m(many.bytes());
    walk_ifds(m.memory, false, next, walk);
    EXPECT_EQ(walk.candidate_count, 64);
}

TEST(WalkIfds, FollowsSubIfdListsAndKeepsTheLargestFullSizeImage) {
    TiffWriter t;
    const std::uint32_t huge = t.ifd({{256, kLong, 1, 65535}, {257, kLong, 1, 65535}});
    const std::uint32_t big = t.ifd({{256, kLong, 1, 60000}, {257, kLong, 1, 60000}});
    const std::uint32_t oversized = t.ifd({{256, kLong, 1, 70000}, {257, kLong, 1, 10}});
    const std::uint32_t reduced = t.ifd({{254, kLong, 1, 1}, {256, kLong, 1, 1}, {257, kLong, 1, 1}});
    const std::uint32_t list = t.longs({oversized, huge, big, reduced});
    const std::uint32_t ifd0 = t.ifd({{254, kLong, 1, 1}, {256, kShort, 1, 160}, {257, kShort, 1, 120},
                                      {330, kLong, 4, list}});
    Source s(t.bytes());
    IfdWalk walk;
    // The area 65535 x 65535 is 4294836225. In signed 32-bit arithmetic it would wrap to -131071
    // and lose even to 70000 x 10, so the comparison needs a wider type. IFD0 and the 1 x 1 image
    // carry subfile type 1, a reduced-size image, and do not count as the sensor size.
    walk_ifds(s.memory, false, ifd0, walk);
    // 65535 x 65535 passes the 32-bit signed range; a smaller later size must not replace it.
    EXPECT_EQ(walk.sensor_width, 65535);
    EXPECT_EQ(walk.sensor_height, 65535);
}

}  // namespace
}  // namespace lx::core
