/*
 * Writes the memory report from figures gathered beforehand in MemoryReportInputs. memory_report
 * goes from the process peak to the cache's share, the size of one picture and the sampled stages,
 * and judges the peak last. Both stage tables come from one template, stage_table, whose rows are
 * aligned by pad_columns in display columns, since the labels are Korean. Sections with no data
 * are left out.
 */
#include "src/reports/memory_report.h"

#include "lx/core/measure/sample_set.h"

namespace lx::reports {

using lx::core::fixed;

namespace {

constexpr int name_width = 14;
// Just fits the heading "그때까지 최대": six wide characters and a space make 13 columns.
constexpr int figure_width = 13;

// The last column is what came and went before the sample: a peak of 300 MB with 220 MB in use
// shows 80.0 MB. It is left blank unless the peak is higher, so the unsigned subtraction cannot
// wrap.
std::string row(std::string_view name, const std::string& live, std::uint64_t peak, std::uint64_t working_set) {
    std::string text = "    " + pad_columns(name, name_width, false) + pad_columns(live, figure_width, true) + "  " +
                       pad_columns(format_mb(peak), figure_width, true);
    if (working_set < peak) text += "  " + pad_columns(format_mb(peak - working_set), figure_width, true);
    return text + "\n";
}

// The two record types need no common base, only the same member names. `name_of` is a plain
// function pointer, so the wrappers below give both name functions the signature it asks for.
template <typename Record>
std::string stage_table(const std::string& title, const Record& r, int stages, const char* (*name_of)(int)) {
    std::string text = "  " + title;
    if (!r.file_name.empty()) text += " — " + r.file_name;
    if (r.bytes != 0) text += " (한 벌 " + format_mb(r.bytes) + ")";
    text += "\n";
    text += "    " + pad_columns("마디", name_width, false) + pad_columns("살아 있는 것", figure_width, true) + "  " +
            pad_columns("그때까지 최대", figure_width, true) + "  " + pad_columns("스쳐 지나간 것", figure_width, true) +
            "\n";
    // The start row shows the absolute working set; the rows after it show the change from the row
    // before.
    text += row("시작", format_mb(r.start_working_set), r.start_peak_working_set, r.start_working_set);
    std::uint64_t previous = r.start_working_set;
    for (int i = 0; i < stages; ++i) {
        // A stage that was not sampled leaves `previous` alone, so the next row covers the change
        // across the gap.
        if (!r.stage_seen[i]) continue;
        const std::uint64_t ws = r.stage_working_set[i];
        // The sign is chosen apart from the amount because the values are unsigned. Going from 100
        // to 160 to 130 MB prints "+60.0 MB" and then "-30.0 MB".
        std::string live = ws >= previous ? "+" : "-";
        live += format_mb(ws >= previous ? ws - previous : previous - ws);
        text += row(name_of(i), live, r.stage_peak_working_set[i], ws);
        previous = ws;
    }
    return text;
}

const char* decode_stage_text(int i) { return lx::core::decode_stage_name(static_cast<lx::core::DecodeStage>(i)); }

const char* change_stage_text(int i) { return lx::core::change_stage_name(i); }

}  // namespace

std::string format_mb(std::uint64_t bytes) { return fixed(static_cast<double>(bytes) / 1048576.0, 1) + " MB"; }

// Counts UTF-8 lead bytes and skips continuation bytes. "마디" is six bytes but four columns, so
// width 14 adds ten spaces. The bytes must be read as unsigned char, or those of 0x80 and up could
// compare as negative and count as ASCII.
std::string pad_columns(std::string_view text, int width, bool right) {
    int columns = 0;
    for (unsigned char c : text) {
        if (c < 0x80) {
            columns += 1;
        } else if ((c & 0xC0) != 0x80) {
            columns += 2;  // a lead byte: one wide character
        }
    }
    if (columns >= width) return std::string(text);
    const std::string fill(static_cast<std::size_t>(width - columns), ' ');
    return right ? fill + std::string(text) : std::string(text) + fill;
}

std::string memory_report(const std::string& heading, const MemoryReportInputs& in) {
    const std::uint64_t peak = in.end.peak_working_set;
    std::string text = heading + "\n";
    text += "  최대 작업 집합 " + format_mb(peak) + " (목표 " + format_mb(memory_target_bytes) + " 이하)\n";
    text += "  끝낼 때 작업 집합 " + format_mb(in.end.working_set) + " · 사유 " + format_mb(in.end.private_bytes) + "\n";
    text += "  그 가운데 캐시가 스스로 센 최대 " + format_mb(in.cache_peak_bytes);
    // Avoids a division by zero, and a share above 100 % when the cache's count exceeds the peak.
    if (peak != 0 && peak >= in.cache_peak_bytes) {
        text += " (" + fixed(static_cast<double>(in.cache_peak_bytes) * 100.0 / static_cast<double>(peak), 1) + " %)";
    }
    text += "\n";

    std::uint64_t one = in.heaviest.bytes;
    std::int32_t per_pixel = in.heaviest.bytes_per_pixel;
    // Without a heaviest picture the one on screen serves as the yardstick. Size and bytes per
    // pixel switch together so that they describe the same picture.
    if (one == 0) {
        one = in.current_bytes;
        per_pixel = in.current_bytes_per_pixel;
    }
    if (one != 0 && peak != 0) {
        text += "  한 장 " + format_mb(one);
        if (per_pixel > 0) {
            // Above 7 means eight bytes or more per pixel, reported as the 16-bit chain; four
            // bytes get no such note.
            text += " (픽셀당 " + std::to_string(per_pixel) + " 바이트" + (per_pixel > 7 ? ", 16bit 사슬" : "") + ")";
        }
        // A peak of 210 MB over a 70 MB picture reads as 3.0 copies.
        text += " 기준으로 봉우리는 " + fixed(static_cast<double>(peak) / static_cast<double>(one), 1) + " 벌이다\n";
    }
    if (!in.heaviest.file_name.empty()) {
        text += "  가장 무거웠던 장: " + in.heaviest.file_name + " — 떠 있는 동안 " + format_mb(in.heaviest.working_set);
        if (in.heaviest.bytes != 0) {
            text += ", 한 벌 " + format_mb(in.heaviest.bytes);
            if (in.heaviest.bytes_per_pixel > 7) text += " (16bit 사슬이라 갑절이다)";
        }
        text += "\n    **표본이지 봉우리가 아니다.** 판정은 위의 최대 작업 집합으로 한다.\n";
    }
    if (in.decode.valid) text += stage_table("한 장을 푸는 동안", in.decode, lx::core::decode_stage_count, decode_stage_text);
    if (in.change.valid) {
        text += stage_table("한 장을 바꾸는 동안", in.change, lx::core::change_stage_count, change_stage_text);
    }
    if (const lx::core::CacheCounters& c = in.cache_counters; c.valid) {
        text += "  캐시가 한 일: 읽기 " + std::to_string(c.reads) + " 번 · 담기 " + std::to_string(c.stores) + " 번";
        if (c.workers > 0) text += " (함께 읽는 일꾼 " + std::to_string(c.workers) + " 개)";
        text += "\n";
        text += "    버린 까닭 — 계획 밖 " + std::to_string(c.evicted_outside_plan) + " · 예산 초과 " +
                std::to_string(c.evicted_over_budget) + " · 읽는 중에 쓸모없어짐 " + std::to_string(c.dropped) + "\n";
        // 12 reads and 9 stores report 3 pictures read and then thrown away.
        if (c.reads > c.stores) {
            text += "    → **" + std::to_string(c.reads - c.stores) +
                    " 번은 읽고 나서 버려졌다.** 한 번이 한 장 몫의 할당이다.\n";
        }
    }
    // Must come before the comparison, since a peak of 0 would otherwise count as a pass. A peak
    // exactly on the target passes, and 262.5 MB is reported as 12.5 MB over.
    if (peak == 0) {
        text += "  판정: 하지 않음 (운영체제가 값을 주지 않았다)\n";
    } else if (peak <= memory_target_bytes) {
        text += "  판정: 통과\n";
    } else {
        text += "  판정: **미달** (목표를 " + format_mb(peak - memory_target_bytes) + " 넘었다)\n";
        text += "  캐시 몫이 크면 --cache-mb 로 좁힌다. 캐시가 작은데 전체가 크면\n  표시 경로나 디코딩이 들고 있는 것이다.\n";
    }
    return text;
}

}  // namespace lx::reports
