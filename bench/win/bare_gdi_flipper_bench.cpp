// The floor of a prefetched flip with GDI, for the outside benchmark (scripts/bench_screen.sh): a
// bare window that decodes every picture before it shows itself (with WIC, fitted to the viewer's
// window as bare_probe.h does), lays each out on the background in a frame of the window's size,
// and on each key-down puts the next frame up with one StretchDIBits. Escape quits.
//   bare_gdi_flipper_bench <picture>...

#include "bench/win/bare_probe.h"

#include <algorithm>

namespace {

struct Flipper {
    lx::core::PixelSize client;
    std::vector<std::vector<std::uint32_t>> frames;  // client-sized, the picture centred
    std::size_t current = 0;
};

// The picture centred on the viewer's background in a frame of the client's size.
std::vector<std::uint32_t> frame_of(const bare_probe::Picture& picture, lx::core::PixelSize client) {
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(client.width) * static_cast<std::size_t>(client.height),
                                     0xFF1C1C1Fu);
    if (!picture.ready()) return frame;
    const int x0 = std::max(0, (client.width - picture.size.width) / 2);
    const int y0 = std::max(0, (client.height - picture.size.height) / 2);
    const int w = std::min(picture.size.width, client.width);
    const int h = std::min(picture.size.height, client.height);
    for (int y = 0; y < h; ++y) {
        std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.size.width, w,
                    frame.begin() + static_cast<std::ptrdiff_t>(y0 + y) * client.width + x0);
    }
    return frame;
}

Flipper* flipper_of(HWND window) { return reinterpret_cast<Flipper*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    Flipper* f = flipper_of(window);
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            const HDC dc = BeginPaint(window, &ps);
            if (f != nullptr && !f->frames.empty()) {
                BITMAPINFO info{};
                info.bmiHeader.biSize = sizeof info.bmiHeader;
                info.bmiHeader.biWidth = f->client.width;
                info.bmiHeader.biHeight = -f->client.height;
                info.bmiHeader.biPlanes = 1;
                info.bmiHeader.biBitCount = 32;
                info.bmiHeader.biCompression = BI_RGB;
                StretchDIBits(dc, 0, 0, f->client.width, f->client.height, 0, 0, f->client.width, f->client.height,
                              f->frames[f->current].data(), &info, DIB_RGB_COLORS, SRCCOPY);
            }
            EndPaint(window, &ps);
            return 0;
        }
        case WM_KEYDOWN:
            if (wparam == VK_ESCAPE) {
                DestroyWindow(window);
            } else if (f != nullptr && !f->frames.empty()) {
                f->current = (f->current + 1) % f->frames.size();
                InvalidateRect(window, nullptr, FALSE);
                UpdateWindow(window);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace

int wmain() {
    using Microsoft::WRL::ComPtr;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> paths;
    for (int i = 1; argv != nullptr && i < count; ++i) paths.emplace_back(argv[i]);
    if (argv != nullptr) LocalFree(argv);
    if (paths.empty() || FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))))
        return 1;

    Flipper f;
    const HWND window = bare_probe::create_window(L"BareFlipper", L"bare flipper", window_proc, f.client);
    if (window == nullptr) return 1;
    for (const std::wstring& path : paths) f.frames.push_back(frame_of(bare_probe::decode(factory.Get(), path, f.client), f.client));
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&f));
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return bare_probe::pump_messages();
}
