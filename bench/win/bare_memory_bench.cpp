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

#include "bench/win/bare_probe.h"
#include "lx/core/view/viewport.h"
#include "src/win/measure/process_memory.h"

namespace {

using Microsoft::WRL::ComPtr;

bool draw(IWICBitmap* pixels, lx::core::PixelSize client) {
    const HWND window = bare_probe::plain_window(L"BareMemoryProbe", client);
    if (window == nullptr) return false;
    ComPtr<ID2D1Factory> factory;
    ComPtr<ID2D1HwndRenderTarget> target;
    ComPtr<ID2D1Bitmap> bitmap;
    if (!bare_probe::software_target(window, client, factory, target) ||
        FAILED(target->CreateBitmapFromWicBitmap(pixels, nullptr, &bitmap))) {
        return false;
    }
    const D2D1_SIZE_F size = bitmap->GetSize();
    target->BeginDraw();
    target->Clear(bare_probe::background);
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
               bare_probe::decode_to_bitmap(factory.Get(), argv[1], client, pixels) && draw(pixels.Get(), client);
    }
    CoUninitialize();
    if (!done) return 1;
    std::printf("%llu\n", static_cast<unsigned long long>(lx::win::memory_snapshot().peak_working_set));
    return 0;
}
