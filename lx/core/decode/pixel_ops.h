#pragma once
// Work on 32-bit premultiplied BGRA pixels (one std::uint32_t each, 0xAARRGGBB) that a presenter
// without a graphics device does itself: laying a picture upright by its EXIF orientation, putting
// translucent pixels over the background once, and shading a rounded panel. Rows are tightly packed
// unless a stride (in pixels) is given.

#include <cstdint>
#include <functional>
#include <span>

#include "lx/core/view/viewport.h"

namespace lx::core {

// Copies `from`, `size` pixels in the file's layout, into `to`, laid out upright for `orientation`
// (oriented_size(size, orientation) pixels). Orientations outside 2..8 copy unchanged.
void orient_pixels(std::span<const std::uint32_t> from, PixelSize size, std::int32_t orientation,
                   std::span<std::uint32_t> to);
// The reverse: `from` is upright (oriented_size pixels), `to` gets the file's layout of `size`.
void unorient_pixels(std::span<const std::uint32_t> from, PixelSize size, std::int32_t orientation,
                     std::span<std::uint32_t> to);

// Every pixel that is not opaque becomes itself over the opaque `background`; true when there was
// one (so the picture had transparency).
bool composite_over(std::span<std::uint32_t> pixels, std::uint32_t background);

// Darkens the pixels under a rounded rectangle towards black by `opacity` (0..1), with the edges
// and corners weighted by how much of each pixel they cover. `width` × `height` pixels, `stride`
// pixels from one row to the next.
void shade_rounded_rect(std::span<std::uint32_t> pixels, std::int32_t width, std::int32_t height,
                        std::int32_t stride, RectF rect, float radius, float opacity);

// Fills `into` with `count` rows of a 24-bit BGR picture from row `first` on, one after the other,
// each three bytes per pixel of the picture's width; false when they cannot be had.
using BgrRowFetch = std::function<bool(std::int32_t first, std::int32_t count, std::uint8_t* into)>;
// A picture of 24-bit BGR rows (a JPEG's own layout), `from` pixels, scaled to `to` by bilinear
// sampling into opaque pixels. Its rows are fetched a band of `band_rows` (at least 2) at a time, in
// order and about once each, so the whole picture is never held. False when a size is empty, `out`
// is too short or a fetch fails (`out` may then be partly written).
bool scale_bgr_bands(PixelSize from, PixelSize to, std::int32_t band_rows, const BgrRowFetch& fetch,
                     std::span<std::uint32_t> out);

// One axis of a stretched copy that draws only what can be seen: the whole source pixels
// [source_begin, source_end) that reach the visible [0, visible) of a destination where the source
// starts at `offset` and each source pixel is `scale` long, and where they land: the first and the
// end pixel whose centre the edges cover (an edge at x.5 starts or ends at pixel x).
struct StretchSpan {
    std::int32_t source_begin = 0;
    std::int32_t source_end = 0;
    std::int32_t target_begin = 0;
    std::int32_t target_end = 0;
    bool empty() const { return source_end <= source_begin || target_end <= target_begin; }
};
StretchSpan visible_span(float offset, float scale, std::int32_t source_length, std::int32_t visible);

// The pixels a picture laid out upright at `laid` covers in `area` at the fit view, when it stands
// for a picture of `display` (its layout size, upright): the size a copy of it must have to be put
// up without stretching. Empty when any size is empty or the picture is not wholly visible.
PixelSize fit_screen_size(PixelSize laid, PixelSize display, PixelSize area);

// The size (in the file's layout) to decode a picture of `source` size with EXIF `orientation` at,
// so that at the fit view in `area` its pixels go on screen one for one: what a decode at `fit`
// would cover there, turned back to the file's layout. Empty when the picture is not wholly visible
// or when that size is larger than `fit` on either side (a picture shown larger than its pixels).
PixelSize screen_decode_size(PixelSize fit, PixelSize source, std::int32_t orientation, PixelSize area);

// Whether `decoded`, a decode of a picture of `source` size into the box `box`, was made at the size
// it covered in another window of that box than `area` (it has fewer pixels than the box's fit and
// is not what screen_decode_size gives for `area`): a window grown within its box wants it again.
bool decoded_for_another_window(PixelSize decoded, PixelSize source, std::int32_t orientation, PixelSize box,
                                PixelSize area);

}  // namespace lx::core
