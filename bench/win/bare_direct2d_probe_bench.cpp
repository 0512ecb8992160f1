// The bare probe that puts its pictures up with Direct2D: a software window render target made at
// the first paint, a bitmap made from the decoded pixels for each picture shown (see bare_probe.h).

#include <d2d1.h>

#include "bench/win/bare_probe.h"

namespace {

using Microsoft::WRL::ComPtr;

// The bitmap is kept between paints, so repainting the same picture only draws, and the pixels are
// uploaded again only when the picture changes.
class Direct2DPainter final : public bare_probe::Painter {
public:
    void paint(HWND window, HDC, lx::core::PixelSize client, const bare_probe::Picture& picture) override {
        if (!target_ && !bare_probe::software_target(window, client, factory_, target_)) return;
        // Pictures are told apart by address. One that is not ready is never recorded in shown_,
        // so when its pixels are later decoded into the same slot they still get uploaded.
        if (picture.ready() && shown_ != &picture) {
            bitmap_.Reset();
            D2D1_BITMAP_PROPERTIES bp{};
            bp.pixelFormat = {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
            // At 96 DPI, as on the target, one Direct2D unit is one pixel.
            bp.dpiX = bp.dpiY = 96.0f;
            target_->CreateBitmap({static_cast<UINT32>(picture.size.width), static_cast<UINT32>(picture.size.height)},
                                  picture.pixels.data(), static_cast<UINT32>(picture.size.width) * 4, &bp, &bitmap_);
            shown_ = &picture;
        }
        target_->BeginDraw();
        target_->Clear(bare_probe::background);
        if (bitmap_) {
            // The integer division keeps the corner on a whole pixel, so linear filtering does not
            // blur: client 1001 and picture 800 give 100, not 100.5.
            const float x = static_cast<float>((client.width - picture.size.width) / 2);
            const float y = static_cast<float>((client.height - picture.size.height) / 2);
            const D2D1_RECT_F place{x, y, x + static_cast<float>(picture.size.width),
                                    y + static_cast<float>(picture.size.height)};
            target_->DrawBitmap(bitmap_.Get(), &place, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR, nullptr);
        }
        target_->EndDraw();
    }

private:
    ComPtr<ID2D1Factory> factory_;
    ComPtr<ID2D1HwndRenderTarget> target_;
    ComPtr<ID2D1Bitmap> bitmap_;
    // Compared only, never dereferenced or owned.
    const bare_probe::Picture* shown_ = nullptr;
};

}  // namespace

int wmain() {
    Direct2DPainter painter;
    return bare_probe::run(painter);
}
