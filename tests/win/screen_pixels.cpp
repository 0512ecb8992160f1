/*
 * Copies a window's client area from the screen into a pixel array, then checks that array against
 * a caller's expectation at evenly spread points. A capture that fails early keeps its zero size,
 * which compare_grid reports as a fault, so a test needs to look only at the returned text.
 */
#include "tests/win/screen_pixels.h"

#include <cstdio>
#include <cstdlib>

namespace lx::test {

Rgb ScreenPixels::at(int x, int y) const {
    const std::uint32_t p = bgra[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    // Blue is the lowest byte and the top byte is ignored: 0x00112233 gives 17, 34, 51.
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

ScreenPixels capture_client(HWND window) {
    ScreenPixels shot;
    RECT client{};
    if (!GetClientRect(window, &client)) return shot;
    // The copy is taken from the screen's own device context, so the client corner has to be known
    // in screen coordinates.
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int width = client.right;
    const int height = client.bottom;
    if (width <= 0 || height <= 0) return shot;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    const HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib != nullptr && bits != nullptr) {
        const HGDIOBJ old = SelectObject(memory, dib);
        BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
        // GDI may batch its calls, so the copy has to be finished before the bitmap's memory is
        // read directly.
        GdiFlush();
        shot.width = width;
        shot.height = height;
        const auto* p = static_cast<const std::uint32_t*>(bits);
        shot.bgra.assign(p, p + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        // A bitmap cannot be deleted while it is selected into a device context, so the former one
        // goes back first.
        SelectObject(memory, old);
    }
    if (dib != nullptr) DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

bool close_to(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string compare_grid(const ScreenPixels& shot, const Expected& expected, int tolerance) {
    if (shot.width <= 0 || shot.height <= 0) return "nothing was captured";
    std::string faults;
    int shown = 0;
    int sampled = 0;
    for (int gy = 0; gy < 12; ++gy) {
        for (int gx = 0; gx < 16; ++gx) {
            // The middle of each grid cell: at a width of 320 the columns fall on 10, 30 and so on
            // up to 310, never on the border.
            const int x = (2 * gx + 1) * shot.width / 32;
            const int y = (2 * gy + 1) * shot.height / 24;
            Rgb want;
            if (!expected(x, y, want)) continue;
            ++sampled;
            const Rgb got = shot.at(x, y);
            if (close_to(got, want, tolerance)) continue;
            // Counts every mismatch but spells out the first six, which keeps the message short.
            if (++shown <= 6) {
                char fault[96];
                std::snprintf(fault, sizeof fault, "(%d,%d) is %d,%d,%d not %d,%d,%d; ", x, y, got.r, got.g, got.b,
                              want.r, want.g, want.b);
                faults += fault;
            }
        }
    }
    // Of 192 points at least 20 must carry an expectation; otherwise one that declines nearly
    // everywhere would pass without having compared much.
    if (sampled < 20) return "too few sample points: " + std::to_string(sampled);
    if (shown > 0) return std::to_string(shown) + " of " + std::to_string(sampled) + " points differ: " + faults;
    return {};
}

}  // namespace lx::test
