// How fast a key flips to the next picture, from the window's own transition records.
//
//   flip_bench.exe <folder> [flips = 60]
//
// Prefetched flips: a window over the folder flips with Right, each time once the worker has
// decoded what it planned ahead, so every flip is a cache hit; the time from the key-down to the
// picture presented is taken from the window's transition log. Flips to a picture not yet decoded:
// a second window that decodes nothing ahead flips once to each picture it has not seen; while the
// worker decodes, another thread sends the window an empty message again and again and times each
// round trip, which shows whether the window keeps answering. Figures only, no verdict.

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "src/win/window/app_window.h"
#include "src/win/measure/start_clock.h"

namespace {

using lx::win::AppWindow;

// Nearest rank, as the viewer's own reports take it.
double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

void print_line(const char* label, const std::vector<double>& v) {
    const double max = v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    std::printf("  %-34s n %4zu   p50 %8.2f   p95 %8.2f   max %8.2f ms\n", label, v.size(), quantile(v, 0.5),
                quantile(v, 0.95), max);
}

// Pumps this thread's messages until `done`, or for at most `limit_ms`.
bool pump_until(const std::function<bool()>& done, DWORD limit_ms) {
    const ULONGLONG end = GetTickCount64() + limit_ms;
    while (!done()) {
        if (GetTickCount64() > end) return false;
        MsgWaitForMultipleObjectsEx(0, nullptr, 2, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

// Every decode the worker started has been stored (the budget is large enough to keep them all).
bool worker_idle(const AppWindow& app) {
    const auto c = app.cache_counters();
    return c.reads == c.stores;
}

// Waits until the worker has been idle across a short pause, so that it has taken up the new plan.
void wait_for_worker(const AppWindow& app) {
    for (int i = 0; i < 2; ++i) {
        pump_until([&] { return worker_idle(app); }, 10000);
        pump_until([] { return false; }, 30);
    }
    pump_until([&] { return worker_idle(app); }, 10000);
}

lx::win::WindowOptions bench_window(std::int32_t prefetch, bool vsync = true) {
    lx::win::WindowOptions options;
    options.placement = {40, 40, 1024, 700};
    options.presenter.vsync = vsync;
    options.cache_mb = 512;
    options.prefetch = prefetch;
    return options;
}

bool open_window(AppWindow& app, const std::wstring& folder) {
    if (!app.create_window(GetModuleHandleW(nullptr))) return false;
    app.open_path(folder);
    app.show(SW_SHOWNORMAL);
    return app.file_list().size() >= 2;
}

void prefetched_flips(const std::wstring& folder, int flips, bool vsync) {
    AppWindow app(bench_window(2, vsync));
    if (!open_window(app, folder)) {
        std::printf("  the folder holds fewer than two pictures\n");
        return;
    }
    for (int i = 0; i < flips; ++i) {
        wait_for_worker(app);
        SendMessageW(app.hwnd(), WM_KEYDOWN, VK_RIGHT, 0);
    }
    std::vector<double> hits;
    std::size_t misses = 0;
    for (const auto& r : app.transitions().records()) {
        if (r.hit) {
            hits.push_back(r.ms);
        } else {
            ++misses;
        }
    }
    // The floor under a flip: painting and presenting the picture already on screen again.
    std::vector<double> repaints;
    for (int i = 0; i < flips; ++i) {
        const double start = lx::win::qpc_ms();
        RedrawWindow(app.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        repaints.push_back(lx::win::qpc_ms() - start);
    }
    std::printf(" %s\n", vsync ? "presentation waits for the display refresh (as shipped):"
                                : "presentation does not wait for the display refresh:");
    print_line("key-down to present, prefetched", hits);
    print_line("repaint of the same picture", repaints);
    if (misses > 0) std::printf("  (%zu flips found their picture not ready and are left out)\n", misses);
    app.destroy();
}

void flips_to_undecoded(const std::wstring& folder, int flips) {
    AppWindow app(bench_window(0));
    if (!open_window(app, folder)) return;
    flips = std::min(flips, app.file_list().size() - 1);  // each to a picture not decoded before
    std::vector<double> round_trips;
    std::vector<double> key_handled;
    std::atomic<bool> stop{false};
    std::atomic<bool> decoding{false};
    const HWND window = app.hwnd();
    // Another thread's empty messages, answered by the window between its other work.
    std::thread pinger([&] {
        while (!stop) {
            if (!decoding) {
                Sleep(1);
                continue;
            }
            const double start = lx::win::qpc_ms();
            DWORD_PTR ignored = 0;
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
            const double took = lx::win::qpc_ms() - start;
            if (decoding) round_trips.push_back(took);
            Sleep(1);
        }
    });
    for (int i = 0; i < flips; ++i) {
        const std::int32_t target = (app.file_list().current() + 1) % app.file_list().size();
        const std::wstring name = app.file_list().path_at(target);
        const double start = lx::win::qpc_ms();
        SendMessageW(window, WM_KEYDOWN, VK_RIGHT, 0);
        key_handled.push_back(lx::win::qpc_ms() - start);
        decoding = true;
        pump_until([&] { return app.entry().path == name; }, 30000);
        decoding = false;
    }
    stop = true;
    pinger.join();
    std::vector<double> shown;
    for (const auto& r : app.transitions().records()) {
        if (!r.hit) shown.push_back(r.ms);
    }
    print_line("key-down handled (returns)", key_handled);
    print_line("key-down to present, decoded then", shown);
    print_line("message round trip while decoding", round_trips);
    app.destroy();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: flip_bench <folder> [flips]\n");
        return 2;
    }
    const std::wstring folder = argv[1];
    const int flips = argc > 2 ? std::max(1, _wtoi(argv[2])) : 60;
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    std::printf("Flips under this system (milliseconds)\n");
    prefetched_flips(folder, flips, true);
    prefetched_flips(folder, flips, false);
    std::printf(" flips to pictures not decoded yet (nothing decoded ahead):\n");
    flips_to_undecoded(folder, flips);
    CoUninitialize();
    return 0;
}
