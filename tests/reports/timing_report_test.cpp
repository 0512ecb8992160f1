/*
 * Checks the text that accompanies timing measurements: the conditions they were taken under, what
 * became of decoding the first file early, and the recorded times. conditions_line and
 * first_file_line are compared with literal text first. The last test then builds its expectation
 * from those same functions, so it covers just the order and the separators of timing_report.
 */
#include "src/reports/timing_report.h"

#include <gtest/gtest.h>

namespace lx::reports {
namespace {

using lx::app::Options;
using lx::app::option_defaults;

TEST(ConditionsLine, DefaultsWithADisplayArea) {
    Options o = option_defaults();
    // Set explicitly, so the expected presenter does not depend on the default choice.
    o.render = lx::core::RenderChoice::software;
    // The line ends with two newlines, which leaves the blank line before whatever follows it.
    EXPECT_EQ(conditions_line(o, {1280, 720}),
              "측정 조건: 표시 CPU, 디코딩 화면 크기, 축소 고품질, 확대 보간 최근접, "
              "색 관리 프로파일 있는 사진만, 정밀도 auto, 지우기 always, 수직동기 on, "
              "표시 영역 1280×720, 캐시 128 MB, 선읽기 2장\n\n");
}

TEST(ConditionsLine, EveryOtherValue) {
    Options o = option_defaults();
    o.render = lx::core::RenderChoice::hardware;
    o.decode_fit = false;
    o.downscale_quality = false;
    o.zoom_nearest = false;
    o.color = 2;
    o.precision = 1;
    o.clear_auto = true;
    o.vsync = false;
    o.cache_mb = -3;  // printed as given; its users clamp it
    o.prefetch = 0;
    // The smallest value that makes the slideshow part appear; 0 and negative values omit it.
    o.slideshow_ms = 1;
    o.auto_advance = 40;
    // An empty area leaves out the display area instead of printing 0×0.
    EXPECT_EQ(conditions_line(o, {}),
              "측정 조건: 표시 그래픽 장치, 디코딩 원본, 축소 빠르게, 확대 보간 선형, "
              "색 관리 전부, 정밀도 8bit, 지우기 auto, 수직동기 off, "
              "캐시 -3 MB, 선읽기 0장, 슬라이드쇼 1 ms, 자동 넘김 40회\n\n");
}

TEST(ConditionsLine, EachPresenterByName) {
    // The comma is part of the search, so a longer presenter name would not match.
    for (const auto& [render, text] : {std::pair{lx::core::RenderChoice::software, "표시 CPU,"},
                                       std::pair{lx::core::RenderChoice::hardware, "표시 그래픽 장치,"},
                                       std::pair{lx::core::RenderChoice::gdi, "표시 GDI,"}}) {
        Options o = option_defaults();
        o.render = render;
        EXPECT_NE(conditions_line(o, {}).find(text), std::string::npos) << text;
    }
}

// The area is printed only if both sides are positive: 1×1 appears, while 0×720, 1280×0 and -5×720
// do not. A color value of 7, outside the known ones, reads like the setting for pictures with a
// profile.
TEST(ConditionsLine, OptionalPartsAppearOnlyWhenTheyHold) {
    struct Case {
        ClientSize area;
        std::int32_t color, slideshow_ms, auto_advance;
        const char* present;
        const char* absent;
    } cases[] = {
        {{1, 1}, 1, 0, 0, ", 표시 영역 1×1,", ", 슬라이드쇼"},
        {{0, 720}, 1, 0, 0, ", 캐시", "표시 영역"},
        {{1280, 0}, 1, 0, 0, ", 캐시", "표시 영역"},
        {{-5, 720}, 1, 0, 0, ", 캐시", "표시 영역"},
        {{}, 0, -1, -1, "색 관리 off,", "자동 넘김"},
        {{}, 7, 0, 0, "색 관리 프로파일 있는 사진만,", "슬라이드쇼"},
    };
    for (const auto& c : cases) {
        Options o = option_defaults();
        o.color = c.color;
        o.slideshow_ms = c.slideshow_ms;
        o.auto_advance = c.auto_advance;
        const std::string line = conditions_line(o, c.area);
        EXPECT_NE(line.find(c.present), std::string::npos) << line;
        EXPECT_EQ(line.find(c.absent), std::string::npos) << line;
    }
}

TEST(FirstFileLine, ThreeOutcomes) {
    // The second flag and the equal sizes have no effect when the first flag says that no early
    // decode took place.
    EXPECT_EQ(first_file_line({false, true, {800, 600}, {800, 600}}),
              "첫 파일: 창이 선 뒤에 열었다 (표시 영역을 미리 셈할 수 없었다)\n");
    EXPECT_EQ(first_file_line({true, true, {1264, 681}, {1264, 681}}),
              "첫 파일: 창보다 먼저 열었다. 미리 셈한 표시 영역 1264×681 이 실제와 같아 푼 것을 "
              "그대로 썼다\n");
    // With the second flag false both sizes are printed, so the reader sees the prediction
    // 1264×681 beside the real 1904×1001.
    EXPECT_EQ(first_file_line({true, false, {1264, 681}, {1904, 1001}}),
              "첫 파일: 창보다 먼저 열었으나 미리 셈한 표시 영역 1264×681 이 실제 1904×1001 과 "
              "달라 다시 읽었다 — 앞당긴 몫이 버려졌다\n");
}

TEST(TimingReport, PartsInOrderAndTheChainOnlyWhenRecorded) {
    lx::core::TimingProbe startup;
    startup.mark("loader", 12.5);
    startup.mark("com", 14.0);
    // Left empty at first: a probe without marks must not add a section.
    lx::core::TimingProbe chain;
    const Options o = option_defaults();
    const EarlyDecodeRecord early{true, true, {640, 480}, {640, 480}};

    const std::string without_chain = timing_report(o, {640, 480}, early, startup, chain);
    EXPECT_EQ(without_chain, conditions_line(o, {640, 480}) + first_file_line(early) + "\n" +
                                 startup.probe_report("시작 경로 소요 시간 (ms)"));
    EXPECT_EQ(without_chain.find("사슬"), std::string::npos);

    // One mark is enough to add the chain. It goes at the end, after a blank line, and leaves the
    // earlier text unchanged.
    chain.mark("디코더 열기", 3.0);
    const std::string with_chain = timing_report(o, {640, 480}, early, startup, chain);
    EXPECT_EQ(with_chain, without_chain + "\n" +
                              chain.probe_report("첫 장을 푸는 사슬 (ms) — 위 `open` 의 안이다"));
}

}  // namespace
}  // namespace lx::reports
