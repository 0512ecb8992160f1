#pragma once
// The window's one text panel, drawn over the picture in the lower-left corner as the last step of
// every frame: the information lines or the help lines, each a DirectWrite layout, on a translucent
// rounded panel measured to its text and fitted to the window (smaller text, the key lines in
// columns: lx/core/text/overlay_layout). A line "key<TAB>description" is two layouts, the
// description placed at its column's measured place. Only the window's thread uses it.

#include <d2d1.h>
#include <dwrite.h>
#include <wrl/client.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lx/core/text/overlay_layout.h"
#include "lx/core/view/viewport.h"
#include "src/win/draw/dwrite_faces.h"

namespace lx::win {

class TextOverlay {
public:
    // True when the lines differ from the current ones (their layouts are then rebuilt).
    bool set_lines(std::vector<std::wstring> lines);
    const std::vector<std::wstring>& lines() const { return lines_; }
    // Any failure ends the panel for this frame silently; the next frame tries again.
    void draw(ID2D1RenderTarget* target, lx::core::PixelSize client_size, std::uint32_t dpi);
    // The brushes belong to the render target and go with it; formats and layouts stay.
    void release_device_resources();

    // How many times the layouts were built, so that an unchanged panel can be seen to reuse them.
    std::uint64_t layout_builds() const { return layout_builds_; }
    // Where the first column's descriptions start, in pixels from the text's left edge; 0 without
    // tabbed lines.
    float description_column() const { return column_; }
    // How the last drawn panel fitted its window.
    lx::core::OverlayFit fit() const { return fit_; }

private:
    // Builds and measures the layouts, fits them to the client area and, when the text must be
    // smaller, builds and measures them again at that size.
    HRESULT fit_layouts(lx::core::PixelSize client_size, std::uint32_t dpi);
    HRESULT build_layouts(const lx::core::OverlaySizes& sizes, float max_width);
    HRESULT ensure_brushes(ID2D1RenderTarget* target);

    DirectWriteFaces faces_;
    // A whole line, or a key in `text` with its description beside it.
    struct LineLayout {
        Microsoft::WRL::ComPtr<IDWriteTextLayout> text;
        Microsoft::WRL::ComPtr<IDWriteTextLayout> description;
    };
    std::vector<LineLayout> layouts_;
    Microsoft::WRL::ComPtr<ID2D1SolidColorBrush> text_brush_;
    Microsoft::WRL::ComPtr<ID2D1SolidColorBrush> shadow_brush_;
    Microsoft::WRL::ComPtr<ID2D1SolidColorBrush> panel_brush_;
    std::vector<std::wstring> lines_;
    bool dirty_ = false;
    lx::core::PixelSize fitted_client_;
    std::uint32_t fitted_dpi_ = 0;
    lx::core::OverlayFit fit_;
    std::vector<lx::core::OverlayLine> measured_;
    float column_ = 0.0f;
    std::uint64_t layout_builds_ = 0;
};

}  // namespace lx::win
