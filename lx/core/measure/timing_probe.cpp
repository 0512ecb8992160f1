/*
 * Records named time points in a fixed array and later turns them into a readable table or a CSV
 * header and row. The mark and span methods fill the next slot and push the shared cursor forward,
 * which is where the next mark begins. The text methods only read the used slots, in recording
 * order, so header and row columns line up when taken from the same probe state.
 */
#include "lx/core/measure/timing_probe.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

namespace lx::core {

namespace {

// Fixed notation with `decimals` digits, independent of any locale.
std::string fixed(double value, int decimals) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    // A value too long for the buffer shows as a question mark instead of cut digits.
    if (r.ec != std::errc()) return "?";
    return std::string(text, r.ptr);
}

void append_right(std::string& out, const std::string& text, std::size_t width) {
    if (text.size() < width) out.append(width - text.size(), ' ');
    out += text;
}

}  // namespace

void TimingProbe::mark(const char* name, double t) {
    if (count >= capacity) {
        overflowed = true;
        return;
    }
    TimingPoint& p = points[count];
    p.name = name != nullptr ? name : "";
    // With the cursor at 5, a mark at 8 is stored as 5 to 8 and moves the cursor to 8. A following
    // mark at 6 is stored as 6 to 6 and the cursor stays at 8.
    p.start_ms = std::min(t, cursor_ms);
    p.end_ms = t;
    ++count;
    cursor_ms = std::max(t, cursor_ms);
}

void TimingProbe::span(const char* name, double start, double end) {
    if (count >= capacity) {
        overflowed = true;
        return;
    }
    TimingPoint& p = points[count];
    p.name = name != nullptr ? name : "";
    p.start_ms = start;
    p.end_ms = std::max(end, start);
    ++count;
    // A span that ends before the cursor leaves it alone, so the next mark still starts at the
    // latest end.
    cursor_ms = std::max(p.end_ms, cursor_ms);
}

double TimingProbe::total_ms() const {
    double total = 0;
    for (int i = 0; i < count; ++i) total = std::max(total, points[i].end_ms);
    return total;
}

std::string TimingProbe::probe_report(const char* title) const {
    std::string out = title != nullptr ? title : "시작 경로 소요 시간 (ms)";
    out += "\n";
    if (count <= 0) {
        out += "  기록된 지점이 없다.\n";
        return out;
    }
    std::size_t width = 0;
    for (int i = 0; i < count; ++i) width = std::max(width, std::strlen(points[i].name));

    bool any_overlap = false;
    for (int j = 0; j < count; ++j) {
        const TimingPoint& p = points[j];
        out += "  ";
        out += p.name;
        out.append(width - std::strlen(p.name), ' ');
        out += "  ";
        append_right(out, fixed(p.end_ms - p.start_ms, 2), 8);
        out += "   (누적 ";
        out += fixed(p.end_ms, 2);
        out += ")";
        bool overlaps = false;
        // A point overlaps when some earlier one ended after it began: 0 to 10 followed by 4 to 12
        // does, while 0 to 10 followed by 10 to 12 only touches and does not.
        for (int k = 0; k < j && !overlaps; ++k) overlaps = points[k].end_ms > p.start_ms;
        if (overlaps) {
            out += "  ← 앞 구간과 겹쳐 돌았다";
            any_overlap = true;
        }
        out += "\n";
    }
    out += "  ";
    out.append(width, ' ');
    out += "  ";
    append_right(out, fixed(total_ms(), 2), 8);
    out += "   합계\n";
    if (any_overlap) {
        out += "  * 겹쳐 돈 구간이 있어 **구간 시간의 합은 합계보다 크다.** 합계가 실제로\n"
               "    흐른 시간이다.\n";
    }
    if (overflowed) out += "  * 기록 자리가 모자라 일부 지점이 빠졌다.\n";
    return out;
}

std::string TimingProbe::probe_csv_header() const {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += points[i].name;
        out += ",";
    }
    out += "total";
    return out;
}

std::string TimingProbe::probe_csv_row() const {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += fixed(points[i].end_ms - points[i].start_ms, 3);
        out += ",";
    }
    out += fixed(total_ms(), 3);
    return out;
}

}  // namespace lx::core
