/*
 * Builds JPEG files in memory with ICC profile segments in them and checks what
 * read_jpeg_icc_profile makes of them. Each table case runs the reader twice, once straight over
 * the bytes and once through a BufferedByteSource, and expects the same result and profile both
 * times. In the table, a result other than found must come with an empty profile.
 */
#include "lx/core/readers/jpeg_icc.h"

#include "tests/core/fixture_bytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace lx::core {
namespace {

using fixture::Bytes;
using fixture::icc_segment;

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(JpegIcc, JoinsTheSegmentsInSequenceOrderAndRefusesInconsistentOnes) {
    // The parts differ in length and fill byte, so one that is dropped, repeated or misplaced
    // changes the joined profile.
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
    for (const Case& c : cases) {
        const Bytes file = fixture::jpeg(64, 48, 0xC0, c.segments);
        MemoryByteSource direct(file.data(), file.size());
        // Starts with old bytes to show that the reader replaces the content. The second call
        // below gets the first call's profile and must not append to it.
        std::vector<std::uint8_t> profile = {1, 2, 3};
        EXPECT_EQ(read_jpeg_icc_profile(direct, profile), c.result) << c.name;
        EXPECT_EQ(profile, c.profile) << c.name;
        // The buffered source gives the same answer.
        MemoryByteSource inner(file.data(), file.size());
        auto buffered = std::make_unique<BufferedByteSource>(inner, 64);
        EXPECT_EQ(read_jpeg_icc_profile(*buffered, profile), c.result) << c.name;
        EXPECT_EQ(profile, c.profile) << c.name;
    }
}

TEST(JpegIcc, SegmentCutByTheFilesEndOrNotAJpegGivesNoProfile) {
    const Bytes whole = fixture::jpeg(64, 48, 0xC0, icc_segment(1, 1, Bytes(400, 7)));
    const Bytes cut(whole.begin(), whole.begin() + 100);  // inside the segment's data
    std::vector<std::uint8_t> profile;
    MemoryByteSource cut_source(cut.data(), cut.size());
    // Either none or damaged will do: 400 data bytes cannot fit in a 100-byte file, and what
    // counts is that no partial profile comes out.
    EXPECT_NE(read_jpeg_icc_profile(cut_source, profile), JpegIccScan::found);
    EXPECT_TRUE(profile.empty());
    const Bytes png = {0x89, 'P', 'N', 'G'};
    MemoryByteSource png_source(png.data(), png.size());
    EXPECT_EQ(read_jpeg_icc_profile(png_source, profile), JpegIccScan::none);
}

}  // namespace
}  // namespace lx::core
