/*
 * Checks the facts gathered about the machine, then the report text made for the same two
 * arguments; it passes only on a 1280×800 primary display at 96 DPI and in a release build.
 */
#include "src/win/measure/system_facts.h"

#include "src/reports/executable_report_win.h"
#include "src/win/window/dpi.h"

#include <gtest/gtest.h>

namespace lx::win {
namespace {

TEST(SystemFacts, TheTestDisplayIsListedWithItsMode) {
    const auto displays = list_display_devices();
    ASSERT_FALSE(displays.empty());
    int primaries = 0;
    for (const auto& d : displays) {
        EXPECT_FALSE(d.adapter.empty());
        if (!d.primary) continue;
        ++primaries;
        // The tests' virtual display.
        EXPECT_EQ(d.width, 1280);
        EXPECT_EQ(d.height, 800);
    }
    EXPECT_EQ(primaries, 1);
    EXPECT_GE(primary_refresh_hz(), 0);
    // Windows may give 0 or 1 as the frequency of a display at its hardware's default rate, so 1
    // must not come out as a real rate; 0 is accepted.
    EXPECT_NE(primary_refresh_hz(), 1);
}

TEST(SystemFacts, CollectsTheMachine) {
    const lx::reports::SystemInfo info = collect_system_info(1, lx::core::RenderChoice::automatic);
    EXPECT_EQ(info.architecture, lx::reports::Architecture::x64);
    EXPECT_GE(info.logical_processors, 1u);
    EXPECT_GT(info.total_memory, 0u);
    EXPECT_EQ(info.dpi, 96);
    EXPECT_EQ(info.dpi_awareness, 1);
    EXPECT_FALSE(info.product_name.empty());
    EXPECT_GT(info.build, 0u);
    EXPECT_EQ(info.displays.size(), list_display_devices().size());
    EXPECT_FALSE(info.debug_build);
    // The executable report reads the same rule.
    EXPECT_NE(lx::reports::own_executable_report().find("  빌드: Release\n"), std::string::npos);

    const std::string report = system_info_report_text(1, lx::core::RenderChoice::automatic);
    // With position 0, rfind can match only at the very start, so this pins how the report opens.
    EXPECT_EQ(report.rfind("시스템 정보\n  Windows: ", 0), 0u) << report;
    EXPECT_NE(report.find("(x64)\n"), std::string::npos) << report;
    // One string across the line breaks pins the order as well: the scale, then the awareness
    // passed in as 1, then the display list.
    EXPECT_NE(report.find("  DPI: 96 (100%)\n  DPI 인식: System Aware (물러남)\n  표시 장치\n"), std::string::npos) << report;
    EXPECT_NE(report.find(" [기본] — 1280×800"), std::string::npos) << report;
}

}  // namespace
}  // namespace lx::win
