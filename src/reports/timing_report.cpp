/*
 * Puts together the text printed with the start-up timings. timing_report writes the conditions of
 * the run first, then what became of the early decode of the first file, then the tables of the
 * probes. The options, records and probes are only read, and no state is kept.
 */
#include "src/reports/timing_report.h"

namespace lx::reports {
namespace {

std::string pair_text(ClientSize size) {
    return std::to_string(size.width) + "×" + std::to_string(size.height);
}

const char* color_text(std::int32_t color) {
    if (color == 0) return "off";
    if (color == 2) return "전부";
    // Every value other than 0 and 2 ends here.
    return "프로파일 있는 사진만";
}

const char* render_text(lx::core::RenderChoice render) {
    switch (render) {
        case lx::core::RenderChoice::software: return "CPU";
        case lx::core::RenderChoice::hardware: return "그래픽 장치";
        case lx::core::RenderChoice::gdi: return "GDI";
        case lx::core::RenderChoice::automatic: break;
    }
    return "자동";
}

}  // namespace

std::string conditions_line(const lx::app::Options& o, ClientSize display_area) {
    std::string line = "측정 조건: 표시 ";
    line += render_text(o.render);
    line += ", 디코딩 ";
    line += o.decode_fit ? "화면 크기" : "원본";
    line += ", 축소 ";
    line += o.downscale_quality ? "고품질" : "빠르게";
    line += ", 확대 보간 ";
    line += o.zoom_nearest ? "최근접" : "선형";
    line += ", 색 관리 ";
    line += color_text(o.color);
    line += ", 정밀도 ";
    // Only 1 is named as 8bit; any other value reads as auto.
    line += o.precision == 1 ? "8bit" : "auto";
    line += ", 지우기 ";
    line += o.clear_auto ? "auto" : "always";
    line += ", 수직동기 ";
    line += o.vsync ? "on" : "off";
    // An area with a side below 1 is left out instead of being printed as a size. The slideshow
    // and auto-advance parts below likewise appear only when set.
    if (display_area.width >= 1 && display_area.height >= 1) {
        line += ", 표시 영역 " + pair_text(display_area);
    }
    line += ", 캐시 " + std::to_string(o.cache_mb) + " MB";
    line += ", 선읽기 " + std::to_string(o.prefetch) + "장";
    if (o.slideshow_ms >= 1) line += ", 슬라이드쇼 " + std::to_string(o.slideshow_ms) + " ms";
    if (o.auto_advance > 0) line += ", 자동 넘김 " + std::to_string(o.auto_advance) + "회";
    line += "\n\n";
    return line;
}

// The flags are read in order: `kept` matters only if the file was prepared before the window. A
// kept decode shows one size because both agree; a discarded one shows both, such as 1920×1040
// predicted and 1920×1032 actual.
std::string first_file_line(const EarlyDecodeRecord& record) {
    if (!record.prepared_before_window) {
        return "첫 파일: 창이 선 뒤에 열었다 (표시 영역을 미리 셈할 수 없었다)\n";
    }
    if (record.kept) {
        return "첫 파일: 창보다 먼저 열었다. 미리 셈한 표시 영역 " + pair_text(record.predicted) +
               " 이 실제와 같아 푼 것을 그대로 썼다\n";
    }
    return "첫 파일: 창보다 먼저 열었으나 미리 셈한 표시 영역 " + pair_text(record.predicted) +
           " 이 실제 " + pair_text(record.actual) + " 과 달라 다시 읽었다 — 앞당긴 몫이 버려졌다\n";
}

std::string timing_report(const lx::app::Options& options, ClientSize display_area,
                          const EarlyDecodeRecord& early, const lx::core::TimingProbe& startup,
                          const lx::core::TimingProbe& chain) {
    std::string report = conditions_line(options, display_area);
    report += first_file_line(early);
    report += "\n";
    report += startup.probe_report("시작 경로 소요 시간 (ms)");
    // An empty chain gets no table. Its times lie within the `open` step of the start-up table, so
    // the two must not be added up.
    if (chain.count > 0) {
        report += "\n";
        report += chain.probe_report("첫 장을 푸는 사슬 (ms) — 위 `open` 의 안이다");
    }
    return report;
}

}  // namespace lx::reports
