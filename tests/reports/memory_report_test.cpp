/*
 * Fills the memory report's inputs by hand and compares the text, covering the verdict, the cache
 * figures, the heaviest picture and the stage table of one picture change. Column padding is
 * tested on its own, because the table mixes Hangul with digits.
 */
#include "src/reports/memory_report.h"

#include <gtest/gtest.h>

namespace lx::reports {
namespace {

constexpr std::uint64_t mb = 1048576;

TEST(MemoryReport, AnEmptyWindowAtExactlyTheTargetPasses) {
    MemoryReportInputs in;
    in.end = {100 * mb, memory_target_bytes, 90 * mb};
    in.cache_peak_bytes = 25 * mb;
    // Four reads and two stores leave 4 - 2 = 2 pictures read for nothing, which matches the drop
    // reasons 1 + 0 + 1.
    in.cache_counters = {true, 3, 4, 2, 1, 0, 1, 3};
    EXPECT_EQ(memory_report("메모리 — 빈 창", in),
              "메모리 — 빈 창\n"
              "  최대 작업 집합 250.0 MB (목표 250.0 MB 이하)\n"
              "  끝낼 때 작업 집합 100.0 MB · 사유 90.0 MB\n"
              "  그 가운데 캐시가 스스로 센 최대 25.0 MB (10.0 %)\n"
              "  캐시가 한 일: 읽기 4 번 · 담기 2 번 (함께 읽는 일꾼 3 개)\n"
              "    버린 까닭 — 계획 밖 1 · 예산 초과 0 · 읽는 중에 쓸모없어짐 1\n"
              "    → **2 번은 읽고 나서 버려졌다.** 한 번이 한 장 몫의 할당이다.\n"
              "  판정: 통과\n");
    // One byte over already fails, although the excess rounds to 0.0 MB: the verdict compares
    // bytes, not the printed figures.
    in.end.peak_working_set += 1;
    EXPECT_NE(memory_report("h", in).find("  판정: **미달** (목표를 0.0 MB 넘었다)\n"), std::string::npos);
    // A peak of zero counts as no measurement and gives no verdict.
    in.end = {};
    EXPECT_NE(memory_report("h", in).find("  판정: 하지 않음 (운영체제가 값을 주지 않았다)\n"), std::string::npos);
}

TEST(MemoryReport, ASixteenBitHeaviestPictureAndAStageTableWithAMissingStage) {
    MemoryReportInputs in;
    in.end = {200 * mb, 240 * mb, 0};
    in.cache_counters.valid = false;
    // The peak of 240 MB over one copy of 48 MB gives the 5.0 copies in the report.
    in.heaviest = {"deep.png", 180 * mb, 48 * mb, 8};
    in.change.valid = true;
    in.change.file_name = "deep.png";
    in.change.bytes = 48 * mb;
    in.change.start_working_set = 100 * mb;
    in.change.start_peak_working_set = 120 * mb;
    in.change.stage_seen[0] = true;
    in.change.stage_working_set[0] = 90 * mb;
    in.change.stage_peak_working_set[0] = 120 * mb;
    // Stages that did not run get no row, and the change is taken from the last one that did: 150
    // - 90 = +60 MB. Peak equals live here, so the last column stays empty.
    in.change.stage_seen[3] = true;  // 1 and 2 did not run
    in.change.stage_working_set[3] = 150 * mb;
    in.change.stage_peak_working_set[3] = 150 * mb;
    EXPECT_EQ(memory_report("메모리 — deep.png", in),
              "메모리 — deep.png\n"
              "  최대 작업 집합 240.0 MB (목표 250.0 MB 이하)\n"
              "  끝낼 때 작업 집합 200.0 MB · 사유 0.0 MB\n"
              "  그 가운데 캐시가 스스로 센 최대 0.0 MB (0.0 %)\n"
              "  한 장 48.0 MB (픽셀당 8 바이트, 16bit 사슬) 기준으로 봉우리는 5.0 벌이다\n"
              "  가장 무거웠던 장: deep.png — 떠 있는 동안 180.0 MB, 한 벌 48.0 MB (16bit 사슬이라 갑절이다)\n"
              "    **표본이지 봉우리가 아니다.** 판정은 위의 최대 작업 집합으로 한다.\n"
              "  한 장을 바꾸는 동안 — deep.png (한 벌 48.0 MB)\n"
              "    마디           살아 있는 것  그때까지 최대  스쳐 지나간 것\n"
              "    시작               100.0 MB       120.0 MB        20.0 MB\n"
              "    앞 장 놓기         -10.0 MB       120.0 MB        30.0 MB\n"
              "    그린 뒤            +60.0 MB       150.0 MB\n"
              "  판정: 통과\n");
}

TEST(PadColumns, HangulCountsTwoColumns) {
    // Two syllables fill four columns, leaving two spaces. Text wider than the column comes back
    // uncut.
    EXPECT_EQ(pad_columns("마디", 6, false), "마디  ");
    EXPECT_EQ(pad_columns("ab", 4, true), "  ab");
    EXPECT_EQ(pad_columns("abcdef", 4, true), "abcdef");
}

}  // namespace
}  // namespace lx::reports
