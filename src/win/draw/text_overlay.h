#pragma once
// The window's one text panel, drawn over the picture in the lower-left corner as the last step of
// every frame: the information lines or the help lines, each a DirectWrite layout, on a translucent
// rounded panel measured to its text. A line "key<TAB>description" is two layouts, the description
// placed at one measured column for all such lines. Only the window's thread uses it.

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
    // Where the descriptions start, in pixels from the text's left edge; 0 without tabbed lines.
    float description_column() const { return column_; }

private:
    HRESULT ensure_faces(const lx::core::OverlaySizes& sizes);
    HRESULT ensure_layouts(float max_width, const lx::core::OverlaySizes& sizes);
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
    float layout_width_ = 0.0f;
    float column_ = 0.0f;
    std::uint64_t layout_builds_ = 0;
};

}  // namespace lx::win
