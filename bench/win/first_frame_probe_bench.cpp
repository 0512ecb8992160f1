// The platform's floor for the first picture, as two bare probes that each run in a process of
// their own and print when they are done, in milliseconds since the process was created (the same
// clock as the viewer's "present" mark):
//   first_frame_probe_bench decode <picture> <client width> <client height>
//     a bare WIC decode of the picture, scaled to fit the window's decode size and made into pixels;
//   first_frame_probe_bench frame <client width> <client height>
//     a bare window drawing its first Direct2D frame on a software target.
// Prints figures only; judges nothing.

#include <windows.h>
#include <d2d1.h>
#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "lx/core/viewport.h"
#include "src/win/start_clock.h"

namespace {

using Microsoft::WRL::ComPtr;

bool bare_decode(const wchar_t* path, lx::core::PixelSize client) {
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)))) {
        return false;
    }
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(factory->CreateDecoderFromFilename(path, nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame))) {
        return false;
    }
    UINT width = 0;
    UINT height = 0;
    frame->GetSize(&width, &height);
    const lx::core::PixelSize fit = lx::core::fit_decode_size(
        {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)}, lx::core::decode_box(client));
    ComPtr<IWICBitmapSource> converted;
    ComPtr<IWICBitmapScaler> scaler;
    ComPtr<IWICBitmap> pixels;
    return SUCCEEDED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.Get(), &converted)) &&
           SUCCEEDED(factory->CreateBitmapScaler(&scaler)) &&
           SUCCEEDED(scaler->Initialize(converted.Get(), static_cast<UINT>(fit.width), static_cast<UINT>(fit.height),
                                        WICBitmapInterpolationModeFant)) &&
           SUCCEEDED(factory->CreateBitmapFromSource(scaler.Get(), WICBitmapCacheOnLoad, &pixels));
}

bool bare_frame(lx::core::PixelSize client) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"FirstFrameProbe";
    RegisterClassW(&wc);
    RECT r{0, 0, client.width, client.height};
    AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    const HWND window = CreateWindowExW(0, wc.lpszClassName, L"probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                        r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    if (window == nullptr) return false;
    ComPtr<ID2D1Factory> factory;
    D2D1_FACTORY_OPTIONS options{D2D1_DEBUG_LEVEL_NONE};
    if (FAILED(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), &options,
                                 reinterpret_cast<void**>(factory.GetAddressOf())))) {
        return false;
    }
    D2D1_RENDER_TARGET_PROPERTIES properties{};
    properties.type = D2D1_RENDER_TARGET_TYPE_SOFTWARE;
    D2D1_HWND_RENDER_TARGET_PROPERTIES window_properties{};
    window_properties.hwnd = window;
    window_properties.pixelSize = {static_cast<UINT32>(client.width), static_cast<UINT32>(client.height)};
    ComPtr<ID2D1HwndRenderTarget> target;
    if (FAILED(factory->CreateHwndRenderTarget(&properties, &window_properties, &target))) return false;
    target->BeginDraw();
    target->Clear(D2D1_COLOR_F{0.11f, 0.11f, 0.12f, 1.0f});
    const bool drawn = SUCCEEDED(target->EndDraw());
    ValidateRect(window, nullptr);
    return drawn;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const lx::win::StartClock clock;
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    bool done = false;
    if (mode == L"decode" && argc == 5) {
        done = bare_decode(argv[2], {_wtoi(argv[3]), _wtoi(argv[4])});
    } else if (mode == L"frame" && argc == 4) {
        done = bare_frame({_wtoi(argv[2]), _wtoi(argv[3])});
    } else {
        std::fputs("usage: first_frame_probe_bench decode <picture> <width> <height> | frame <width> <height>\n", stderr);
        return 2;
    }
    if (!done) return 1;
    std::printf("%.2f\n", clock.now_ms());
    return 0;
}
