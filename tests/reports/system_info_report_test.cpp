/*
 * Checks the system information text and the small functions that interpret raw system values for
 * it. typical supplies a complete SystemInfo, and tests either change a few of its fields or start
 * from an empty one to see which lines vanish and which keep a placeholder. parse_build_number,
 * architecture_from_code and primary_refresh_hz are exercised on their limits. Nothing is read
 * from the machine running the tests.
 */
#include "src/reports/system_info_report.h"

#include <gtest/gtest.h>

namespace lx::reports {
namespace {

SystemInfo typical() {
    SystemInfo s;
    // Says Windows 10 on purpose for the expected text: build 22631 makes the report print Windows
    // 11 instead.
    s.product_name = L"Windows 10 Pro";
    s.display_version = L"23H2";
    s.build = parse_build_number(L"22631");
    s.ubr = 3880;
    s.architecture = architecture_from_code(9);
    s.logical_processors = 16;
    s.total_memory = 34359738368ull;  // 32 GiB
    // The percentage is relative to 96 DPI: 144 / 96 = 1.5, printed as 150%.
    s.dpi = 144;
    // Zero is the best case, Per-Monitor V2; 1 and 2 in later tests stand for weaker awareness.
    s.dpi_awareness = 0;
    // The flag after the name marks the primary display, followed by width, height and refresh
    // rate.
    s.displays = {{L"NVIDIA GeForce RTX 4070", true, 2560, 1440, 165}, {L"Intel(R) UHD Graphics", false, 1920, 1080, 60}};
    return s;
}

TEST(SystemInfoReport, AFullReport) {
    EXPECT_EQ(system_info_report(typical()),
              "시스템 정보\n"
              "  Windows: Windows 11 Pro 23H2 (빌드 22631.3880)\n"
              "  CPU: 논리 프로세서 16개 (x64)\n"
              "  메모리: 32.0 GB\n"
              "  DPI: 144 (150%)\n"
              "  DPI 인식: Per-Monitor V2\n"
              "  표시 장치\n"
              "    NVIDIA GeForce RTX 4070 [기본] — 2560×1440 @ 165 Hz\n"
              "    Intel(R) UHD Graphics — 1920×1080 @ 60 Hz\n"
              "  표시: Direct2D, CPU (Windows 의 기본)\n"
              "  빌드: 최적화 (성능 측정에 쓸 수 있다)\n");
}

TEST(SystemInfoReport, MissingFactsLeaveTheirPartsOut) {
    // Memory and DPI are left unset and their lines disappear. The Windows, processor and display
    // parts stay, with a placeholder or a count of 0.
    SystemInfo s;
    s.architecture = architecture_from_code(5);
    s.dpi_awareness = 2;
    s.debug_build = true;
    EXPECT_EQ(system_info_report(s),
              "시스템 정보\n"
              "  Windows: Windows (판을 알 수 없음)\n"
              "  CPU: 논리 프로세서 0개 (알 수 없음)\n"
              "  DPI 인식: 없음 (시스템이 늘려 보여준다)\n"
              "  표시 장치\n"
              "    (찾지 못함)\n"
              "  표시: Direct2D, CPU (Windows 의 기본)\n"
              "  빌드: 디버그 — **이 빌드의 성능 수치는 뜻이 없다.** Release 로 다시 구성한다\n");
}

TEST(SystemInfoReport, PresenterOfADefaultStartAndWhy) {
    // Wine matters only while the choice is automatic. An explicit choice wins on either system,
    // and the reason in brackets then names the setting.
    struct Case { bool wine; lx::core::RenderChoice asked; const char* line; } cases[] = {
        {false, lx::core::RenderChoice::automatic, "  표시: Direct2D, CPU (Windows 의 기본)\n"},
        {true, lx::core::RenderChoice::automatic,
         "  표시: GDI (Wine 위에서 돈다: Direct2D 로 그린 것은 화면에 0.2 초쯤 늦게 닿고 GDI 는 곧바로 닿는다)\n"},
        {true, lx::core::RenderChoice::software, "  표시: Direct2D, CPU (--render 나 설정 파일이 software 로 정했다)\n"},
        {false, lx::core::RenderChoice::gdi, "  표시: GDI (--render 나 설정 파일이 gdi 로 정했다)\n"},
        {true, lx::core::RenderChoice::hardware,
         "  표시: Direct2D, 그래픽 장치 (--render 나 설정 파일이 hardware 로 정했다)\n"},
    };
    for (const Case& c : cases) {
        SystemInfo s = typical();
        s.under_wine = c.wine;
        s.render = c.asked;
        // The expected text includes the indent and the newline, so the whole line has to match,
        // not just its beginning.
        EXPECT_NE(system_info_report(s).find(c.line), std::string::npos) << c.line;
    }
}

TEST(SystemInfoReport, WindowsLine) {
    // The name changes to Windows 11 from build 22000 on, and 21999 keeps Windows 10. Only the
    // first "Windows 10" in a name is replaced. A revision of 0 is not printed, so 22000 has no
    // ".0".
    struct Case { const wchar_t* name; const wchar_t* build; std::uint32_t ubr; const wchar_t* version; const char* line; } cases[] = {
        {L"Windows 10 Home", L"22000", 0, L"", "  Windows: Windows 11 Home (빌드 22000)\n"},
        {L"Windows 10 Home", L"21999", 7, L"21H2", "  Windows: Windows 10 Home 21H2 (빌드 21999.7)\n"},
        {L"Windows 10 Home", L"2200O", 1, L"", "  Windows: Windows 10 Home\n"},  // a letter: no build
        {L"Windows 10 Pro for Windows 10 Workstations", L"26100", 0, L"",
         "  Windows: Windows 11 Pro for Windows 10 Workstations (빌드 26100)\n"},
        {L"Windows Server 2022", L"99999999999", 0, L"", "  Windows: Windows Server 2022\n"},  // beyond 32 bits
    };
    for (const auto& c : cases) {
        SystemInfo s;
        s.product_name = c.name;
        // Text that is not a number, or exceeds 4294967295, gives no build. The bracket then
        // disappears along with the revision, even when ubr is 1.
        s.build = parse_build_number(c.build);
        s.ubr = c.ubr;
        s.display_version = c.version;
        const std::string report = system_info_report(s);
        EXPECT_NE(report.find(c.line), std::string::npos) << report;
    }
}

TEST(SystemInfoReport, DpiAwarenessAndDisplays) {
    SystemInfo s = typical();
    s.dpi = 96;
    s.dpi_awareness = 1;
    // A size of 0×0 leaves just the name. A rate of 1 means the hardware default in Windows, so
    // Main shows no Hz.
    s.displays = {{L"Wine Adapter", false, 0, 0, 60}, {L"Main", true, 1280, 800, 1}, {L"Other", true, 800, 600, 75}};
    const std::string report = system_info_report(s);
    EXPECT_NE(report.find("  DPI: 96 (100%)\n  DPI 인식: System Aware (물러남)\n"), std::string::npos);
    EXPECT_NE(report.find("    Wine Adapter\n    Main [기본] — 1280×800\n    Other [기본] — 800×600 @ 75 Hz\n"),
              std::string::npos)
        << report;
    // The search stops at the first primary display and does not move on to the 75 Hz of the
    // second.
    EXPECT_EQ(primary_refresh_hz(s.displays), 0) << "the first primary reports the hardware default";
    // 2 is the lowest rate taken as a real one.
    s.displays[1].refresh_hz = 2;
    EXPECT_EQ(primary_refresh_hz(s.displays), 2);
    // The shortened list holds no primary display, which also gives 0.
    EXPECT_EQ(primary_refresh_hz(std::span<const DisplayDevice>(s.displays).first(1)), 0);
}

TEST(SystemInfoReport, ArchitectureCodes) {
    EXPECT_EQ(architecture_from_code(9), Architecture::x64);
    EXPECT_EQ(architecture_from_code(12), Architecture::arm64);
    // Zero is a real code, so it cannot serve as a mark for an unknown architecture.
    EXPECT_EQ(architecture_from_code(0), Architecture::x86);
    EXPECT_EQ(architecture_from_code(6), Architecture::unrecognised);
}

}  // namespace
}  // namespace lx::reports
