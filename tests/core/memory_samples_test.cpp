/*
 * Checks how a memory recorder keeps only its record holders: one change of picture, one heaviest
 * picture and one decode. Snapshots built by `ws` are fed in by hand, and a change runs from start
 * through stage samples to finish, or to the next start.
 */
#include "lx/core/measure/memory_samples.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

// The third field stays 0, as these tests use the working set and its peak alone.
constexpr MemorySnapshot ws(std::uint64_t working_set, std::uint64_t peak) { return {working_set, peak, 0}; }

TEST(MemorySamples, KeepsTheChangeWhosePeakRoseMostTheEarlierOnATie) {
    MemorySamples m;
    m.sample_stage(ChangeStage::after_paint, ws(1, 1));  // nothing pending: ignored
    m.finish_change(5);
    EXPECT_FALSE(m.kept_change().valid);

    m.start_change("a.jpg", ws(100, 100), 0);
    m.sample_stage(ChangeStage::receive_new, ws(150, 160));
    m.sample_stage(ChangeStage::receive_new, ws(140, 170));  // a repeated stage overwrites
    // The rise counts from the peak at the start: 170 - 100 = 70 here, then 240 - 170 = 70 for
    // b.jpg.
    m.start_change("b.jpg", ws(100, 170), 11);               // finishes a.jpg with 11 bytes: rose 70
    m.sample_stage(ChangeStage::after_paint, ws(200, 240));  // rose 70 as well: a.jpg stays
    m.finish_change(22);
    EXPECT_FALSE(m.pending());
    EXPECT_EQ(m.kept_change().file_name, "a.jpg");
    EXPECT_EQ(m.kept_change().bytes, 11u);
    EXPECT_EQ(m.kept_change().stage_peak_working_set[1], 170u);
    EXPECT_FALSE(m.kept_change().stage_seen[0]);

    m.start_change("c.jpg", ws(100, 240), 0);
    m.sample_stage(ChangeStage::upload_bitmap, ws(300, 400));
    m.finish_change(33);
    EXPECT_EQ(m.kept_change().file_name, "c.jpg");
    EXPECT_EQ(peak_rise(m.kept_change()), 160u);
}

TEST(MemorySamples, HeaviestAndDecodeOnlyGrow) {
    MemorySamples m;
    m.update_heaviest("a.jpg", ws(50, 50), 10, 4);
    // The peak of 90 does not count here: the working set of 50 only equals the kept one.
    m.update_heaviest("b.jpg", ws(50, 90), 20, 8);  // not above: stays
    EXPECT_EQ(m.heaviest().file_name, "a.jpg");
    m.update_heaviest("c.png", ws(80, 90), 30, 8);
    EXPECT_EQ(m.heaviest().file_name, "c.png");
    EXPECT_EQ(m.heaviest().bytes_per_pixel, 8);

    DecodeMemory small;
    small.record_start("s.jpg", ws(10, 10));
    small.record_stage(DecodeStage::materialize, ws(20, 20));
    DecodeMemory big = small;
    big.file_name = "big.jpg";
    big.record_stage(DecodeStage::open_decoder, ws(15, 90));
    m.offer_decode(DecodeMemory{});  // not valid: ignored
    m.offer_decode(small);
    m.offer_decode(big);
    // Offering the smaller decode again after the bigger one shows that a later offer does not win
    // by being last.
    m.offer_decode(small);
    EXPECT_EQ(m.kept_decode().file_name, "big.jpg");
}

}  // namespace
}  // namespace lx::core
