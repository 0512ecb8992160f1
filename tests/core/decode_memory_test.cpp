/*
 * Tests the names of the decode stages and the working-set figures kept at the start and at each
 * stage.
 */
#include "lx/core/decode/decode_memory.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

TEST(DecodeMemory, StageNamesAndRecords) {
    const char* names[] = {"디코더 열기", "줄여 풀기", "사슬 형식", "고품질 축소", "색 옮기기", "계조 줄이기", "픽셀 만들기"};
    for (int i = 0; i < decode_stage_count; ++i)
        EXPECT_STREQ(decode_stage_name(static_cast<DecodeStage>(i)), names[i]);
    // 7 is one past the last stage; an unknown stage gives an empty string, not a null pointer.
    EXPECT_STREQ(decode_stage_name(static_cast<DecodeStage>(7)), "");

    DecodeMemory m;
    m.record_start("a.jpg", {100, 200, 50});
    m.record_stage(DecodeStage::chain_format, {300, 400, 60});
    // A stage out of range is dropped: no slot is marked seen, as the last loop checks.
    m.record_stage(static_cast<DecodeStage>(-1), {1, 1, 1});
    EXPECT_TRUE(m.valid);
    EXPECT_EQ(m.file_name, "a.jpg");
    EXPECT_EQ(m.start_working_set, 100u);
    EXPECT_EQ(m.start_peak_working_set, 200u);
    EXPECT_TRUE(m.stage_seen[2]);
    EXPECT_EQ(m.stage_working_set[2], 300u);
    EXPECT_EQ(m.stage_peak_working_set[2], 400u);
    for (int i : {0, 1, 3, 4, 5, 6}) EXPECT_FALSE(m.stage_seen[i]) << i;
}

}  // namespace
}  // namespace lx::core
