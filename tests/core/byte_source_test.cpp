/*
 * Checks the range rules of a source over memory and the window that BufferedByteSource keeps over
 * a slower one. A counting source sits beneath the buffer, so the tests can tell from the number,
 * offset and length of the reads whether a request was served from the window, refilled it or went
 * around it. The counts run on through each test, so an added read shifts the later expectations.
 */
#include "lx/core/readers/byte_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace lx::core {
namespace {

// Counts the reads that reach the wrapped source, and remembers the last one.
class CountingSource final : public ByteSource {
public:
    explicit CountingSource(std::size_t n) : bytes_(n) {
        // The values repeat only after 256 bytes, because 7 is odd, so data taken from a slightly
        // wrong offset shows up.
        for (std::size_t i = 0; i < n; ++i) bytes_[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    bool read_at(std::uint64_t offset, std::uint64_t count, std::uint8_t* destination) override {
        // Counted before the outcome is known, so failed reads are included in the totals.
        ++reads;
        last_offset = offset;
        last_count = count;
        return !fail && MemoryByteSource(bytes_.data(), bytes_.size()).read_at(offset, count, destination);
    }
    std::uint64_t size() override { return bytes_.size(); }
    std::uint8_t at(std::size_t i) const { return bytes_[i]; }

    int reads = 0;
    std::uint64_t last_offset = 0, last_count = 0;
    bool fail = false;

private:
    std::vector<std::uint8_t> bytes_;
};

TEST(MemoryByteSource, RangeRules) {
    const std::uint8_t data[4] = {1, 2, 3, 4};
    MemoryByteSource s(data, 4);
    std::uint8_t out[8] = {};
    // In the last two cases offset plus count wraps, to 1 and to 0, so a test of the plain sum
    // against the size would let them through. A count of zero succeeds even past the end.
    struct Case { std::uint64_t offset, count; bool ok; } cases[] = {
        {0, 4, true}, {3, 1, true}, {3, 2, false}, {4, 1, false}, {4, 0, true}, {100, 0, true},
        {~0ull, 2, false}, {1, ~0ull, false},
    };
    for (const auto& c : cases) EXPECT_EQ(s.read_at(c.offset, c.count, out), c.ok) << c.offset << "+" << c.count;
    EXPECT_FALSE(s.read_at(0, 1, nullptr));
    EXPECT_FALSE(s.read_at(0, 0, nullptr)) << "the null test comes before the zero-count test";
    ASSERT_TRUE(s.read_at(1, 3, out));
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[2], 4);
}

TEST(BufferedByteSource, RefillsOnlyWhenTheWindowMisses) {
    CountingSource inner(4096);
    BufferedByteSource b(inner, 1024);
    std::uint8_t out[4];
    ASSERT_TRUE(b.read_at(0, 4, out));
    // Bytes 1020 to 1023 are the last four of the window, so no refill is needed.
    ASSERT_TRUE(b.read_at(1020, 4, out));
    EXPECT_EQ(inner.reads, 1);
    EXPECT_EQ(out[3], inner.at(1023));
    // Two of these bytes are in the window and two are past it; a partial hit is read anew as a
    // whole.
    ASSERT_TRUE(b.read_at(1022, 4, out));
    EXPECT_EQ(inner.reads, 2);
    EXPECT_EQ(inner.last_offset, 1022u) << "a refill starts at the requested offset";
    ASSERT_TRUE(b.read_at(10, 2, out));
    EXPECT_EQ(inner.reads, 3) << "the window no longer covers offset 10";
    EXPECT_EQ(out[1], inner.at(11));
}

TEST(BufferedByteSource, LargeReadsPassThroughAndKeepTheWindow) {
    CountingSource inner(4096);
    BufferedByteSource b(inner, 1024);
    std::vector<std::uint8_t> big(1025);
    std::uint8_t out[4];
    ASSERT_TRUE(b.read_at(0, 4, out));
    // One byte more than the window can hold, so it goes straight to the caller's buffer.
    ASSERT_TRUE(b.read_at(100, big.size(), big.data()));
    EXPECT_EQ(inner.reads, 2);
    EXPECT_EQ(inner.last_count, 1025u);
    EXPECT_EQ(big[0], inner.at(100));
    ASSERT_TRUE(b.read_at(8, 4, out));
    EXPECT_EQ(inner.reads, 2) << "the earlier window still serves";
}

TEST(BufferedByteSource, NearTheEndAndAfterFailures) {
    CountingSource inner(1500);
    BufferedByteSource b(inner, 1024);
    std::uint8_t out[8];
    ASSERT_TRUE(b.read_at(1200, 4, out));
    EXPECT_EQ(inner.last_count, 300u) << "a refill near the end reads only what is left";
    EXPECT_FALSE(b.read_at(1496, 8, out));
    EXPECT_EQ(inner.reads, 1) << "refused by the range test, not by a refill";
    EXPECT_TRUE(b.read_at(1500, 0, out));
    EXPECT_FALSE(b.read_at(0, 1, nullptr));

    inner.fail = true;
    // Offset 0 lies outside the window of 1200 to 1499, which forces a refill, the second read.
    // The total of 3 below also shows that the refused and empty requests above never reached the
    // source.
    EXPECT_FALSE(b.read_at(0, 4, out));
    inner.fail = false;
    ASSERT_TRUE(b.read_at(1204, 4, out));
    EXPECT_EQ(inner.reads, 3) << "a failed refill forgets the window: no stale bytes";
    EXPECT_EQ(out[0], inner.at(1204));
}

}  // namespace
}  // namespace lx::core
