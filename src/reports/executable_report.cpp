/*
 * Turns a parsed PE summary into a verdict on the executable: its size against the goal, its
 * architecture and subsystem, and whether each DLL it imports belongs to Windows. Normal and
 * delay-loaded imports are judged alike, and a single DLL outside the system in either list fails
 * the dependency check. If the file could not be parsed, the report stops before any verdict.
 */
#include "src/reports/executable_report.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "lx/core/text/utf8.h"

namespace lx::reports {

namespace {

// 20,971,520 bytes; the same 1,048,576-byte megabyte is used for the printed size.
constexpr std::uint64_t size_goal_bytes = 20ull * 1024 * 1024;

// std::to_chars ignores the locale, so the decimal mark is a point everywhere; a value too long
// for the buffer gives "?".
std::string two_decimals(double value) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    if (r.ec != std::errc()) return "?";
    return std::string(text, r.ptr);
}

}  // namespace

std::string executable_report(std::wstring_view path, const lx::core::PeSummary& summary, bool debug) {
    using lx::core::is_system_dll;
    std::string out = "실행 파일 조사\n";
    out += "  파일: " + lx::core::to_utf8(path) + "\n";
    out += std::string("  빌드: ") + (debug ? "Debug" : "Release") + "\n";
    if (!summary.parsed) {
        out += "  PE 로 읽히지 않았다. 판정할 수 없다.\n";
        return out;
    }

    // Judged on the bytes, not on the rounded figure: 20,971,521 bytes prints as 20.00 MB and
    // still exceeds the goal. A size of 0 does not pass either.
    const bool size_ok = summary.file_size >= 1 && summary.file_size <= size_goal_bytes;
    out += "  크기: " + two_decimals(static_cast<double>(summary.file_size) / 1048576.0) + " MB — 목표 20 MB " +
           (size_ok ? "통과" : "초과") + "\n";
    out += std::string("  구조: ") + (summary.is_64bit ? "x64" : "x86") + " · " +
           (summary.gui_subsystem ? "창 프로그램" : "콘솔 프로그램") + "\n";
    out += "  기대는 DLL: " + std::to_string(summary.imports.size() + summary.delay_imports.size()) + " 개\n";

    // Starts true, so an executable with no imports at all passes.
    bool all_system = true;
    for (const std::string& name : summary.imports) {
        const bool system = is_system_dll(name);
        all_system = all_system && system;
        out += "    " + name + (system ? "" : "   ** 시스템 밖 **") + "\n";
    }
    for (const std::string& name : summary.delay_imports) {
        const bool system = is_system_dll(name);
        all_system = all_system && system;
        out += "    " + name + "   (지연 적재 — 처음 쓸 때 올린다)" + (system ? "" : "   ** 시스템 밖 **") + "\n";
    }

    if (all_system) {
        out += "  런타임 의존성 없음 — 제품 목표 9장 통과\n";
        out += "  Visual C++ 재배포 패키지가 없는 PC 에서도 뜬다.\n";
    } else {
        out += "  **런타임 의존성이 있다 — 제품 목표 9장 미달**\n";
        out += "  아래 이름이 없는 PC 에서는 실행되지 않는다.\n";
        // The braces hold pointers, so neither list is copied.
        for (const auto* list : {&summary.imports, &summary.delay_imports}) {
            for (const std::string& name : *list) {
                if (!is_system_dll(name)) out += "    " + name + "\n";
            }
        }
    }
    if (debug) out += "  **Debug 빌드다.** 크기와 의존성 모두 배포물의 값이 아니다.\n";
    return out;
}

}  // namespace lx::reports
