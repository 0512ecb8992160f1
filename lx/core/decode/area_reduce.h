#pragma once
// Reducing a picture by exact area averaging: every target pixel is the mean of the source area it
// covers, partly covered source pixels weighed by how much of them it covers (a box filter). Fine
// patterns then reduce to their mean instead of to the false checkers and lines that sampling
// scalers make of them. The source's rows arrive in bands from a fetch and are read once, in order,
// in the codec's own pixel format; only one band and one row of sums are held, never the picture.
// Target pixel x covers source [x * from / to, (x + 1) * from / to): the centres lie where the
// bilinear scaler and the fit view put them.

#include "lx/core/view/viewport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace lx::core {

// The source layouts read, bytes in memory order.
enum class ReduceSource {
    bgr24,     // B, G, R (a JPEG's own rows); opaque
    bgrx32,    // B, G, R, unused; opaque
    bgra32,    // B, G, R, A, straight alpha
    pbgra32,   // B, G, R, A, premultiplied
    grey8,     // one grey byte; opaque
    rgb48,     // R, G, B as 16-bit words; opaque
    rgba64,    // R, G, B, A as 16-bit words, straight alpha
    prgba64,   // R, G, B, A as 16-bit words, premultiplied
};

std::size_t reduce_source_bytes(ReduceSource format);  // bytes per pixel
// True for the 16-bit layouts, whose target keeps 16 bits (64-bit premultiplied R, G, B, A);
// every other layout gives 32-bit premultiplied B, G, R, A (one std::uint32_t 0xAARRGGBB).
bool reduce_keeps_16bit(ReduceSource format);

// Fills `into` with `count` rows from row `first` on, each `from.width` pixels of the source's
// layout, packed one after the other; false when they cannot be had.
using ReduceRowFetch = std::function<bool(std::int32_t first, std::int32_t count, std::uint8_t* into)>;

enum class ReduceOutcome {
    done,
    failed,   // a size or the target was unusable, or a fetch failed (the target may be partly written)
    stopped,  // the caller no longer wanted it
};

struct AreaReduction {
    PixelSize from;                  // the source's size
    PixelSize to;                    // no larger than `from` on either side
    ReduceSource format = ReduceSource::bgr24;
    std::int32_t band_rows = 64;     // rows fetched at a time (at least 1)
    // Asked before every band after the first; false stops the reduction. Empty: always wanted.
    std::function<bool()> still_wanted;
    bool simd = true;                // the SSE2 road where the processor has it; false: scalar (same result)
    // The target rows made, [first_row, end_row) (end_row 0: to the last): a stripe of the picture,
    // so that stripes can be reduced on threads of their own. Only the source rows the stripe covers
    // are fetched, the first band from its first row; each target row comes out as in the whole.
    std::int32_t first_row = 0;
    std::int32_t end_row = 0;
};

// How many stripes to reduce a picture in at once: one for a small picture, where a thread's start
// costs more than it saves, else one a processor up to four, each at least 16 target rows. (Four:
// a codec that copies its rows out one caller at a time, as Wine's does, keeps two busy already;
// the prefetch workers want processors too.)
std::int32_t reduce_stripes(PixelSize from, PixelSize to, std::int32_t processors);

// Reduces the fetched rows into `target`, `to.height` rows `stride` bytes apart (of which the job's
// stripe is written).
ReduceOutcome area_reduce(const AreaReduction& job, const ReduceRowFetch& fetch, std::span<std::uint8_t> target,
                          std::size_t stride);

}  // namespace lx::core
