// A window's title set, timed: a bare window of the viewer's style and size, shown, its title set to
// a folder count that changes by one each time, the way a single file added or removed changes the
// viewer's. Under Wine, with no window manager, the caption is then drawn by Wine itself; this
// gives the floor of what a title change costs the window thread there. Prints the figures; it
// asserts nothing.
// Usage: title_change_bench [changes]

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "src/win/measure/start_clock.h"

namespace {

// The user and kernel time of the calling thread so far, in milliseconds.
double thread_cpu_ms() {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0.0;
    const auto ticks = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) / 10000.0;
}

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int changes = argc > 1 ? std::max(1, _wtoi(argv[1])) : 200;
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"title_change_bench";
    if (RegisterClassW(&wc) == 0) return 1;
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"뵹 Vesk", WS_OVERLAPPEDWINDOW, 40, 40, 1024, 768, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    if (window == nullptr) return 1;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    pump();

    std::vector<double> wall;
    const double cpu_start = thread_cpu_ms();
    for (int i = 0; i < changes; ++i) {
        wchar_t title[160];
        std::swprintf(title, 160, L"50000/%d — IMG_050000.JPG — 160×120 — 100%% — 뵹 Vesk", 100000 + i % 2);
        const double start = lx::win::qpc_ms();
        SetWindowTextW(window, title);
        wall.push_back(lx::win::qpc_ms() - start);
        pump();
    }
    const double cpu = thread_cpu_ms() - cpu_start;
    std::sort(wall.begin(), wall.end());
    std::printf("title set: %d changes, median %.3f ms, mean thread CPU %.3f ms\n", changes, wall[wall.size() / 2],
                cpu / changes);
    DestroyWindow(window);
    return 0;
}
