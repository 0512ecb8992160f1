#pragma once
// A bare picture window for the outside benchmark (scripts/bench_screen.sh): the platform's floor
// for what the viewer does, with nothing of the viewer's own. It decodes the first picture with WIC
// to the window's decode size while its window is hidden, shows it, then (unless --no-prefetch)
// decodes the rest in memory; each key-down shows the next picture (decoding it then, if it was not
// decoded yet); Escape quits. How a picture reaches the window is the one thing the two probes
// differ in (`Painter`).
//   <probe> [--no-prefetch] <picture>...
// The other bare benchmarks (memory, first frame) take their decode, window and Direct2D target
// from here too, so that every floor is measured with the same steps.

#include <windows.h>
#include <d2d1.h>
#include <objbase.h>
#include <shellapi.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lx/core/view/viewport.h"
#include "src/win/window/window_metrics.h"

namespace bare_probe {

// 32-bit premultiplied BGRA pixels, decoded and fitted to the decode box.
struct Picture {
    lx::core::PixelSize size;
    std::vector<std::uint32_t> pixels;
    bool ready() const { return size.valid(); }
};

class Painter {
public:
    virtual ~Painter() = default;
    // Draws `picture` centred on a background, between BeginPaint and EndPaint of `window`.
    virtual void paint(HWND window, HDC dc, lx::core::PixelSize client, const Picture& picture) = 0;
};

// The picture's first frame in 32-bit premultiplied BGRA, scaled by WIC to fit the decode box of
// `client`, not yet pulled; null on any failure.
inline Microsoft::WRL::ComPtr<IWICBitmapSource> fitted_source(IWICImagingFactory* factory, const wchar_t* path,
                                                              lx::core::PixelSize client, lx::core::PixelSize& fit) {
    using Microsoft::WRL::ComPtr;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(factory->CreateDecoderFromFilename(path, nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame))) {
        return nullptr;
    }
    UINT width = 0;
    UINT height = 0;
    frame->GetSize(&width, &height);
    fit = lx::core::fit_decode_size({static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)},
                                    lx::core::decode_box(client));
    ComPtr<IWICBitmapSource> converted;
    ComPtr<IWICBitmapScaler> scaler;
    if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.Get(), &converted)) ||
        FAILED(factory->CreateBitmapScaler(&scaler)) ||
        FAILED(scaler->Initialize(converted.Get(), static_cast<UINT>(fit.width), static_cast<UINT>(fit.height),
                                  WICBitmapInterpolationModeFant))) {
        return nullptr;
    }
    return scaler;
}

// The fitted picture pulled into a WIC bitmap in memory; false on any failure.
inline bool decode_to_bitmap(IWICImagingFactory* factory, const wchar_t* path, lx::core::PixelSize client,
                             Microsoft::WRL::ComPtr<IWICBitmap>& pixels) {
    lx::core::PixelSize fit;
    const Microsoft::WRL::ComPtr<IWICBitmapSource> source = fitted_source(factory, path, client, fit);
    return source && SUCCEEDED(factory->CreateBitmapFromSource(source.Get(), WICBitmapCacheOnLoad, &pixels));
}

inline Picture decode(IWICImagingFactory* factory, const std::wstring& path, lx::core::PixelSize client) {
    Picture picture;
    lx::core::PixelSize fit;
    const Microsoft::WRL::ComPtr<IWICBitmapSource> source = fitted_source(factory, path.c_str(), client, fit);
    if (!source) return picture;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(fit.width) * static_cast<std::size_t>(fit.height));
    if (FAILED(source->CopyPixels(nullptr, static_cast<UINT>(fit.width) * 4, static_cast<UINT>(pixels.size() * 4),
                                  reinterpret_cast<BYTE*>(pixels.data())))) {
        return picture;
    }
    picture.size = fit;
    picture.pixels = std::move(pixels);
    return picture;
}

// A visible window with this client area at the top left of the screen that draws nothing itself.
inline HWND plain_window(const wchar_t* class_name, lx::core::PixelSize client) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = class_name;
    RegisterClassW(&wc);
    RECT r{0, 0, client.width, client.height};
    AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    return CreateWindowExW(0, wc.lpszClassName, L"probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, r.right - r.left,
                           r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
}

// A software Direct2D window render target at 96 DPI, with its factory made first when there is
// none; false on any failure.
inline bool software_target(HWND window, lx::core::PixelSize client, Microsoft::WRL::ComPtr<ID2D1Factory>& factory,
                            Microsoft::WRL::ComPtr<ID2D1HwndRenderTarget>& target) {
    D2D1_FACTORY_OPTIONS options{D2D1_DEBUG_LEVEL_NONE};
    if (!factory && FAILED(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), &options,
                                             reinterpret_cast<void**>(factory.GetAddressOf())))) {
        return false;
    }
    D2D1_RENDER_TARGET_PROPERTIES properties{};
    properties.type = D2D1_RENDER_TARGET_TYPE_SOFTWARE;
    properties.dpiX = properties.dpiY = 96.0f;
    D2D1_HWND_RENDER_TARGET_PROPERTIES window_properties{};
    window_properties.hwnd = window;
    window_properties.pixelSize = {static_cast<UINT32>(client.width), static_cast<UINT32>(client.height)};
    return SUCCEEDED(factory->CreateHwndRenderTarget(&properties, &window_properties, &target));
}

// The background every probe clears to: the viewer's.
inline constexpr D2D1_COLOR_F background{0.11f, 0.11f, 0.12f, 1.0f};

struct State {
    Painter* painter = nullptr;
    IWICImagingFactory* factory = nullptr;
    std::vector<std::wstring> paths;
    std::vector<Picture> pictures;
    std::size_t current = 0;
    lx::core::PixelSize client;
};

inline State* state_of(HWND window) { return reinterpret_cast<State*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

inline LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    State* s = state_of(window);
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            const HDC dc = BeginPaint(window, &ps);
            if (s != nullptr) s->painter->paint(window, dc, s->client, s->pictures[s->current]);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_KEYDOWN:
            if (wparam == VK_ESCAPE) {
                DestroyWindow(window);
            } else if (s != nullptr && !s->paths.empty()) {
                s->current = (s->current + 1) % s->paths.size();
                Picture& next = s->pictures[s->current];
                if (!next.ready()) next = decode(s->factory, s->paths[s->current], s->client);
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

// A window of the viewer's default place and size with the class `class_name`; `client` gets its
// client size. Null on failure.
inline HWND create_window(const wchar_t* class_name, const wchar_t* title, WNDPROC proc, lx::core::PixelSize& client) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = class_name;
    RegisterClassW(&wc);
    const lx::win::DefaultWindowSize d = lx::win::default_window_size();
    const HWND window = CreateWindowExW(0, class_name, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                        d.outer.width, d.outer.height, nullptr, nullptr, wc.hInstance, nullptr);
    if (window == nullptr) return nullptr;
    RECT r{};
    GetClientRect(window, &r);
    client = {r.right - r.left, r.bottom - r.top};
    return window;
}

// The message loop until the window quits; the process's exit code.
inline int pump_messages() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

// The whole probe: returns the process's exit code.
inline int run(Painter& painter) {
    using Microsoft::WRL::ComPtr;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    State s;
    s.painter = &painter;
    bool prefetch = true;
    for (int i = 1; argv != nullptr && i < count; ++i) {
        if (std::wstring(argv[i]) == L"--no-prefetch") prefetch = false;
        else s.paths.emplace_back(argv[i]);
    }
    if (argv != nullptr) LocalFree(argv);
    if (s.paths.empty() || FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))))
        return 1;
    s.factory = factory.Get();
    s.pictures.resize(s.paths.size());

    const HWND window = create_window(L"BareProbe", L"bare probe", window_proc, s.client);
    if (window == nullptr) return 1;
    s.pictures[0] = decode(factory.Get(), s.paths[0], s.client);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&s));
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    if (prefetch) {
        for (std::size_t i = 1; i < s.paths.size(); ++i) s.pictures[i] = decode(factory.Get(), s.paths[i], s.client);
    }
    return pump_messages();
}

}  // namespace bare_probe
