/*
 * Turns a filled SystemInfo record into an indented UTF-8 report and holds the small conversions
 * for its raw values. system_info_report appends to one string from top to bottom, taking the
 * product name from windows_name and the wording of codes from the local helpers. Several values
 * whose zero or empty state means unknown are left out rather than printed. The functions keep no
 * state between calls.
 */
#include "src/reports/system_info_report.h"

#include <cstdio>
#include <limits>

#include "lx/core/text/utf8.h"

namespace lx::reports {

std::uint32_t parse_build_number(std::wstring_view text) {
    if (text.empty()) return 0;
    std::uint64_t n = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return 0;
        n = n * 10 + static_cast<std::uint64_t>(c - L'0');
        // Checked after each digit, so n is at most 4294967295 before the next multiplication and
        // the 64-bit sum cannot wrap. "22631" gives 22631; "4294967296" gives 0.
        if (n > std::numeric_limits<std::uint32_t>::max()) return 0;
    }
    return static_cast<std::uint32_t>(n);
}

Architecture architecture_from_code(std::uint16_t code) {
    switch (code) {
        case 9: return Architecture::x64;
        case 12: return Architecture::arm64;
        // 0 is a real code here, so it cannot serve as a mark for unknown.
        case 0: return Architecture::x86;
        default: return Architecture::unrecognised;
    }
}

std::wstring windows_name(const SystemInfo& info) {
    if (info.product_name.empty()) return L"Windows (판을 알 수 없음)";
    std::wstring name = info.product_name;
    const std::size_t at = name.find(L"Windows 10");
    // Only the ten matched characters change: "Windows 10 Pro" with build 22631 becomes "Windows
    // 11 Pro". An unknown build, 0, leaves the name alone.
    if (info.build >= 22000 && at != std::wstring::npos) name.replace(at, 10, L"Windows 11");
    return name;
}

std::int32_t primary_refresh_hz(std::span<const DisplayDevice> displays) {
    for (const DisplayDevice& d : displays) {
        // The first primary display settles the answer, even when its rate counts as 0.
        if (d.primary) return d.refresh_hz < 2 ? 0 : d.refresh_hz;
    }
    return 0;
}

namespace {

const char* architecture_text(Architecture a) {
    switch (a) {
        case Architecture::x64: return "x64";
        case Architecture::arm64: return "ARM64";
        case Architecture::x86: return "x86";
        case Architecture::unrecognised: break;
    }
    return "알 수 없음";
}

const char* awareness_text(std::int32_t mode) {
    switch (mode) {
        case 0: return "Per-Monitor V2";
        case 1: return "System Aware (물러남)";
        default: return "없음 (시스템이 늘려 보여준다)";
    }
}

std::string gigabytes(std::uint64_t bytes) {
    char text[64];
    // Counts in units of 1024³ bytes: 8589934592 gives "8.0 GB".
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / (1024.0 * 1024.0 * 1024.0));
    return text;
}

}  // namespace

std::string system_info_report(const SystemInfo& info) {
    using lx::core::to_utf8;
    std::string r = "시스템 정보\n";

    r += "  Windows: " + to_utf8(windows_name(info));
    if (!info.display_version.empty()) r += " " + to_utf8(info.display_version);
    if (info.build != 0) {
        r += " (빌드 " + std::to_string(std::uint64_t{info.build});
        // The revision appears only behind a known build, as in 22631.3007.
        if (info.ubr != 0) r += "." + std::to_string(info.ubr);
        r += ")";
    }
    r += "\n";

    r += "  CPU: 논리 프로세서 " + std::to_string(std::uint64_t{info.logical_processors}) + "개 (" +
         architecture_text(info.architecture) + ")\n";
    if (info.total_memory != 0) r += "  메모리: " + gigabytes(info.total_memory) + "\n";
    if (info.dpi != 0) {
        // Widened to 64 bits before multiplying so that a large value cannot overflow. The
        // division drops the fraction: 144 gives 150%, 100 gives 104%.
        r += "  DPI: " + std::to_string(info.dpi) + " (" + std::to_string(std::int64_t{info.dpi} * 100 / 96) + "%)\n";
    }
    r += std::string("  DPI 인식: ") + awareness_text(info.dpi_awareness) + "\n";

    r += "  표시 장치\n";
    if (info.displays.empty()) r += "    (찾지 못함)\n";
    for (const DisplayDevice& d : info.displays) {
        r += "    " + to_utf8(d.adapter);
        if (d.primary) r += " [기본]";
        if (d.width > 0 && d.height > 0) {
            r += " — " + std::to_string(d.width) + "×" + std::to_string(d.height);
            // Nested under the size check, so a display whose mode is unknown shows neither size
            // nor rate; 0 and 1 stand for the hardware default and are not printed.
            if (d.refresh_hz > 1) r += " @ " + std::to_string(d.refresh_hz) + " Hz";
        }
        r += "\n";
    }

    r += "  표시: ";
    r += lx::core::render_reason(info.render, info.under_wine);
    r += info.debug_build ? "  빌드: 디버그 — **이 빌드의 성능 수치는 뜻이 없다.** Release 로 다시 구성한다\n"
                          : "  빌드: 최적화 (성능 측정에 쓸 수 있다)\n";
    return r;
}

}  // namespace lx::reports
