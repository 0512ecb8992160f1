/*
 * Works out by arithmetic alone which squares of a large picture to hold and which to let go.
 * tiles_in_view maps the client area back onto the upright picture, turns that rectangle into the
 * file's layout with file_rect, and lists the tiles it touches. Such a list can then serve as the
 * wanted tiles of tile_budget and tiles_to_drop. No state is kept between calls, and a rectangle's
 * right and bottom edges are exclusive.
 */
#include "lx/core/view/tile_plan.h"

#include <algorithm>
#include <cmath>

namespace lx::core {
namespace {

// Multiplied in 64 bits: 40000 x 40000 pixels take 6,400,000,000 bytes, more than 32 bits hold.
std::uint64_t area_bytes(PixelRect rect) {
    return rect.empty() ? 0 : std::uint64_t{static_cast<std::uint32_t>(rect.width)} * static_cast<std::uint32_t>(rect.height) * 4;
}

bool contains(const std::vector<TileIndex>& tiles, TileIndex tile) {
    return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}

// The orientation that undoes `orientation`: the quarter turns swap, the mirrors are their own.
std::int32_t inverse_orientation(std::int32_t orientation) {
    if (orientation == 6) return 8;
    if (orientation == 8) return 6;
    return orientation;
}

}  // namespace

bool shown_in_tiles(PixelSize size, const TileLimits& limits) {
    if (!size.valid()) return false;
    const std::uint64_t bytes = area_bytes({0, 0, size.width, size.height});
    // 8192 x 8192 comes to exactly 256 MiB and is already tiled, whatever the limits.
    if (bytes >= tiled_picture_bytes) return true;
    if (limits.budget != 0 && bytes > limits.budget) return true;
    if (!limits.largest.valid()) return false;
    const std::int32_t least_side = std::min(limits.largest.width, limits.largest.height);
    // With a largest bitmap of 16384 x 8192, a 10000 x 100 picture is tiled, because a quarter
    // turn makes it 10000 high.
    return std::max(size.width, size.height) > least_side;
}

PixelRect tile_rect(TileIndex tile, PixelSize size) {
    if (!size.valid() || tile.column < 0 || tile.row < 0) return {};
    const std::int64_t left = std::int64_t{tile.column} * tile_side;
    const std::int64_t top = std::int64_t{tile.row} * tile_side;
    // In a picture 1300 wide, column 2 starts at 1024 and is cut to 276 pixels; column 3 would
    // start at 1536 and is empty.
    if (left >= size.width || top >= size.height) return {};
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
            static_cast<std::int32_t>(std::min<std::int64_t>(tile_side, size.width - left)),
            static_cast<std::int32_t>(std::min<std::int64_t>(tile_side, size.height - top))};
}

std::uint64_t tile_bytes(TileIndex tile, PixelSize size) { return area_bytes(tile_rect(tile, size)); }

PixelRect upright_rect(PixelRect r, PixelSize size, std::int32_t orientation) {
    const std::int32_t w = size.width;
    const std::int32_t h = size.height;
    const std::int32_t right = r.left + r.width;
    const std::int32_t bottom = r.top + r.height;
    // Orientations 5 to 8 swap width and height. For orientation 6 in a 100 x 50 file, the
    // rectangle 0, 0, 10 x 20 lands at 30, 0 as 20 x 10, in the top right corner of the 50 x 100
    // upright picture.
    switch (sanitize_orientation(orientation)) {
        case 2: return {w - right, r.top, r.width, r.height};
        case 3: return {w - right, h - bottom, r.width, r.height};
        case 4: return {r.left, h - bottom, r.width, r.height};
        case 5: return {r.top, r.left, r.height, r.width};
        case 6: return {h - bottom, r.left, r.height, r.width};
        case 7: return {h - bottom, w - right, r.height, r.width};
        case 8: return {r.top, w - right, r.height, r.width};
        default: return r;
    }
}

PixelRect file_rect(PixelRect rect, PixelSize size, std::int32_t orientation) {
    const std::int32_t o = sanitize_orientation(orientation);
    // The rectangle lies in the upright picture, so the upright size goes in as the layout, with
    // the orientation that turns it back.
    return upright_rect(rect, oriented_size(size, o), inverse_orientation(o));
}

std::vector<TileIndex> tiles_in_view(PixelSize size, std::int32_t orientation, const RectF& placed,
                                     PixelSize area) {
    const PixelSize upright = oriented_size(size, sanitize_orientation(orientation));
    if (!upright.valid() || !area.valid() || placed.width <= 0.0f || placed.height <= 0.0f) return {};
    const double scale_x = placed.width / static_cast<double>(upright.width);
    const double scale_y = placed.height / static_cast<double>(upright.height);
    if (std::min(scale_x, scale_y) < tile_least_scale) return {};
    // The part of the upright picture under the client area, in its own pixels, then the margin.
    const double x0 = std::max(0.0, std::floor(-placed.left / scale_x) - tile_margin);
    // With placed.top at -1000 and a scale of 2, row 500 is at the client's top edge, so the
    // rectangle starts at row 244.
    const double y0 = std::max(0.0, std::floor(-placed.top / scale_y) - tile_margin);
    const double x1 = std::min<double>(upright.width, std::ceil((area.width - placed.left) / scale_x) + tile_margin);
    const double y1 = std::min<double>(upright.height, std::ceil((area.height - placed.top) / scale_y) + tile_margin);
    // Both ends are whole numbers, so what passes here is at least one pixel each way; the last
    // column and row below rely on that.
    if (x1 <= x0 || y1 <= y0) return {};
    const PixelRect seen{static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0),
                         static_cast<std::int32_t>(x1 - x0), static_cast<std::int32_t>(y1 - y0)};
    const PixelRect in_file = file_rect(seen, size, orientation);
    const std::int32_t first_column = in_file.left / tile_side;
    const std::int32_t first_row = in_file.top / tile_side;
    // The right edge is exclusive: a rectangle ending at 1024 ends in column 1, not 2.
    const std::int32_t last_column = (in_file.left + in_file.width - 1) / tile_side;
    const std::int32_t last_row = (in_file.top + in_file.height - 1) / tile_side;
    std::vector<TileIndex> tiles;
    for (std::int32_t row = first_row; row <= last_row; ++row)
        for (std::int32_t column = first_column; column <= last_column; ++column) tiles.push_back({column, row});
    // The view's centre in the file's layout, from the client area's centre.
    const PixelRect centre = file_rect(
        {static_cast<std::int32_t>(std::clamp((area.width / 2.0 - placed.left) / scale_x, 0.0, upright.width - 1.0)),
         static_cast<std::int32_t>(std::clamp((area.height / 2.0 - placed.top) / scale_y, 0.0, upright.height - 1.0)), 1,
         1},
        size, orientation);
    const auto distance = [&](TileIndex tile) {
        const double dx = (tile.column + 0.5) * tile_side - centre.left;
        const double dy = (tile.row + 0.5) * tile_side - centre.top;
        return dx * dx + dy * dy;
    };
    // Stable, so tiles equally far from the centre keep their row by row order.
    std::stable_sort(tiles.begin(), tiles.end(),
                     [&](TileIndex a, TileIndex b) { return distance(a) < distance(b); });
    return tiles;
}

std::uint64_t tile_budget(const std::vector<TileIndex>& wanted, PixelSize size) {
    std::uint64_t bytes = 0;
    for (const TileIndex tile : wanted) bytes += tile_bytes(tile, size);
    // Wanted tiles of 20 MiB get the 64 MiB floor; 40 MiB get 80 MiB.
    return std::max(tile_budget_floor_bytes, 2 * bytes);
}

std::vector<TileIndex> tiles_to_drop(const std::vector<TileIndex>& held, const std::vector<TileIndex>& wanted,
                                     PixelSize size, std::uint64_t budget) {
    std::uint64_t bytes = 0;
    for (const TileIndex tile : held) bytes += tile_bytes(tile, size);
    std::vector<TileIndex> dropped;
    for (const TileIndex tile : held) {
        // Stops as soon as the rest fits. Wanted tiles are passed over, so the total stays above a
        // budget that they alone exceed.
        if (bytes <= budget) break;
        if (contains(wanted, tile)) continue;
        bytes -= tile_bytes(tile, size);
        dropped.push_back(tile);
    }
    return dropped;
}

}  // namespace lx::core
