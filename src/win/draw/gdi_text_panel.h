#pragma once
// The window's text panel drawn with GDI's own text functions, for the GDI presenter: the same
// lines, sizes, fit to the window and place as the Direct2D panel (lx/core/text/overlay_layout), a
// translucent rounded panel shaded into the back buffer's pixels and shadowed white text over it.
// Only the window's thread uses it.

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lx/core/text/overlay_layout.h"
#include "lx/core/view/viewport.h"
#include "src/win/draw/gdi_faces.h"

namespace lx::win {

class GdiTextPanel {
public:
    // True when the lines differ from the current ones (they are then measured again).
    bool set_lines(std::vector<std::wstring> lines);
    const std::vector<std::wstring>& lines() const { return lines_; }
    // Draws on `dc`, whose selected bitmap holds `pixels` (top-down rows of client_size.width).
    // Any failure leaves the panel out of this frame.
    void draw(HDC dc, std::span<std::uint32_t> pixels, lx::core::PixelSize client_size, std::uint32_t dpi);

    // How many times the lines were measured, so that an unchanged panel can be seen to reuse them.
    std::uint64_t layout_builds() const { return layout_builds_; }

private:
    // Measures the lines, then fits them to the client area (smaller text, the key lines in
    // columns) and measures them again at the size that fits.
    bool fit_lines(HDC dc, lx::core::PixelSize client_size, std::uint32_t dpi);
    bool measure(HDC dc);

    GdiFaces faces_;
    std::vector<std::wstring> lines_;
    bool dirty_ = false;
    lx::core::PixelSize fitted_client_;
    std::uint32_t fitted_dpi_ = 0;
    lx::core::OverlayFit fit_;
    std::vector<lx::core::OverlayLine> measured_;
    std::uint64_t layout_builds_ = 0;
};

}  // namespace lx::win
