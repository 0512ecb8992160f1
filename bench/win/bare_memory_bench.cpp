// The platform's share of the viewer's memory: a bare window that decodes one picture with WIC to
// the size the viewer would decode it to, draws it once with Direct2D on a software target, and
// prints its peak working set in bytes. The viewer's own share is its peak minus this one.
//   bare_memory_bench <picture> <client width> <client height>
// Prints a figure only; judges nothing.

#include <windows.h>
#include <d2d1.h>
#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdio>
#include <cwchar>

#include "lx/core/viewport.h"
#include "src/win/process_memory.h"

namespace {

using Microsoft::WRL::ComPtr;

bool decode(IWICImagingFactory* factory, const wchar_t* path, lx::core::PixelSize client, ComPtr<IWICBitmap>& pixels) {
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
    return SUCCEEDED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.Get(), &converted)) &&
           SUCCEEDED(factory->CreateBitmapScaler(&scaler)) &&
           SUCCEEDED(scaler->Initialize(converted.Get(), static_cast<UINT>(fit.width), static_cast<UINT>(fit.height),
                                        WICBitmapInterpolationModeFant)) &&
           SUCCEEDED(factory->CreateBitmapFromSource(scaler.Get(), WICBitmapCacheOnLoad, &pixels));
}

bool draw(IWICBitmap* pixels, lx::core::PixelSize client) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BareMemoryProbe";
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
    ComPtr<ID2D1Bitmap> bitmap;
    if (FAILED(factory->CreateHwndRenderTarget(&properties, &window_properties, &target)) ||
        FAILED(target->CreateBitmapFromWicBitmap(pixels, nullptr, &bitmap))) {
        return false;
    }
    const D2D1_SIZE_F size = bitmap->GetSize();
    target->BeginDraw();
    target->Clear(D2D1_COLOR_F{0.11f, 0.11f, 0.12f, 1.0f});
    target->DrawBitmap(bitmap.Get(), D2D1_RECT_F{0, 0, size.width, size.height});
    const bool drawn = SUCCEEDED(target->EndDraw());
    ValidateRect(window, nullptr);
    return drawn;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fputs("usage: bare_memory_bench <picture> <client width> <client height>\n", stderr);
        return 2;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    const lx::core::PixelSize client{_wtoi(argv[2]), _wtoi(argv[3])};
    bool done = false;
    {
        ComPtr<IWICImagingFactory> factory;
        ComPtr<IWICBitmap> pixels;
        done = SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_PPV_ARGS(&factory))) &&
               decode(factory.Get(), argv[1], client, pixels) && draw(pixels.Get(), client);
    }
    CoUninitialize();
    if (!done) return 1;
    std::printf("%llu\n", static_cast<unsigned long long>(lx::win::memory_snapshot().peak_working_set));
    return 0;
}
