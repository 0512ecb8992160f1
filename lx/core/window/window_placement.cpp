/*
 * Works out where the main window goes and how large it is, from rectangles, monitor areas and DPI
 * passed in; no state is kept between calls. Edges and sides are widened to 64 bits before they
 * are added or subtracted, then narrowed once they are known to fit. Whether a remembered
 * rectangle is usable is the caller's decision: predicted_client_size() and first_window_rect()
 * take it as a flag and do not test it again.
 */
#include "lx/core/window/window_placement.h"

#include <algorithm>
#include <limits>

namespace lx::core {
namespace {

// Length shared by two ranges: 0 when they only touch, negative when they are apart.
std::int64_t overlap(std::int64_t a_begin, std::int64_t a_end, std::int64_t b_begin, std::int64_t b_end) {
    return std::min(a_end, b_end) - std::max(a_begin, b_begin);
}

bool fits_32(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

bool placement_visible(const PlacementRect& rect, const std::vector<ScreenRect>& monitors) {
    if (!rect.has_size()) return false;
    const std::int64_t left = rect.x;
    const std::int64_t top = rect.y;
    const std::int64_t right = left + rect.width;
    const std::int64_t bottom = top + rect.height;
    // A window smaller than the limits must be wholly on the monitor along that side. Both needs
    // are at least 1 because has_size() passed, so a zero or negative overlap never counts.
    const std::int64_t need_x = std::min<std::int64_t>(rect.width, 120);
    const std::int64_t need_y = std::min<std::int64_t>(rect.height, 40);
    for (const ScreenRect& m : monitors) {
        // Both directions must pass on the same monitor. With x = -700 and width 800, a monitor
        // starting at 0 shows 100 columns, fewer than 120, so it fails.
        if (overlap(left, right, m.left, m.right) >= need_x && overlap(top, bottom, m.top, m.bottom) >= need_y) {
            return true;
        }
    }
    return false;
}

std::int32_t mul_div(std::int32_t value, std::int32_t numerator, std::int32_t denominator) {
    if (denominator == 0) return 0;
    // Two 32-bit factors give at most 2^62 in magnitude, so negating the product and adding half
    // the divisor cannot overflow.
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    std::int64_t d = denominator;
    std::int64_t p = product;
    if (d < 0) {
        d = -d;
        p = -p;
    }
    // Integer division truncates, so half the divisor is added to the magnitude and the sign put
    // back afterwards: 5/2 becomes (5 + 1)/2 = 3, and -5/2 becomes -3.
    const std::int64_t q = p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d);
    return fits_32(q) ? static_cast<std::int32_t>(q) : 0;
}

PixelSize default_client_size(std::int32_t dpi) {
    return {mul_div(default_client_width, dpi, 96), mul_div(default_client_height, dpi, 96)};
}

PixelSize predicted_client_size(const PlacementRect& remembered, bool usable, PixelSize frame_thickness,
                                PixelSize default_client) {
    if (!usable) return default_client;
    const std::int64_t width = static_cast<std::int64_t>(remembered.width) - frame_thickness.width;
    const std::int64_t height = static_cast<std::int64_t>(remembered.height) - frame_thickness.height;
    if (width <= 0 || height <= 0 || !fits_32(width) || !fits_32(height)) return {};
    return {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

PlacementRect first_window_rect(const PlacementRect& remembered, bool usable, PixelSize default_outer,
                                const ScreenRect& work_area) {
    const std::int64_t area_width = static_cast<std::int64_t>(work_area.right) - work_area.left;
    const std::int64_t area_height = static_cast<std::int64_t>(work_area.bottom) - work_area.top;
    PlacementRect rect = remembered;
    if (!usable) {
        rect.width = default_outer.width;
        rect.height = default_outer.height;
        // With an empty work area there is nothing to centre in, so the remembered x and y stay,
        // with the default size.
        if (area_width > 0 && area_height > 0) {
            // Centred; a rectangle larger than the area is brought inside below.
            rect.x = static_cast<std::int32_t>(work_area.left + std::max<std::int64_t>(0, (area_width - rect.width) / 2));
            rect.y = static_cast<std::int32_t>(work_area.top + std::max<std::int64_t>(0, (area_height - rect.height) / 2));
        }
    }
    // The clamps below need a real area, so this return must come before them.
    if (area_width <= 0 || area_height <= 0) return rect;
    const std::int64_t width = std::min<std::int64_t>(rect.width, area_width);
    const std::int64_t height = std::min<std::int64_t>(rect.height, area_height);
    // The width was cut to the area first, so the upper bound is never below the lower one, as
    // std::clamp requires. In an area from 0 to 1920, a window 800 wide at x = 1800 moves to 1120.
    const std::int64_t x = std::clamp<std::int64_t>(rect.x, work_area.left, work_area.right - width);
    const std::int64_t y = std::clamp<std::int64_t>(rect.y, work_area.top, work_area.bottom - height);
    return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::int32_t>(width),
            static_cast<std::int32_t>(height)};
}

bool starts_minimized(int show_command) {
    return show_command == 2 || show_command == 6 || show_command == 7 || show_command == 11;
}

bool workspace_to_screen(const ScreenRect& normal, const ScreenRect& monitor, const ScreenRect& work_area,
                         PlacementRect& out) {
    const std::int64_t width = static_cast<std::int64_t>(normal.right) - normal.left;
    const std::int64_t height = static_cast<std::int64_t>(normal.bottom) - normal.top;
    if (width <= 0 || height <= 0 || !fits_32(width) || !fits_32(height)) return false;
    // With a 40-pixel taskbar on top, the work area starts 40 below the monitor's corner, so a
    // workspace top of 100 becomes 140 on the screen.
    const std::int64_t x = static_cast<std::int64_t>(normal.left) + work_area.left - monitor.left;
    const std::int64_t y = static_cast<std::int64_t>(normal.top) + work_area.top - monitor.top;
    if (!fits_32(x) || !fits_32(y)) return false;
    // Written only after every check has passed; on false the caller's rectangle is unchanged.
    out = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::int32_t>(width),
           static_cast<std::int32_t>(height)};
    return true;
}

}  // namespace lx::core
