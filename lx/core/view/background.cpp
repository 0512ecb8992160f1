/*
 * Gives each background its settings word and its colours, and paints it into 32-bit pixels.
 * background_pixel defines the colour of one pixel, and fill_background produces the same pattern
 * in runs. Both find their cell through cell_index, so areas painted separately line up as long as
 * they use the same cell size and window coordinates. A value outside the enumeration is treated
 * as dark.
 */
#include "lx/core/view/background.h"

#include <algorithm>
#include <cmath>

namespace lx::core {
namespace {

// Each part must be 0 to 255, or it would spill into its neighbour. opaque(28, 28, 31) is
// 0xFF1C1C1F.
constexpr std::uint32_t opaque(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

// The dark one is the window's background of old (0.11, 0.11, 0.12); the checkerboard's cells are
// light, so that dark and black parts of a picture stand out over them as well as light ones.
constexpr std::uint32_t dark_colour = opaque(28, 28, 31);
constexpr std::uint32_t light_colour = opaque(236, 236, 238);
constexpr std::uint32_t checker_light = opaque(255, 255, 255);
constexpr std::uint32_t checker_grey = opaque(204, 204, 204);

// Floor division, so that cells keep their size left of and above the origin.
std::int32_t cell_index(std::int32_t v, std::int32_t cell) { return v >= 0 ? v / cell : -((-v + cell - 1) / cell); }

}  // namespace

Background next_background(Background background) {
    switch (background) {
        case Background::dark: return Background::light;
        case Background::light: return Background::checkerboard;
        case Background::checkerboard: return Background::dark;
    }
    return Background::dark;
}

std::string_view background_word(Background background) {
    switch (background) {
        case Background::dark: return "dark";
        case Background::light: return "light";
        case Background::checkerboard: return "checkerboard";
    }
    return "dark";
}

// The match is exact and case-sensitive; the caller decides what an unknown word means.
std::optional<Background> background_from_word(std::string_view word) {
    if (word == "dark") return Background::dark;
    if (word == "light") return Background::light;
    if (word == "checkerboard") return Background::checkerboard;
    return std::nullopt;
}

BackgroundColours background_colours(Background background) {
    switch (background) {
        case Background::light:
            return {light_colour, light_colour, opaque(24, 24, 26), opaque(64, 64, 70)};
        case Background::checkerboard:
            return {checker_light, checker_grey, opaque(24, 24, 26), opaque(64, 64, 70)};
        // Leaves the switch for the return below, which also serves values outside the
        // enumeration.
        case Background::dark:
            break;
    }
    return {dark_colour, dark_colour, opaque(244, 244, 244), opaque(209, 209, 214)};
}

std::int32_t checker_cell(std::uint32_t dpi) {
    if (dpi == 0) dpi = 96;
    // 144 DPI gives 12 and 120 gives 10; 24 would give 2 and is raised to 4.
    return std::max<std::int32_t>(4, static_cast<std::int32_t>(std::lround(8.0 * dpi / 96.0)));
}

std::uint32_t background_pixel(Background background, std::int32_t cell, std::int32_t x, std::int32_t y) {
    const BackgroundColours colours = background_colours(background);
    // A cell size of 0 or less cannot be divided by, so the checkerboard falls back to its base
    // colour.
    if (background != Background::checkerboard || cell <= 0) return colours.base;
    // With cells of 8, pixel (-1, 0) lies in cell (-1, 0); the sum is odd, so it takes the second
    // colour. The & 1 works for negative sums too, where % 2 would give -1.
    return ((cell_index(x, cell) + cell_index(y, cell)) & 1) == 0 ? colours.base : colours.second;
}

void fill_background(std::span<std::uint32_t> pixels, std::int32_t width, std::int32_t height, std::int32_t stride,
                     Background background, std::int32_t cell, std::int32_t left, std::int32_t top) {
    // Checked before the size below, where a height of 0 would turn height - 1 into a huge
    // unsigned number.
    if (width <= 0 || height <= 0 || stride < width) return;
    // The last row needs only its width, not a full stride: 100 by 3 with stride 128 needs 2 * 128
    // + 100 = 356 pixels. A shorter buffer is left unpainted.
    if (pixels.size() < static_cast<std::size_t>(stride) * static_cast<std::size_t>(height - 1) +
                            static_cast<std::size_t>(width))
        return;
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        if (background != Background::checkerboard || cell <= 0) {
            // Only width pixels are filled, so whatever lies between the width and the stride
            // keeps its content.
            std::fill(row, row + width, background_colours(background).base);
            continue;
        }
        for (std::int32_t x = 0; x < width;) {
            // One run per cell: the rest of this cell's row in one fill.
            const std::uint32_t colour = background_pixel(background, cell, left + x, top + y);
            const std::int32_t cx = cell_index(left + x, cell);
            // The first run may start inside a cell: with left 5 and cells of 8 it ends at x = 3,
            // and the next ones are 8 wide. The cell's end always lies beyond x, so the loop moves
            // on.
            const std::int32_t run_end = std::min(width, (cx + 1) * cell - left);
            std::fill(row + x, row + run_end, colour);
            x = run_end;
        }
    }
}

}  // namespace lx::core
