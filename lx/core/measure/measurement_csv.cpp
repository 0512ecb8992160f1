#include "lx/core/measure/measurement_csv.h"

#include <cstdlib>
#include <cstring>

#include "lx/core/measure/sample_set.h"

namespace lx::core {

const std::vector<const char*>& startup_point_names() {
    static const std::vector<const char*> names = {"loader", "com", "window", "open", "d2d", "bitmap", "present"};
    return names;
}

std::string timing_csv_header() {
    std::string header = "image,";
    for (const char* name : startup_point_names()) header += std::string(name) + ",";
    return header + "total";
}

std::string timing_csv_row(std::string_view image_name, const TimingProbe& startup) {
    std::string row(image_name);
    row += ",";
    for (const char* name : startup_point_names()) {
        double ms = 0;
        for (std::int32_t i = 0; i < startup.count; ++i) {
            const TimingPoint& p = startup.points[i];
            if (std::strcmp(p.name, name) == 0) {
                ms = p.end_ms - p.start_ms;
                break;
            }
        }
        row += fixed(ms, 3) + ",";
    }
    return row + fixed(startup.total_ms(), 3);
}

std::string transition_csv_rows(const std::vector<TransitionRecord>& records) {
    std::string rows;
    for (const TransitionRecord& r : records) {
        rows += r.name + (r.hit ? ",1," : ",0,") + fixed(r.ms, 2) + "\r\n";
    }
    return rows;
}

CsvAppend csv_append_plan(std::string_view start, std::string_view header) {
    if (start.empty()) return CsvAppend::header_and_rows;
    std::string_view first = start.substr(0, start.find('\n'));
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    return first == header ? CsvAppend::rows : CsvAppend::refused;
}

std::vector<std::string> split_csv_lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (lf == std::string_view::npos) {
            if (!line.empty()) lines.emplace_back(line);
            break;
        }
        lines.emplace_back(line);
        text.remove_prefix(lf + 1);
    }
    return lines;
}

std::vector<std::string> split_csv_fields(std::string_view line) {
    std::vector<std::string> fields;
    for (;;) {
        const std::size_t comma = line.find(',');
        fields.emplace_back(line.substr(0, comma));
        if (comma == std::string_view::npos) break;
        line.remove_prefix(comma + 1);
    }
    return fields;
}

namespace {

// Length of the well-formed UTF-8 sequence at the start of `s` (shortest form, no surrogates, at
// most U+10FFFF), or 0.
std::size_t utf8_sequence_length(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80) return 1;
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < n || b(1) < low || b(1) > high) return 0;
    for (std::size_t i = 2; i < n; ++i) {
        if (b(i) < 0x80 || b(i) > 0xBF) return 0;
    }
    return n;
}

}  // namespace

bool is_csv_text(std::string_view text) {
    const std::size_t first_line_end = text.find('\n');
    if (text.substr(0, first_line_end).find(',') == std::string_view::npos) return false;
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.front());
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) return false;
        const std::size_t n = utf8_sequence_length(text);
        if (n == 0) return false;
        text.remove_prefix(n);
    }
    return true;
}

CsvKind classify_csv_header(std::string_view first_line) {
    if (first_line == transition_csv_header) return CsvKind::transition;
    constexpr std::string_view total = ",total";
    if (first_line.size() >= 11 && first_line.substr(0, 6) == "image," &&
        first_line.substr(first_line.size() - total.size()) == total) {
        return CsvKind::timing;
    }
    return CsvKind::unrecognised;
}

bool parse_csv_number(const std::string& field, double& value) {
    if (field.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(field.c_str(), &end);
    if (end != field.c_str() + field.size()) return false;
    value = v;
    return true;
}

}  // namespace lx::core
