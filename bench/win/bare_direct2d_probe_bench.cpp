// The bare probe that puts its pictures up with Direct2D: a software window render target made at
// the first paint, a bitmap made from the decoded pixels for each picture shown (see bare_probe.h).

#include <d2d1.h>

#include "bench/win/bare_probe.h"

namespace {

using Microsoft::WRL::ComPtr;

class Direct2DPainter final : public bare_probe::Painter {
public:
    void paint(HWND window, HDC, lx::core::PixelSize client, const bare_probe::Picture& picture) override {
        if (!target_) {
            D2D1_FACTORY_OPTIONS options{D2D1_DEBUG_LEVEL_NONE};
            if (!factory_ && FAILED(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory),
                                                      &options, reinterpret_cast<void**>(factory_.GetAddressOf()))))
                return;
            D2D1_RENDER_TARGET_PROPERTIES properties{};
            properties.type = D2D1_RENDER_TARGET_TYPE_SOFTWARE;
            properties.dpiX = properties.dpiY = 96.0f;
            D2D1_HWND_RENDER_TARGET_PROPERTIES window_properties{};
            window_properties.hwnd = window;
            window_properties.pixelSize = {static_cast<UINT32>(client.width), static_cast<UINT32>(client.height)};
            if (FAILED(factory_->CreateHwndRenderTarget(&properties, &window_properties, &target_))) return;
        }
        if (picture.ready() && shown_ != &picture) {
            bitmap_.Reset();
            D2D1_BITMAP_PROPERTIES bp{};
            bp.pixelFormat = {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
            bp.dpiX = bp.dpiY = 96.0f;
            target_->CreateBitmap({static_cast<UINT32>(picture.size.width), static_cast<UINT32>(picture.size.height)},
                                  picture.pixels.data(), static_cast<UINT32>(picture.size.width) * 4, &bp, &bitmap_);
            shown_ = &picture;
        }
        target_->BeginDraw();
        target_->Clear(D2D1_COLOR_F{0.11f, 0.11f, 0.12f, 1.0f});
        if (bitmap_) {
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
    const bare_probe::Picture* shown_ = nullptr;
};

}  // namespace

int wmain() {
    Direct2DPainter painter;
    return bare_probe::run(painter);
}
