/*
 * Checks the report on an executable's size and DLL dependencies against exact text, from
 * PeSummary values filled in by hand. A parsed summary gets two separate verdicts, one on size and
 * one on whether each imported DLL belongs to the system; an unparsed one gets neither. The debug
 * flag is passed beside the summary and changes the build line and, for a parsed file, adds a
 * closing warning.
 */
#include "src/reports/executable_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace lx::reports {
namespace {

using lx::core::PeSummary;

// A 64-bit window program whose four DLLs all count as system ones, so only the size changes
// between the tests that use it.
PeSummary parsed_summary(std::uint64_t size) {
    PeSummary s;
    s.parsed = true;
    s.is_64bit = true;
    s.gui_subsystem = true;
    s.file_size = size;
    s.imports = {"kernel32.dll", "api-ms-win-crt-runtime-l1-1-0.dll"};
    s.delay_imports = {"d2d1.dll", "dwrite.dll"};
    return s;
}

// 1123456 / 1048576 is 1.071, printed as 1.07. The DLL count adds both import lists, 2 + 2, and
// delayed ones come after the others with their note.
TEST(ExecutableReport, SystemOnlyDependenciesPass) {
    EXPECT_EQ(executable_report(L"C:\\Users\\민지\\vesk.exe", parsed_summary(1123456), false),
              "실행 파일 조사\n"
              "  파일: C:\\Users\\민지\\vesk.exe\n"
              "  빌드: Release\n"
              "  크기: 1.07 MB — 목표 20 MB 통과\n"
              "  구조: x64 · 창 프로그램\n"
              "  기대는 DLL: 4 개\n"
              "    kernel32.dll\n"
              "    api-ms-win-crt-runtime-l1-1-0.dll\n"
              "    d2d1.dll   (지연 적재 — 처음 쓸 때 올린다)\n"
              "    dwrite.dll   (지연 적재 — 처음 쓸 때 올린다)\n"
              "  런타임 의존성 없음 — 제품 목표 9장 통과\n"
              "  Visual C++ 재배포 패키지가 없는 PC 에서도 뜬다.\n");
}

TEST(ExecutableReport, OutsideDependenciesFailAndAreListedAgain) {
    // The 64-bit and window flags keep their defaults, which read as x86 and console. 31457280
    // bytes are exactly 30 MB.
    PeSummary s;
    s.parsed = true;
    s.file_size = 31457280;
    s.imports = {"libstdc++-6.dll", "user32.dll"};
    // Delayed loading does not excuse a DLL outside the system: it is marked, counted and named
    // again just like the ordinary import above.
    s.delay_imports = {"vcruntime140.dll"};
    EXPECT_EQ(executable_report(L"/tmp/a.exe", s, true),
              "실행 파일 조사\n"
              "  파일: /tmp/a.exe\n"
              "  빌드: Debug\n"
              "  크기: 30.00 MB — 목표 20 MB 초과\n"
              "  구조: x86 · 콘솔 프로그램\n"
              "  기대는 DLL: 3 개\n"
              "    libstdc++-6.dll   ** 시스템 밖 **\n"
              "    user32.dll\n"
              "    vcruntime140.dll   (지연 적재 — 처음 쓸 때 올린다)   ** 시스템 밖 **\n"
              "  **런타임 의존성이 있다 — 제품 목표 9장 미달**\n"
              "  아래 이름이 없는 PC 에서는 실행되지 않는다.\n"
              "    libstdc++-6.dll\n"
              "    vcruntime140.dll\n"
              "  **Debug 빌드다.** 크기와 의존성 모두 배포물의 값이 아니다.\n");
}

// The goal includes its limit of 20 * 1048576 = 20971520 bytes, but a size of 0 does not pass. One
// byte more still prints 20.00 yet fails, so the verdict uses bytes and not the rounded text.
// 5237637 bytes are just under 4.995 MB and so round down, and the last case needs more than 32
// bits.
TEST(ExecutableReport, SizeGoalBoundary) {
    struct Case { std::uint64_t bytes; const char* line; } cases[] = {
        {0, "  크기: 0.00 MB — 목표 20 MB 초과\n"},
        {1, "  크기: 0.00 MB — 목표 20 MB 통과\n"},
        {5237637, "  크기: 4.99 MB — 목표 20 MB 통과\n"},
        {20971520, "  크기: 20.00 MB — 목표 20 MB 통과\n"},
        {20971521, "  크기: 20.00 MB — 목표 20 MB 초과\n"},
        {1ull << 40, "  크기: 1048576.00 MB — 목표 20 MB 초과\n"},
    };
    for (const auto& c : cases) {
        const std::string text = executable_report(L"v.exe", parsed_summary(c.bytes), false);
        EXPECT_NE(text.find(c.line), std::string::npos) << c.bytes << "\n" << text;
    }
}

// The size is known here but not shown, since no line after the build may suggest a verdict. The
// debug warning is left out too, so both builds differ in one word only.
TEST(ExecutableReport, UnparsedGivesNoVerdict) {
    PeSummary s;
    s.file_size = 1000;
    for (bool debug : {false, true}) {
        EXPECT_EQ(executable_report(L"x.exe", s, debug),
                  std::string("실행 파일 조사\n  파일: x.exe\n  빌드: ") + (debug ? "Debug" : "Release") +
                      "\n  PE 로 읽히지 않았다. 판정할 수 없다.\n");
    }
}

}  // namespace
}  // namespace lx::reports
