#include "lx/core/readers/tiff_chain.h"

#include "tests/core/fixture_bytes.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

using fixture::Bytes;
using fixture::Entry;
using fixture::kLong;
using fixture::kShort;
using fixture::TiffWriter;

TiffChain chain_of(const Bytes& bytes) {
    MemoryByteSource source(bytes.data(), bytes.size());
    return read_tiff_chain(source);
}

// Pages of one entry each (width), IFD0 carrying an orientation as well; IFDs linked front to back,
// IFD0 at 8 and IFD1 at 38.
TiffWriter pages(int count, bool big_endian = false, std::uint16_t orientation = 6) {
    TiffWriter t(big_endian);
    std::uint32_t previous = 0;
    for (int i = 0; i < count; ++i) {
        std::vector<Entry> entries = {{256, kLong, 1, 10u + static_cast<std::uint32_t>(i)}};
        if (i == 0) entries.push_back({274, kShort, 1, orientation});
        const std::uint32_t at = t.ifd(entries);
        if (i == 0) t.first_ifd(at); else t.link(previous, i == 1 ? 2 : 1, at);
        previous = at;
    }
    return t;
}

TEST(TiffChain, SoundChainsCountTheirPagesAndReadTheOrientation) {
    for (bool big : {false, true}) {
        const TiffChain c = chain_of(pages(3, big).bytes());
        EXPECT_TRUE(c.tiff);
        EXPECT_TRUE(c.sound) << big;
        EXPECT_EQ(c.pages, 3);
        EXPECT_EQ(c.orientation, 6);
    }
    EXPECT_EQ(chain_of(pages(1, false, 9).bytes()).orientation, 1);  // out of range means upright
}

TEST(TiffChain, DamagedChainsAreNotSound) {
    struct Case { const char* what; Bytes bytes; std::int32_t pages; } cases[] = {
        {"next link beyond the end", [] { TiffWriter t = pages(1); t.link(8, 2, 100000); return t.bytes(); }(), 1},
        {"next link into the header", [] { TiffWriter t = pages(2); t.link(8, 2, 2); return t.bytes(); }(), 1},
        {"loop back to IFD0", [] { TiffWriter t = pages(2); t.link(38, 1, 8); return t.bytes(); }(), 2},
        {"second IFD cut", [] { Bytes b = pages(2).bytes(); b.resize(b.size() - 8); return b; }(), 1},
        {"next-link field cut", [] { Bytes b = pages(1).bytes(); b.resize(b.size() - 2); return b; }(), 0},
        {"entry value past the end", [] {
             TiffWriter t;
             const std::uint32_t bits = t.data({8, 0, 8, 0, 8, 0});
             t.first_ifd(t.ifd({{256, kLong, 1, 10}, {258, kShort, 3, bits}, {282, fixture::kRational, 1, 4000}}));
             return t.bytes();
         }(), 0},
    };
    for (const auto& c : cases) {
        const TiffChain chain = chain_of(c.bytes);
        EXPECT_TRUE(chain.tiff) << c.what;
        EXPECT_FALSE(chain.sound) << c.what;
        EXPECT_EQ(chain.pages, c.pages) << c.what;
    }
}

TEST(TiffChain, AnEntryOfATypeOutsideTheClassicTableIsDamage) {
    // LONG8, SLONG8 and IFD8 belong to BigTIFF; 0 and 14 lie outside every table. A small count keeps
    // each value where a reader that guessed its size would still find bytes.
    for (std::uint16_t type : {16, 17, 18, 0, 14, 0xFFFF}) {
        TiffWriter t;
        t.first_ifd(t.ifd({{256, kLong, 1, 10}, {274, kShort, 1, 6}, {0x9000, type, 1, 0}}));
        const TiffChain c = chain_of(t.bytes());
        EXPECT_TRUE(c.tiff) << type;
        EXPECT_FALSE(c.sound) << type;
        EXPECT_EQ(c.orientation, 6) << type;  // IFD0's own tag still turns the picture
    }
    for (std::uint16_t type : {1, 2, 6, 7, 13}) {  // classic types whose values fit in the entry
        TiffWriter t;
        t.first_ifd(t.ifd({{256, kLong, 1, 10}, {0x9000, type, 1, 0}}));
        EXPECT_TRUE(chain_of(t.bytes()).sound) << type;
    }
}

TEST(TiffChain, OtherBytesAreNoTiff) {
    for (const Bytes& b : {Bytes{}, Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0, 0}, Bytes{'I', 'I', 42, 0}}) {
        const TiffChain c = chain_of(b);
        EXPECT_FALSE(c.tiff);
        EXPECT_FALSE(c.sound);
    }
}

}  // namespace
}  // namespace lx::core
