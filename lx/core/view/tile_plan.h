#pragma once
// A picture too large to hold whole is shown at full detail in tiles: fixed squares of the file's
// own layout, cut where the file lays its rows and turned when drawn. These rules say which tiles
// cover the view (with a margin, so a short pan finds its tiles already there), where a tile lies
// in the upright picture, whether a picture is too large to be held whole, and which held
// tiles make room when more are held than the tile budget allows: what is held is bounded by the
// window, not by the picture.

#include "lx/core/view/viewport.h"

#include <cstdint>
#include <vector>

namespace lx::core {

inline constexpr std::int32_t tile_side = 512;
// Beyond the view on every side, in the picture's own pixels.
inline constexpr std::int32_t tile_margin = 256;
// Whole pictures of this many bytes or more (32 bits a pixel) are shown past fit in tiles, however
// large the budget.
inline constexpr std::uint64_t tiled_picture_bytes = 256ull << 20;
// Tiles are drawn from this scale on: below it a view of the picture at full resolution would hold
// more than four times the window's pixels, and the reduced picture scaled up stands in.
inline constexpr float tile_least_scale = 0.5f;
// The fewest tiles' bytes held at once; more when the view alone needs more (a large window).
inline constexpr std::uint64_t tile_budget_floor_bytes = 64ull << 20;

struct PixelRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct TileIndex {
    std::int32_t column = 0;
    std::int32_t row = 0;
    friend bool operator==(const TileIndex&, const TileIndex&) = default;
};

// What else than its own size makes a picture too large to be held whole.
struct TileLimits {
    // The presenter's largest bitmap (0 x 0: no limit): a picture with a side past it would be
    // drawn reduced, and 1:1 would not be 1:1.
    PixelSize largest;
    // The cache's budget in bytes (0: none): a picture past it by itself would not stay held back
    // at fit, so every 1:1 would decode it again, and no neighbour could be decoded beside it.
    std::uint64_t budget = 0;
};

// Whether a picture of `size` (the file's layout) is shown past fit in tiles rather than decoded
// whole: at tiled_picture_bytes or more, past the budget, or with a side past the largest bitmap
// either way round (a quarter turn swaps its sides on screen).
bool shown_in_tiles(PixelSize size, const TileLimits& limits = {});

// The tile's rectangle in the file's layout of `size`, cut short at the right and bottom edges;
// empty outside the picture.
PixelRect tile_rect(TileIndex tile, PixelSize size);
std::uint64_t tile_bytes(TileIndex tile, PixelSize size);

// `rect`, a part of a picture laid out as `size` in the file, where it lies once the picture is
// drawn with EXIF `orientation` (the upright picture is oriented_size(size, orientation)).
PixelRect upright_rect(PixelRect rect, PixelSize size, std::int32_t orientation);
// The reverse: `rect` of the upright picture, where it lies in the file's layout of `size`.
PixelRect file_rect(PixelRect rect, PixelSize size, std::int32_t orientation);

// The tiles that cover what a client area of `area` shows of the picture (file layout `size`,
// drawn with `orientation` into `placed`, the upright picture's rectangle in the client area),
// widened by tile_margin; nearest the view's centre first. None when nothing of it is in view, or
// when it is drawn smaller than tile_least_scale.
std::vector<TileIndex> tiles_in_view(PixelSize size, std::int32_t orientation, const RectF& placed,
                                     PixelSize area);

// The bytes of tiles held at most: the floor, or twice what the view with its margin needs.
std::uint64_t tile_budget(const std::vector<TileIndex>& wanted, PixelSize size);

// Which of `held` (oldest use first) to let go so that what stays is within `budget`: never one
// that is `wanted`, the oldest first.
std::vector<TileIndex> tiles_to_drop(const std::vector<TileIndex>& held, const std::vector<TileIndex>& wanted,
                                     PixelSize size, std::uint64_t budget);

}  // namespace lx::core
