/*
 * Chooses among previews by their dimensions alone; no pixels are touched and no state is kept.
 * preview_need turns the window's situation into a demand, and choose_preview applies it last,
 * after the aspect filter and the search for the largest area. may_hold_preview stands apart from
 * that path, as a test on the format family alone.
 */
#include "lx/core/decode/preview_choice.h"

#include <algorithm>

namespace lx::core {

bool preview_aspect_matches(PixelSize preview, PixelSize picture) {
    if (!preview.valid() || !picture.valid()) return false;
    // |pw/ph - w/h| <= 1 % of w/h, multiplied out: |pw*h - w*ph| * 100 <= w*ph.
    const std::int64_t a = std::int64_t{preview.width} * picture.height;
    const std::int64_t b = std::int64_t{picture.width} * preview.height;
    // A 160x120 thumbnail of a 6000x4000 picture gives a = 640000 and b = 720000; 80000 * 100
    // exceeds b, so it is refused.
    return (a > b ? a - b : b - a) * 100 <= b;
}

bool may_hold_preview(FormatFamily family) {
    switch (family) {
        case FormatFamily::png:
        case FormatFamily::gif:
        case FormatFamily::bmp:
            return false;
        default:
            return true;
    }
}

PreviewNeed preview_need(bool waits_for_decode, bool key_held) {
    if (!waits_for_decode) return PreviewNeed::none;
    return key_held ? PreviewNeed::any : PreviewNeed::large;
}

int choose_preview(const PixelSize* offers, int count, PixelSize picture, PixelSize fit, PreviewNeed need) {
    if (need == PreviewNeed::none || offers == nullptr) return -1;
    int best = -1;
    std::int64_t best_area = 0;
    for (int i = 0; i < count; ++i) {
        const PixelSize o = offers[i];
        if (!preview_aspect_matches(o, picture)) continue;
        const std::int64_t area = std::int64_t{o.width} * o.height;
        if (area > best_area) {
            best = i;
            best_area = area;
        }
    }
    if (best < 0 || need == PreviewNeed::any) return best;
    // Doubling avoids rounding a half: for a fit 1001 long, 501 passes and 500 does not.
    const std::int64_t long_side = std::max(offers[best].width, offers[best].height);
    return long_side * 2 >= std::max(fit.width, fit.height) ? best : -1;
}

}  // namespace lx::core
