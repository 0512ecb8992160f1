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

#include "bench/win/bare_probe.h"
#include "lx/core/view/viewport.h"
#include "src/win/measure/start_clock.h"

namespace {

using Microsoft::WRL::ComPtr;

bool bare_decode(const wchar_t* path, lx::core::PixelSize client) {
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmap> pixels;
    return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) &&
           bare_probe::decode_to_bitmap(factory.Get(), path, client, pixels);
}

bool bare_frame(lx::core::PixelSize client) {
    const HWND window = bare_probe::plain_window(L"FirstFrameProbe", client);
    if (window == nullptr) return false;
    ComPtr<ID2D1Factory> factory;
    ComPtr<ID2D1HwndRenderTarget> target;
    if (!bare_probe::software_target(window, client, factory, target)) return false;
    target->BeginDraw();
    target->Clear(bare_probe::background);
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
