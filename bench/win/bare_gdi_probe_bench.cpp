// The bare probe that puts its pictures up with GDI: StretchDIBits of the decoded pixels straight to
// the window, on a background filled first (see bare_probe.h).

#include "bench/win/bare_probe.h"

namespace {

class GdiPainter final : public bare_probe::Painter {
public:
    void paint(HWND, HDC dc, lx::core::PixelSize client, const bare_probe::Picture& picture) override {
        const RECT whole{0, 0, client.width, client.height};
        SetDCBrushColor(dc, RGB(28, 28, 31));
        FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        if (!picture.ready()) return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = picture.size.width;
        info.bmiHeader.biHeight = -picture.size.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        const int x = (client.width - picture.size.width) / 2;
        const int y = (client.height - picture.size.height) / 2;
        StretchDIBits(dc, x, y, picture.size.width, picture.size.height, 0, 0, picture.size.width,
                      picture.size.height, picture.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    }
};

}  // namespace

int wmain() {
    GdiPainter painter;
    return bare_probe::run(painter);
}
