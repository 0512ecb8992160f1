// A huge picture at fit and at 1:1, measured from outside the viewer: vesk.exe is started on it,
// and the screen is polled. Prints, in milliseconds from the start or from the key: the first
// picture (the window's title names the file, loading done), 1:1 detail in the middle of the
// window after `1` (the screen there is the picture's own pixels about its centre), the same
// after `0` and `1` again; and the viewer's
// peak working set at fit and after 1:1. With --bare it only opens the codec's decoder and frame
// in this process, as the floor of the codec's own decode (time and peak memory). With --make it
// writes a noise JPEG of the size asked for through WIC's encoder, band by band (ImageMagick's
// pixel cache limits stop it short of 100 megapixels here).
//   tiled_view_bench <vesk.exe> <picture> [vesk options...]
//   tiled_view_bench --bare <picture>
//   tiled_view_bench --make <picture.jpg> <width> <height>
// Prints figures only; judges nothing.

#include <windows.h>
#include <psapi.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double now_ms() {
    LARGE_INTEGER frequency, count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double peak_mb(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) return 0;
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

int bare(const wchar_t* path) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 1;
    Microsoft::WRL::ComPtr<IWICImagingFactory> factory;
    Microsoft::WRL::ComPtr<IWICBitmapDecoder> decoder;
    Microsoft::WRL::ComPtr<IWICBitmapFrameDecode> frame;
    const double start = now_ms();
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) ||
        FAILED(factory->CreateDecoderFromFilename(path, nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)))
        return 1;
    std::printf("bare codec open: %.0f ms, peak %.0f MB\n", now_ms() - start, peak_mb(GetCurrentProcess()));
    // What one tile's copy through the converter adds to the codec's own hold.
    Microsoft::WRL::ComPtr<IWICBitmapSource> converted;
    std::vector<BYTE> tile(512 * 512 * 4);
    const WICRect rect{0, 0, 512, 512};
    if (SUCCEEDED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.Get(), &converted)) &&
        SUCCEEDED(converted->CopyPixels(&rect, 512 * 4, static_cast<UINT>(tile.size()), tile.data())))
        std::printf("after one tile: %.0f ms, peak %.0f MB\n", now_ms() - start, peak_mb(GetCurrentProcess()));
    return 0;
}

int make(const wchar_t* path, UINT width, UINT height) {
    using Microsoft::WRL::ComPtr;
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 1;
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) ||
        FAILED(factory->CreateStream(&stream)) || FAILED(stream->InitializeFromFilename(path, GENERIC_WRITE)) ||
        FAILED(factory->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, &encoder)) ||
        FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(&frame, &options)) || FAILED(frame->Initialize(options.Get())) ||
        FAILED(frame->SetSize(width, height)))
        return 1;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR) return 1;
    constexpr UINT band = 256;
    std::vector<BYTE> rows(static_cast<std::size_t>(width) * 3 * band);
    std::uint32_t state = 12345;
    for (UINT y = 0; y < height; y += band) {
        const UINT count = std::min(band, height - y);
        for (BYTE& b : rows) {
            state = state * 1664525u + 1013904223u;
            b = static_cast<BYTE>(state >> 24);
        }
        if (FAILED(frame->WritePixels(count, width * 3, width * 3 * count, rows.data()))) return 1;
    }
    if (FAILED(frame->Commit()) || FAILED(encoder->Commit())) return 1;
    return 0;
}

struct Found {
    DWORD pid = 0;
    HWND window = nullptr;
};

BOOL CALLBACK find_window(HWND w, LPARAM data) {
    auto* found = reinterpret_cast<Found*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    if (pid == found->pid && IsWindowVisible(w) && std::wstring(name) == L"VeskWindow") {
        found->window = w;
        return FALSE;
    }
    return TRUE;
}

// The picture's own 240 x 240 pixels about its centre, 0x00RRGGBB, read with the codec.
std::vector<std::uint32_t> centre_of(const wchar_t* path, UINT& width, UINT& height) {
    using Microsoft::WRL::ComPtr;
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICBitmapSource> bgra;
    std::vector<std::uint32_t> block(240 * 240);
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) ||
        FAILED(factory->CreateDecoderFromFilename(path, nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&width, &height)) ||
        FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.Get(), &bgra)))
        return {};
    const WICRect rect{static_cast<INT>(width / 2 - 120), static_cast<INT>(height / 2 - 120), 240, 240};
    if (FAILED(bgra->CopyPixels(&rect, 240 * 4, 240 * 240 * 4, reinterpret_cast<BYTE*>(block.data())))) return {};
    for (auto& p : block) p &= 0xFFFFFF;
    return block;
}

// Whether the 200 x 200 block in the client's middle is the picture's own pixels about its centre
// (within a pixel or two of where rounding puts it, and of JPEG's decode): 1:1 detail is up.
bool shows_centre(HWND window, const std::vector<std::uint32_t>& centre, UINT width, UINT height) {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{client.right / 2 - 100, client.bottom / 2 - 100};
    ClientToScreen(window, &origin);
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, 200, -200, 1, 32, BI_RGB};
    void* bits = nullptr;
    const HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, 200, 200, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    // The client's middle column shows the picture's column width / 2 - client / 2 + it at 1:1.
    const int base_x = static_cast<int>(width / 2) - client.right / 2 + (client.right / 2 - 100) - static_cast<int>(width / 2 - 120);
    const int base_y = static_cast<int>(height / 2) - client.bottom / 2 + (client.bottom / 2 - 100) - static_cast<int>(height / 2 - 120);
    bool found = false;
    for (int dy = -2; dy <= 2 && !found; ++dy)
        for (int dx = -2; dx <= 2 && !found; ++dx) {
            const int ox = base_x + dx;
            const int oy = base_y + dy;
            if (ox < 0 || oy < 0 || ox + 200 > 240 || oy + 200 > 240) continue;
            int off = 0;
            for (int y = 0; y < 200; y += 4)
                for (int x = 0; x < 200; x += 4) {
                    const std::uint32_t a = p[y * 200 + x];
                    const std::uint32_t b = centre[(oy + y) * 240 + ox + x];
                    for (int shift = 0; shift < 24; shift += 8)
                        off += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
                }
            found = off < 50 * 50 * 3 * 6;  // within 6 levels on average
        }
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return found;
}

void press(HWND w, WPARAM key) {
    PostMessageW(w, WM_KEYDOWN, key, 0);
    PostMessageW(w, WM_KEYUP, key, 0);
}

// Milliseconds until `done` holds, polled every 2 ms; -1 after `limit_ms`.
template <typename Done>
double until(double from, double limit_ms, Done done) {
    while (now_ms() - from < limit_ms) {
        if (done()) return now_ms() - from;
        Sleep(2);
    }
    return -1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 3 && std::wstring(argv[1]) == L"--bare") return bare(argv[2]);
    if (argc >= 5 && std::wstring(argv[1]) == L"--make")
        return make(argv[2], static_cast<UINT>(_wtoi(argv[3])), static_cast<UINT>(_wtoi(argv[4])));
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: tiled_view_bench <vesk.exe> <picture> [options]\n");
        return 2;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 1;
    UINT width = 0;
    UINT height = 0;
    const std::vector<std::uint32_t> centre = centre_of(argv[2], width, height);
    if (centre.empty()) return 1;
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\" --no-settings";
    for (int i = 3; i < argc; ++i) command += L" " + std::wstring(argv[i]);
    command += L" \"" + std::wstring(argv[2]) + L"\"";
    std::wstring name = argv[2];
    name = name.substr(name.find_last_of(L"\\/") + 1);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const double start = now_ms();
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 1;
    Found found{process.dwProcessId};
    const auto shown = [&] {
        found.window = nullptr;
        EnumWindows(find_window, reinterpret_cast<LPARAM>(&found));
        if (found.window == nullptr) return false;
        wchar_t title[512] = {};
        GetWindowTextW(found.window, title, 512);
        const std::wstring text = title;
        return text.find(name) != std::wstring::npos && text.find(L"불러오는 중") == std::wstring::npos;
    };
    const double first = until(start, 60000, shown);
    std::printf("first picture: %.0f ms\n", first);
    Sleep(1500);
    std::printf("peak at fit: %.0f MB\n", peak_mb(process.hProcess));
    const HWND w = found.window;
    for (int round = 1; round <= 2 && w != nullptr; ++round) {
        const double key = now_ms();
        press(w, '1');
        const double sharp = until(key, 60000, [&] { return shows_centre(w, centre, width, height); });
        std::printf("1:1 detail (%s): %.0f ms after the key\n", round == 1 ? "first" : "second", sharp);
        Sleep(1000);
        std::printf("peak after 1:1: %.0f MB\n", peak_mb(process.hProcess));
        press(w, '0');
        Sleep(1500);
    }
    if (w != nullptr) PostMessageW(w, WM_CLOSE, 0, 0);
    WaitForSingleObject(process.hProcess, 20000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
