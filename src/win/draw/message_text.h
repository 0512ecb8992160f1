#pragma once
// A message drawn with DirectWrite in the picture's place, for the Direct2D presenter: light lines
// centred on the background (lx/core/text/message_layout), the first larger and semi-bold, each cut at
// the width the window leaves it. Only the window's thread uses it.

#include <d2d1.h>
#include <dwrite.h>
#include <wrl/client.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lx/core/view/viewport.h"
#include "src/win/draw/dwrite_faces.h"

namespace lx::win {

class MessageText {
public:
    // True when the lines differ from the current ones (their layouts are then rebuilt).
    bool set_lines(std::vector<std::wstring> lines);
    const std::vector<std::wstring>& lines() const { return lines_; }
    // Any failure leaves the message out of this frame silently; the next frame tries again.
    void draw(ID2D1RenderTarget* target, lx::core::PixelSize client_size, std::uint32_t dpi);
    // The brushes belong to the render target and go with it; formats and layouts stay.
    void release_device_resources();
    // The colours of the first line and of the others (0xAARRGGBB), for the background under them.
    void set_colours(std::uint32_t first, std::uint32_t rest);

private:
    D2D1_COLOR_F first_colour_{1.0f, 1.0f, 1.0f, 0.95f};
    D2D1_COLOR_F colour_{0.82f, 0.82f, 0.84f, 1.0f};
    HRESULT ensure_layouts(float max_width);

    DirectWriteFaces faces_;
    std::vector<Microsoft::WRL::ComPtr<IDWriteTextLayout>> layouts_;
    Microsoft::WRL::ComPtr<ID2D1SolidColorBrush> first_brush_;
    Microsoft::WRL::ComPtr<ID2D1SolidColorBrush> brush_;
    std::vector<std::wstring> lines_;
    bool dirty_ = false;
    float layout_width_ = 0.0f;
};

}  // namespace lx::win
