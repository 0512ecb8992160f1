/*
 * Turns a view request (fit, 1:1 or a custom zoom with a pan), a picture size and an area size
 * into a scale and a rectangle, and decides how large a decode that view needs. The layout
 * functions take their inputs by value or const reference and return new values, and nearly all
 * get their scale through effective_scale, where 0 means there is nothing to lay out. Pan is
 * stored relative to the centred position, so place adds the pan limited by clamp_pan to
 * centred_rect. EntryState keeps the facts these functions are fed: put records a picture through
 * set_decoded or reset_for_animation, and display_size and scale_in read the result.
 */
#include "lx/core/view/viewport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace lx::core {
namespace {

constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();

float clamp_zoom(float zoom) { return std::clamp(zoom, min_zoom, max_zoom); }

// The non-negative remainder of value / 4.
std::int32_t quarter(std::int64_t value) { return static_cast<std::int32_t>(((value % 4) + 4) % 4); }

// The scale a view asks for, before any validity check of the sizes.
float desired_scale(const ViewState& view, PixelSize picture, PixelSize area) {
    switch (view.mode) {
        case ViewMode::fit: return fit_scale(picture, area, view.enlarge);
        case ViewMode::actual: return 1.0f;
        case ViewMode::custom: return clamp_zoom(view.zoom);
    }
    // Reached only by a mode value outside the enumerators; callers treat 0 as no scale.
    return 0.0f;
}

// Half of how far the scaled picture overhangs the area, or 0 where it fits.
float pan_limit(std::int32_t picture_side, std::int32_t area_side, float scale) {
    // A side of 1000 at scale 2 in an area of 1500 overhangs by 500, so the pan may go 250 either
    // way from the centre.
    const float excess = static_cast<float>(picture_side) * scale - static_cast<float>(area_side);
    return excess > 0.0f ? excess * 0.5f : 0.0f;
}

// ceil(numerator / denominator) for positive operands.
std::int64_t divide_up(std::int64_t numerator, std::int64_t denominator) {
    return (numerator + denominator - 1) / denominator;
}

}  // namespace

void EntryState::reset_entry() {
    path.clear();
    stamp = {};
    // Mode, zoom and pan return to their defaults, while enlarge is read from the old view before
    // it is overwritten, because it is a setting and not part of the entry.
    view = ViewState{.enlarge = view.enlarge};
    quarter_turns = 0;
    page = 0;
    page_count = 1;
    zoomed_beyond_fit = false;
}

void EntryState::reset_view() {
    zoomed_beyond_fit = false;
    view = ViewState{.enlarge = view.enlarge};
}

void EntryState::reset_for_animation() {
    file_orientation = 1;
    reduced = false;
    reset_view();
}

void EntryState::set_decoded(bool decode_failed, std::int32_t orientation, bool decoded_reduced,
                             std::int32_t pages) {
    failed = decode_failed;
    if (decode_failed) return;
    // A decoder reporting zero or fewer pages still yields one page.
    page_count = std::max<std::int32_t>(pages, 1);
    file_orientation = sanitize_orientation(orientation);
    reduced = decoded_reduced;
}

void EntryState::put(PictureKind kind, const PictureFacts& facts) {
    picture = kind;
    // Needed here for the animation branch, which returns before set_decoded could clear the
    // failure.
    failed = false;
    decoded_size = facts.decoded_size;
    source_size = facts.source_size;
    bit_depth = facts.bit_depth;
    raw_preview = facts.raw_preview;
    raw_preview_full = facts.raw_preview_full;
    // An animation ignores the orientation and page count in the facts, and page_count keeps its
    // earlier value. The other kinds leave the view untouched, so a better decode can replace a
    // preview without moving the picture.
    if (kind == PictureKind::animation) {
        reset_for_animation();
        return;
    }
    set_decoded(false, facts.orientation, kind == PictureKind::stand_in || facts.decoded_size != facts.source_size,
                facts.page_count);
}

void EntryState::take_down() {
    picture = PictureKind::none;
    decoded_size = {};
    source_size = {};
    bit_depth = 8;
    raw_preview = false;
    raw_preview_full = false;
}

std::int32_t EntryState::orientation() const { return turn_orientation(file_orientation, quarter_turns); }

// Based on the size in the file and not on the decoded size, so the layout is the same whether a
// full or a reduced decode is drawn.
PixelSize EntryState::display_size() const { return oriented_size(source_size, orientation()); }

float EntryState::scale_in(PixelSize area) const { return effective_scale(view, display_size(), area); }

// Touches only the entry's identity and failure flag; the facts of the drawn picture are cleared
// by take_down.
void EntryState::clear_entry() {
    path.clear();
    stamp = {};
    failed = false;
}

bool EntryState::rotate(std::int32_t delta) {
    if (failed) return false;
    // The sum is taken in 64 bits so that no delta can overflow it. One turn back from 0 gives -1,
    // which wraps to 3.
    quarter_turns = quarter(static_cast<std::int64_t>(quarter_turns) + delta);
    return true;
}

std::int32_t sanitize_orientation(std::int32_t orientation) {
    return (orientation >= 1 && orientation <= 8) ? orientation : 1;
}

PixelSize oriented_size(PixelSize size, std::int32_t orientation) {
    if (orientation >= 5 && orientation <= 8) return {size.height, size.width};
    return size;
}

std::int32_t turn_orientation(std::int32_t orientation, std::int32_t turns) {
    // Each cycle lists the orientations reached by successive clockwise quarter turns.
    static constexpr std::array<std::array<std::int32_t, 4>, 2> cycles{{{1, 6, 3, 8}, {2, 7, 4, 5}}};
    // Orientation 6 turned once moves from index 1 to index 2 and gives 3; orientation 1 turned by
    // -1 has remainder 3 and gives 8. Mirrored orientations stay within the second cycle, since
    // turning never undoes a mirror.
    const std::int32_t r = quarter(turns);
    for (const auto& cycle : cycles) {
        for (std::size_t i = 0; i < cycle.size(); ++i) {
            if (cycle[i] == orientation) return cycle[(i + static_cast<std::size_t>(r)) % 4];
        }
    }
    return orientation;
}

float fit_scale(PixelSize picture, PixelSize area, bool allow_upscale) {
    if (!picture.valid() || !area.valid()) return 0.0f;
    // The tighter side decides: 4000x3000 in 1000x600 gives 0.25 across and 0.2 down, so 0.2. The
    // zoom limits are not applied to a fitted scale.
    const float scale = std::min(static_cast<float>(area.height) / static_cast<float>(picture.height),
                                 static_cast<float>(area.width) / static_cast<float>(picture.width));
    return (!allow_upscale && scale > 1.0f) ? 1.0f : scale;
}

float effective_scale(const ViewState& view, PixelSize picture, PixelSize area) {
    // Actual and custom modes never look at the sizes themselves, so this check is what makes them
    // return 0 for an invalid one.
    if (!picture.valid() || !area.valid()) return 0.0f;
    return desired_scale(view, picture, area);
}

RectF centred_rect(PixelSize picture, PixelSize area, float scale) {
    // The negated comparison also rejects a NaN scale.
    if (!(scale > 0.0f) || !picture.valid() || !area.valid()) return {};
    const float width = static_cast<float>(picture.width) * scale;
    const float height = static_cast<float>(picture.height) * scale;
    return {(static_cast<float>(area.width) - width) * 0.5f,
            (static_cast<float>(area.height) - height) * 0.5f, width, height};
}

ViewState clamp_pan(const ViewState& view, PixelSize picture, PixelSize area) {
    ViewState clamped = view;
    const float s = effective_scale(view, picture, area);
    if (!(s > 0.0f)) {
        clamped.pan_x = 0.0f;
        clamped.pan_y = 0.0f;
        return clamped;
    }
    // Where the picture fits, the limit is 0 and the pan collapses to the centre. At the limit an
    // edge of the picture meets the edge of the area: 2000 wide in 1500 starts at -250, and a pan
    // of 250 brings its left side to 0.
    const float mx = pan_limit(picture.width, area.width, s);
    const float my = pan_limit(picture.height, area.height, s);
    clamped.pan_x = std::clamp(view.pan_x, -mx, mx);
    clamped.pan_y = std::clamp(view.pan_y, -my, my);
    return clamped;
}

RectF place(const ViewState& view, PixelSize picture, PixelSize area) {
    RectF rect = centred_rect(picture, area, effective_scale(view, picture, area));
    const ViewState clamped = clamp_pan(view, picture, area);
    rect.left += clamped.pan_x;
    rect.top += clamped.pan_y;
    return rect;
}

bool can_pan(const ViewState& view, PixelSize picture, PixelSize area) {
    const float s = effective_scale(view, picture, area);
    if (!(s > 0.0f)) return false;
    // An overhang under half a pixel hides no pixel centre: it is the rounding of a fitted picture,
    // and the arrows must flip, not pan by nothing.
    return static_cast<float>(picture.width) * s - static_cast<float>(area.width) > 0.5f ||
           static_cast<float>(picture.height) * s - static_cast<float>(area.height) > 0.5f;
}

bool covers(const RectF& rect, PixelSize area) {
    return rect.width > 0.0f && rect.height > 0.0f && rect.left <= -1.0f && rect.top <= -1.0f &&
           rect.left + rect.width >= static_cast<float>(area.width) + 1.0f &&
           rect.top + rect.height >= static_cast<float>(area.height) + 1.0f;
}

ViewState pan_by(const ViewState& view, PixelSize picture, PixelSize area, float dx, float dy) {
    ViewState moved = view;
    moved.pan_x += dx;
    moved.pan_y += dy;
    // The returned pan is already limited, so a caller that feeds it back in cannot build up
    // movement past an edge.
    return clamp_pan(moved, picture, area);
}

float zoom_step(float scale, std::int32_t steps) {
    if (!(scale > 0.0f)) return 0.0f;
    // Negative steps zoom out. Two steps from 1.0 give 1.5625; even zero steps pull a scale below
    // min_zoom up to it.
    return clamp_zoom(std::pow(1.25f, static_cast<float>(steps)) * scale);
}

ViewState zoom_about(const ViewState& view, PixelSize picture, PixelSize area, float zoom, float x,
                     float y) {
    if (!(effective_scale(view, picture, area) > 0.0f)) return view;
    // Uses the rectangle with its pan clamped, so the point is measured against the picture's
    // limited position even if view holds a larger pan.
    const RectF r = place(view, picture, area);
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return view;
    const float z = clamp_zoom(zoom);
    const float w = static_cast<float>(picture.width) * z;
    const float h = static_cast<float>(picture.height) * z;
    ViewState zoomed;
    zoomed.enlarge = view.enlarge;
    zoomed.mode = ViewMode::custom;
    zoomed.zoom = z;
    // The fraction of the picture left of x, times the new width, tells how far left of x the new
    // picture must start; subtracting the centred start leaves the pan. With a 1000 wide picture
    // filling an area of 500, zooming to 1.0 at x = 100 gives a fraction of 0.2, a start of -100,
    // a centred start of -250 and a pan of 150.
    zoomed.pan_x = x - (x - r.left) / r.width * w - (static_cast<float>(area.width) - w) * 0.5f;
    zoomed.pan_y = y - (y - r.top) / r.height * h - (static_cast<float>(area.height) - h) * 0.5f;
    // Clamping wins over the fixed point: if the new picture fits the area, it is centred and the
    // point moves.
    return clamp_pan(zoomed, picture, area);
}

PanStep pan_step(PixelSize area) {
    if (!area.valid()) return {};
    // 15 percent of the side but at least 40: a side of 1000 steps by 150, a side of 200 by 40.
    return {std::max(40.0f, 0.15f * static_cast<float>(area.width)),
            std::max(40.0f, 0.15f * static_cast<float>(area.height))};
}

std::int32_t wheel_steps(std::int32_t& accumulator, std::int32_t delta) {
    // An accumulator of 100 and a delta of 50 yield one step and leave 30; -30 and -100 yield -1
    // and leave -10.
    const std::int64_t sum = static_cast<std::int64_t>(accumulator) + delta;
    const std::int64_t steps = sum / 120;  // truncates toward zero, so the rest keeps the sign
    accumulator = static_cast<std::int32_t>(sum - steps * 120);
    return static_cast<std::int32_t>(steps);
}

bool nearest_applies(float scale_x, float scale_y, bool full_resolution) {
    // One axis at 1:1 or larger is enough, and the threshold just under 1 absorbs rounding in the
    // scale.
    return full_resolution && (scale_x >= 0.999f || scale_y >= 0.999f);
}

PixelSize decode_box(PixelSize area) {
    if (!area.valid()) return area;
    // In 64 bits, so that a side near the 32-bit limit cannot wrap; the box then ends at the limit.
    const auto up = [](std::int32_t side) {
        // 1000 becomes 1024, and 1024 stays as it is.
        const std::int64_t raised = (static_cast<std::int64_t>(side) + 63) / 64 * 64;
        return static_cast<std::int32_t>(std::min<std::int64_t>(raised, int32_max));
    };
    return {up(area.width), up(area.height)};
}

PixelSize fit_decode_size(PixelSize source, PixelSize box) {
    if (!source.valid()) return {};
    if (!box.valid()) return source;
    if (source.width <= box.width && source.height <= box.height) return source;
    // Products of two sides need 64 bits: a 1024 box across a source side of a few million wraps
    // 32 bits.
    const std::int64_t sw = source.width;
    const std::int64_t sh = source.height;
    const std::int64_t bw = box.width;
    const std::int64_t bh = box.height;
    std::int64_t width = 0;
    std::int64_t height = 0;
    // Compares the two aspect ratios by cross-multiplying, without division. For a 4000x3000
    // source, a 1024x1024 box is limited by width and gives 1024x768; a 1024x640 box is limited by
    // height and gives 854x640, with 853.33 rounded up.
    if (bw * sh > bh * sw) {
        height = bh;
        width = divide_up(bh * sw, sh);
    } else {
        width = bw;
        height = divide_up(bw * sh, sw);
    }
    return {static_cast<std::int32_t>(std::clamp<std::int64_t>(width, 1, sw)),
            static_cast<std::int32_t>(std::clamp<std::int64_t>(height, 1, sh))};
}

std::int32_t reduction_factor(PixelSize source, PixelSize box) {
    if (!source.valid() || !box.valid()) return 1;
    const float c = std::min(static_cast<float>(box.height) / static_cast<float>(source.height),
                             static_cast<float>(box.width) / static_cast<float>(source.width));
    if (!(c > 0.0f) || c >= 1.0f) return 1;
    const float shrink = 1.0f / c;
    // Tried from the largest down, taking the first that does not shrink below the fitted size. A
    // 6000x4000 source in a 1920x1080 box must shrink about 3.7 times, so the factor is 2 and the
    // remaining scaling still reduces.
    for (const std::int32_t factor : {8, 4, 2}) {
        if (static_cast<float>(factor) <= shrink) return factor;
    }
    return 1;
}

std::int32_t resolution_need(const ViewState& view, PixelSize picture, PixelSize decoded,
                             PixelSize area, bool reduced) {
    if (!picture.valid() || !area.valid()) return resolution_enough;
    const float desired = desired_scale(view, picture, area);
    // Fit as the view fits: a small picture enlarged to fit is not zoomed past it.
    const float fit = fit_scale(picture, area, view.enlarge);
    // Tested first, so it wins when both answers would apply. The 1.001 factor keeps float
    // rounding from counting as a zoom past fit.
    if (reduced && desired > fit * 1.001f) return resolution_beyond_fit;
    // Catches a fitted view that outgrew its decode: 1000 decoded pixels of a 4000 wide picture
    // serve scales up to 0.25, so an area that raises the fit to 0.5 needs more, although nothing
    // was zoomed beyond fit.
    if (decoded.valid() && (decoded.width < picture.width || decoded.height < picture.height) &&
        desired > static_cast<float>(decoded.width) / static_cast<float>(picture.width) * 1.001f) {
        return resolution_too_few;
    }
    return resolution_enough;
}

}  // namespace lx::core
