#include "lx/core/decode/pixel_ops.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lx::core {
namespace {

struct Point {
    std::int32_t x;
    std::int32_t y;
};

// Where the file's pixel (x, y) of a w × h picture lands in the upright layout.
Point upright(std::int32_t orientation, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    switch (orientation) {
        case 2: return {w - 1 - x, y};
        case 3: return {w - 1 - x, h - 1 - y};
        case 4: return {x, h - 1 - y};
        case 5: return {y, x};
        case 6: return {h - 1 - y, x};
        case 7: return {h - 1 - y, w - 1 - x};
        case 8: return {y, w - 1 - x};
        default: return {x, y};
    }
}

bool enough(std::size_t have, PixelSize size) {
    return size.valid() && have >= static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
}

std::uint32_t channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFFu; }

// Each colour channel scaled by keep/255, rounded.
std::uint32_t scaled(std::uint32_t pixel, std::uint32_t keep) {
    std::uint32_t out = 0;
    for (const int shift : {0, 8, 16}) out |= ((channel(pixel, shift) * keep + 127) / 255) << shift;
    return out;
}

float overlap(float a0, float a1, float b0, float b1) { return std::max(0.0f, std::min(a1, b1) - std::max(a0, b0)); }

}  // namespace

void orient_pixels(std::span<const std::uint32_t> from, PixelSize size, std::int32_t orientation,
                   std::span<std::uint32_t> to) {
    if (!enough(from.size(), size) || !enough(to.size(), size)) return;
    const std::int32_t laid_width = oriented_size(size, orientation).width;
    for (std::int32_t y = 0; y < size.height; ++y) {
        const std::uint32_t* row = from.data() + static_cast<std::size_t>(y) * size.width;
        for (std::int32_t x = 0; x < size.width; ++x) {
            const Point p = upright(orientation, x, y, size.width, size.height);
            to[static_cast<std::size_t>(p.y) * laid_width + p.x] = row[x];
        }
    }
}

void unorient_pixels(std::span<const std::uint32_t> from, PixelSize size, std::int32_t orientation,
                     std::span<std::uint32_t> to) {
    if (!enough(from.size(), size) || !enough(to.size(), size)) return;
    const std::int32_t laid_width = oriented_size(size, orientation).width;
    for (std::int32_t y = 0; y < size.height; ++y) {
        std::uint32_t* row = to.data() + static_cast<std::size_t>(y) * size.width;
        for (std::int32_t x = 0; x < size.width; ++x) {
            const Point p = upright(orientation, x, y, size.width, size.height);
            row[x] = from[static_cast<std::size_t>(p.y) * laid_width + p.x];
        }
    }
}

bool composite_over(std::span<std::uint32_t> pixels, std::uint32_t background) {
    bool translucent = false;
    for (std::uint32_t& p : pixels) {
        const std::uint32_t alpha = p >> 24;
        if (alpha == 0xFFu) continue;
        translucent = true;
        // Premultiplied: the picture's colour plus what the background gives through it.
        const std::uint32_t under = scaled(background, 255u - alpha);
        std::uint32_t out = 0xFF000000u;
        for (const int shift : {0, 8, 16}) {
            out |= std::min<std::uint32_t>(255u, channel(p, shift) + channel(under, shift)) << shift;
        }
        p = out;
    }
    return translucent;
}

void shade_rounded_rect(std::span<std::uint32_t> pixels, std::int32_t width, std::int32_t height,
                        std::int32_t stride, RectF rect, float radius, float opacity) {
    if (width <= 0 || height <= 0 || stride < width || rect.width <= 0.0f || rect.height <= 0.0f) return;
    if (pixels.size() < static_cast<std::size_t>(stride) * static_cast<std::size_t>(height - 1) + width) return;
    const float right = rect.left + rect.width;
    const float bottom = rect.top + rect.height;
    radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) / 2.0f);
    const std::int32_t x0 = std::max(0, static_cast<std::int32_t>(std::floor(rect.left)));
    const std::int32_t y0 = std::max(0, static_cast<std::int32_t>(std::floor(rect.top)));
    const std::int32_t x1 = std::min(width, static_cast<std::int32_t>(std::ceil(right)));
    const std::int32_t y1 = std::min(height, static_cast<std::int32_t>(std::ceil(bottom)));
    for (std::int32_t y = y0; y < y1; ++y) {
        const float cover_y = overlap(static_cast<float>(y), static_cast<float>(y + 1), rect.top, bottom);
        std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * stride;
        for (std::int32_t x = x0; x < x1; ++x) {
            float cover = cover_y * overlap(static_cast<float>(x), static_cast<float>(x + 1), rect.left, right);
            // In a corner square, what lies within the radius of the corner circle's centre.
            const float cx = static_cast<float>(x) + 0.5f;
            const float cy = static_cast<float>(y) + 0.5f;
            const float dx = cx < rect.left + radius ? rect.left + radius - cx : (cx > right - radius ? cx - (right - radius) : 0.0f);
            const float dy = cy < rect.top + radius ? rect.top + radius - cy : (cy > bottom - radius ? cy - (bottom - radius) : 0.0f);
            if (dx > 0.0f && dy > 0.0f) {
                cover = std::min(cover, std::clamp(radius + 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f));
            }
            if (cover <= 0.0f) continue;
            const auto keep = static_cast<std::uint32_t>(std::lround(255.0f * (1.0f - opacity * cover)));
            row[x] = (row[x] & 0xFF000000u) | scaled(row[x], keep);
        }
    }
}

namespace {

// Where one target pixel's centre falls between two source pixels along an axis, and the second's
// weight out of 256.
struct Tap {
    std::size_t first = 0;
    std::size_t second = 0;
    std::uint32_t weight = 0;
};

std::vector<Tap> taps_along(std::int32_t source_length, std::int32_t target_length) {
    std::vector<Tap> taps(static_cast<std::size_t>(target_length));
    const double step = static_cast<double>(source_length) / target_length;
    for (std::int32_t i = 0; i < target_length; ++i) {
        const double centre = std::clamp((i + 0.5) * step - 0.5, 0.0, static_cast<double>(source_length - 1));
        const auto first = static_cast<std::int32_t>(centre);
        Tap& tap = taps[static_cast<std::size_t>(i)];
        tap.first = static_cast<std::size_t>(first);
        tap.second = static_cast<std::size_t>(std::min(first + 1, source_length - 1));
        tap.weight = static_cast<std::uint32_t>(std::lround((centre - first) * 256.0));
    }
    return taps;
}

}  // namespace

bool scale_bgr_bands(PixelSize from, PixelSize to, std::int32_t band_rows, const BgrRowFetch& fetch,
                     std::span<std::uint32_t> out) {
    if (!from.valid() || !to.valid() || band_rows < 2 || !fetch) return false;
    const std::size_t from_width = static_cast<std::size_t>(from.width);
    const std::size_t to_width = static_cast<std::size_t>(to.width);
    if (out.size() / to_width < static_cast<std::size_t>(to.height)) return false;
    std::vector<Tap> across = taps_along(from.width, to.width);
    for (Tap& tap : across) {
        tap.first *= 3;
        tap.second *= 3;
    }
    const std::vector<Tap> down = taps_along(from.height, to.height);
    const std::size_t row_bytes = from_width * 3;
    std::vector<std::uint8_t> band(row_bytes * static_cast<std::size_t>(band_rows));
    std::vector<std::uint8_t> mixed(row_bytes);
    std::size_t band_first = 0;
    std::size_t band_count = 0;  // nothing fetched yet
    for (std::size_t y = 0; y < down.size(); ++y) {
        // The two rows a target row mixes are neighbours, and a band starting at the upper one
        // holds both; the rows go downwards, so each band is fetched once.
        if (down[y].first < band_first || down[y].second >= band_first + band_count) {
            band_first = down[y].first;
            band_count = std::min(static_cast<std::size_t>(band_rows), static_cast<std::size_t>(from.height) - band_first);
            if (!fetch(static_cast<std::int32_t>(band_first), static_cast<std::int32_t>(band_count), band.data()))
                return false;
        }
        const std::uint8_t* upper = band.data() + (down[y].first - band_first) * row_bytes;
        const std::uint8_t* lower = band.data() + (down[y].second - band_first) * row_bytes;
        const std::uint32_t below = down[y].weight;
        const std::uint8_t* row = upper;
        // Each target row mixes its two source rows first, in one pass the compiler can vectorise,
        // then samples across the mixed row.
        if (below != 0) {
            for (std::size_t i = 0; i < row_bytes; ++i)
                mixed[i] = static_cast<std::uint8_t>((upper[i] * (256 - below) + lower[i] * below + 128) >> 8);
            row = mixed.data();
        }
        std::uint32_t* target = out.data() + y * to_width;
        for (std::size_t x = 0; x < to_width; ++x) {
            const Tap& a = across[x];
            const std::uint8_t* left = row + a.first;
            const std::uint8_t* right = row + a.second;
            const std::uint32_t w = a.weight;
            const std::uint32_t blue = (left[0] * (256 - w) + right[0] * w + 128) >> 8;
            const std::uint32_t green = (left[1] * (256 - w) + right[1] * w + 128) >> 8;
            const std::uint32_t red = (left[2] * (256 - w) + right[2] * w + 128) >> 8;
            target[x] = 0xFF000000u | (red << 16) | (green << 8) | blue;
        }
    }
    return true;
}

StretchSpan visible_span(float offset, float scale, std::int32_t source_length, std::int32_t visible) {
    StretchSpan span;
    if (scale <= 0.0f || source_length <= 0 || visible <= 0) return span;
    const double first = std::floor((0.0 - offset) / scale);
    const double last = std::ceil((static_cast<double>(visible) - offset) / scale);
    span.source_begin = static_cast<std::int32_t>(std::clamp(first, 0.0, static_cast<double>(source_length)));
    span.source_end = static_cast<std::int32_t>(std::clamp(last, 0.0, static_cast<double>(source_length)));
    // A pixel belongs to the picture when its centre lies inside, an edge through a centre taking
    // the pixel to its right or below: the rule Direct2D rasterises by, so an edge at x.5 lands on
    // the same column on both roads.
    const auto edge = [](double at) { return static_cast<std::int32_t>(std::ceil(at - 0.5)); };
    span.target_begin = edge(offset + span.source_begin * static_cast<double>(scale));
    span.target_end = edge(offset + span.source_end * static_cast<double>(scale));
    return span;
}

PixelSize fit_screen_size(PixelSize laid, PixelSize display, PixelSize area) {
    if (!laid.valid() || !display.valid() || !area.valid()) return {};
    const RectF rect = place(ViewState{}, display, area);
    const StretchSpan across = visible_span(rect.left, rect.width / static_cast<float>(laid.width), laid.width, area.width);
    const StretchSpan down = visible_span(rect.top, rect.height / static_cast<float>(laid.height), laid.height, area.height);
    if (across.empty() || down.empty() || across.source_begin != 0 || across.source_end != laid.width ||
        down.source_begin != 0 || down.source_end != laid.height)
        return {};
    return {across.target_end - across.target_begin, down.target_end - down.target_begin};
}

PixelSize screen_decode_size(PixelSize fit, PixelSize source, std::int32_t orientation, PixelSize area) {
    const PixelSize shown = fit_screen_size(oriented_size(fit, orientation), oriented_size(source, orientation), area);
    const PixelSize decoded = oriented_size(shown, orientation);
    if (!decoded.valid() || decoded.width > fit.width || decoded.height > fit.height) return {};
    return decoded;
}

bool decoded_for_another_window(PixelSize decoded, PixelSize source, std::int32_t orientation, PixelSize box,
                                PixelSize area) {
    if (!decoded.valid() || !box.valid()) return false;
    const PixelSize fit = fit_decode_size(source, box);
    if (decoded.width >= fit.width && decoded.height >= fit.height) return false;
    return decoded != screen_decode_size(fit, source, orientation, area);
}

}  // namespace lx::core
