// The floor of the codec's own decode, for the outside benchmark (scripts/bench_screen.sh): a bare
// window that only opens the codec's decoder for a picture (CreateDecoderFromFilename, then
// GetFrame; Wine's JPEG codec decodes the whole picture then) and fills itself with a flat colour
// given for that picture, so that the benchmark sees it on the screen the way it sees the viewer's
// picture. It never pulls a pixel, converts or scales. The first picture is opened while the window
// is hidden, then the window is shown; each key-down opens the next one (the one before is let go
// first) and repaints; Escape quits.
//   bare_decoder_open_bench <rrggbb>=<picture>...
//   bare_decoder_open_bench --processors     prints the processor count GetSystemInfo gives
// Prints figures only; judges nothing.

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "bench/win/bare_probe.h"

namespace {

using Microsoft::WRL::ComPtr;

struct Entry {
    COLORREF colour = 0;
    std::wstring path;
};

struct OpenState {
    IWICImagingFactory* factory = nullptr;
    std::vector<Entry> entries;
    std::size_t current = 0;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    bool opened = false;
};

OpenState state;

// Lets the shown picture's decoder go, then opens the current entry's; false when the codec failed.
bool open_current() {
    state.frame.Reset();
    state.decoder.Reset();
    state.opened = SUCCEEDED(state.factory->CreateDecoderFromFilename(state.entries[state.current].path.c_str(), nullptr,
                                                                      GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                                      &state.decoder)) &&
                   SUCCEEDED(state.decoder->GetFrame(0, &state.frame));
    return state.opened;
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            const HDC dc = BeginPaint(window, &ps);
            RECT whole{};
            GetClientRect(window, &whole);
            // A picture the codec could not open shows the background, never its colour.
            SetDCBrushColor(dc, state.opened ? state.entries[state.current].colour : RGB(28, 28, 31));
            FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
            EndPaint(window, &ps);
            return 0;
        }
        case WM_KEYDOWN:
            if (wparam == VK_ESCAPE) {
                DestroyWindow(window);
            } else {
                state.current = (state.current + 1) % state.entries.size();
                open_current();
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

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wstring(argv[1]) == L"--processors") {
        SYSTEM_INFO system{};
        GetSystemInfo(&system);
        std::printf("%lu\n", static_cast<unsigned long>(system.dwNumberOfProcessors));
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        const std::size_t equals = arg.find(L'=');
        if (equals != 6) {
            std::fputs("usage: bare_decoder_open_bench <rrggbb>=<picture>... | --processors\n", stderr);
            return 2;
        }
        const unsigned long rgb = std::wcstoul(arg.substr(0, 6).c_str(), nullptr, 16);
        state.entries.push_back({RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF), arg.substr(7)});
    }
    if (state.entries.empty() || FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
    int code = 1;
    {
        ComPtr<IWICImagingFactory> factory;
        if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)))) {
            state.factory = factory.Get();
            lx::core::PixelSize client;
            const HWND window = bare_probe::create_window(L"BareDecoderOpen", L"bare decoder open", window_proc, client);
            if (window != nullptr) {
                open_current();
                ShowWindow(window, SW_SHOW);
                UpdateWindow(window);
                code = bare_probe::pump_messages();
            }
        }
        state.frame.Reset();
        state.decoder.Reset();
    }
    CoUninitialize();
    return code;
}
