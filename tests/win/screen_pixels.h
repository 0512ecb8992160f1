#pragma once
// Reads back what a window shows, from the screen, and compares it with the picture it should show
// on a grid of sample points: tolerant of scaler differences (Wine's scaler is nearest-neighbour,
// JPEG blurs the edges), so points near an edge are not sampled.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lx::test {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// The window's client area as it is on the screen, row by row.
struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> bgra;  // top-down
    Rgb at(int x, int y) const;
};

ScreenPixels capture_client(HWND window);

inline constexpr Rgb background_rgb{28, 28, 31};  // the viewer's background: 0.11, 0.11, 0.12

bool close_to(Rgb a, Rgb b, int tolerance);

// The expected colour at a client point, or false where no expectation holds (edges).
using Expected = std::function<bool(int x, int y, Rgb& colour)>;

// Samples a 16 × 12 grid of the capture; returns a description of the first mismatches, or empty.
std::string compare_grid(const ScreenPixels& shot, const Expected& expected, int tolerance);

}  // namespace lx::test
