#pragma once
// What lies behind the picture and around it: the dark background (the default), a light one, or
// a checkerboard that shows which parts of a picture are transparent. The checkerboard is fixed
// to the window, not to the picture, with cells of 8 pixels at 96 DPI, so that its cells stay the
// same size whatever the zoom. A message drawn in the picture's place is dark on the light
// backgrounds. Colours are 0xAARRGGBB, opaque.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace lx::core {

enum class Background : std::int32_t { dark = 0, light = 1, checkerboard = 2 };

// B: dark, light, checkerboard, then dark again.
Background next_background(Background background);

// The word of the settings file ("dark", "light", "checkerboard"), and back; nothing for any other.
std::string_view background_word(Background background);
std::optional<Background> background_from_word(std::string_view word);

struct BackgroundColours {
    std::uint32_t base = 0;    // the whole background, or the checkerboard's cell at the origin
    std::uint32_t second = 0;  // the checkerboard's other cells; `base` again for a plain colour
    std::uint32_t message_first = 0;  // the first line of a message in the picture's place
    std::uint32_t message = 0;        // its other lines
};
BackgroundColours background_colours(Background background);

// The side of a checkerboard cell at `dpi` (96 when not known): 8 pixels at 96 DPI, at least 4.
std::int32_t checker_cell(std::uint32_t dpi);

// The colour of client pixel (x, y) on `background` with cells of `cell` pixels.
std::uint32_t background_pixel(Background background, std::int32_t cell, std::int32_t x, std::int32_t y);

// Fills `pixels` (`width` × `height`, `stride` pixels a row) with the background as it lies at
// client pixel (`left`, `top`) and beyond.
void fill_background(std::span<std::uint32_t> pixels, std::int32_t width, std::int32_t height, std::int32_t stride,
                     Background background, std::int32_t cell, std::int32_t left = 0, std::int32_t top = 0);

}  // namespace lx::core
