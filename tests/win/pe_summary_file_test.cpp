// The executable inspection on real files written by the toolchain.
#include "lx/core/readers/pe_summary.h"
#include "src/reports/executable_report.h"
#include "src/win/decode/file_byte_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace lx::win {
namespace {

// Reads two real executables, the running test program and the one at VESK_EXE_PATH, and checks
// the summaries. Each test stops if opening or parsing fails, since the later checks need a filled
// summary. Both end up in this helper, which wants normal and delay-loaded imports alike to be
// system DLLs without capitals; the second also checks report text built from its summary.
void expect_system_names_in_lower_case(const lx::core::PeSummary& s) {
    for (const auto* list : {&s.imports, &s.delay_imports}) {
        for (const std::string& name : *list) {
            EXPECT_TRUE(lx::core::is_system_dll(name)) << name;
            for (char c : name) EXPECT_FALSE(std::isupper(static_cast<unsigned char>(c))) << name;
        }
    }
}

TEST(PeSummaryOfFiles, TheTestProgramItself) {
    wchar_t path[32768];
    const DWORD n = GetModuleFileNameW(nullptr, path, 32768);
    // A path that doesn't fit returns the buffer size, so 32768 means a cut name and 0 a failure.
    ASSERT_TRUE(n > 0 && n < 32768);
    FileByteSource file(path);
    ASSERT_TRUE(file.is_open());
    const lx::core::PeSummary s = lx::core::read_pe_summary(file);
    ASSERT_TRUE(s.parsed);
    EXPECT_TRUE(s.is_64bit);
    EXPECT_FALSE(s.gui_subsystem);
    EXPECT_EQ(s.file_size, file.size());
    // The match is case-sensitive: a name kept as KERNEL32.dll would be missed.
    EXPECT_NE(std::find(s.imports.begin(), s.imports.end(), "kernel32.dll"), s.imports.end());
    EXPECT_NE(std::find(s.imports.begin(), s.imports.end(), "msvcrt.dll"), s.imports.end());
    expect_system_names_in_lower_case(s);
}

TEST(PeSummaryOfFiles, TheViewerPassesBothGoals) {
    const std::string unix_path = VESK_EXE_PATH;
    // Wine maps Z: to the Unix root, so /a/b.exe becomes Z:/a/b.exe; widening char by char needs
    // an ASCII path.
    FileByteSource file(L"Z:" + std::wstring(unix_path.begin(), unix_path.end()));
    ASSERT_TRUE(file.is_open());
    const lx::core::PeSummary s = lx::core::read_pe_summary(file);
    ASSERT_TRUE(s.parsed);
    EXPECT_TRUE(s.is_64bit);
    EXPECT_TRUE(s.gui_subsystem);
    EXPECT_NE(std::find(s.imports.begin(), s.imports.end(), "kernel32.dll"), s.imports.end());
    expect_system_names_in_lower_case(s);
    const std::string report = lx::reports::executable_report(L"vesk.exe", s, false);
    // The number before MB is left out, so the size may change while the verdict holds.
    EXPECT_NE(report.find("MB — 목표 20 MB 통과\n"), std::string::npos) << report;
    EXPECT_NE(report.find("  구조: x64 · 창 프로그램\n"), std::string::npos) << report;
    EXPECT_NE(report.find("  런타임 의존성 없음 — 제품 목표 9장 통과\n"), std::string::npos) << report;
}

}  // namespace
}  // namespace lx::win
