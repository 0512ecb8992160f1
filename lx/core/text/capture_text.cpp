/*
 * Turns capture facts into display text, with an empty string standing for a fact that has nothing
 * to show. format_exposure relies on this: it builds four parts in fixed order and joins only
 * those that are not empty, so a missing fact leaves no stray separator.
 */
#include "lx/core/text/capture_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lx::core {

std::string format_exif_date(std::string_view text) {
    // The test on length comes first, as it makes indexes 4 and 7 valid.
    if (text.size() <= 18 || text[4] != ':' || text[7] != ':') return std::string(text);
    if (text.substr(0, 10) == "0000:00:00") return {};
    std::string date(text);
    date[4] = '-';
    date[7] = '-';
    return date;
}

std::string camera_name(std::string_view make, std::string_view model) {
    if (make.empty()) return std::string(model);
    if (model.empty() || model.starts_with(make)) return std::string(model.empty() ? make : model);
    std::string name(make);
    name += ' ';
    name += model;
    return name;
}

std::string format_decimal(double x) {
    const int n = std::snprintf(nullptr, 0, "%.1f", x);
    if (n <= 0) return {};
    // The extra character takes the terminating zero that snprintf writes; the resize below cuts
    // it off.
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), "%.1f", x);
    s.resize(static_cast<std::size_t>(n));
    if (s.size() >= 2 && s.ends_with(".0")) s.resize(s.size() - 2);
    return s;
}

namespace {

// False for NaN, infinities, zero and negative numbers.
bool shown(double v) { return std::isfinite(v) && v > 0; }

std::string shutter_text(double t) {
    if (!shown(t)) return {};
    if (t >= 1) return format_decimal(t) + " s";
    // 1 / t grows without bound as t nears 0: clamp before the conversion, which would otherwise be
    // undefined. For 0 < t < 1 the denominator is at least 1.
    const double denominator = std::min(1.0 / t + 0.5, 1e15);
    // The 0.5 added above makes this cut round to the nearest: 0.0167 gives 59.88 + 0.5 = 60.38,
    // shown as 1/60.
    return "1/" + std::to_string(static_cast<long long>(denominator)) + " s";
}

}  // namespace

std::string format_exposure(const CaptureInfo& info) {
    std::string parts[4] = {
        shutter_text(info.exposure_time),
        shown(info.f_number) ? "f/" + format_decimal(info.f_number) : std::string(),
        info.iso > 0 ? "ISO " + std::to_string(info.iso) : std::string(),
        shown(info.focal_length) ? format_decimal(info.focal_length) + " mm" : std::string(),
    };
    std::string text;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (!text.empty()) text += " \xC2\xB7 ";  // " · "
        text += part;
    }
    return text;
}

}  // namespace lx::core
