#pragma once
// What the in-process window tests share: the drawn fixture pictures by Windows path, and a
// message pump with a time bound.

#include <windows.h>

#include <functional>
#include <string>

#include "lx/core/text/utf8.h"
#include "lx/core/window/window_placement.h"
#include "src/win/window/window_options.h"

namespace lx::test {

// A file or folder below a fixture folder of the build (a Linux path), as a Windows path.
inline std::wstring windows_path(const char* folder, const std::wstring& name) {
    std::wstring path = L"Z:" + lx::core::from_utf8(folder) + L"/" + name;
    for (auto& c : path) if (c == L'/') c = L'\\';
    return path;
}

// The window's defaults, placed at `rect`.
inline lx::win::WindowOptions options_at(const lx::core::PlacementRect& rect, bool maximized = false) {
    lx::win::WindowOptions options;
    options.placement = rect;
    options.maximized = maximized;
    return options;
}

// A file or folder of the viewer's fixture pictures, as a Windows path.
inline std::wstring viewer_fixture(const std::wstring& name) { return windows_path(VESK_VIEWER_FIXTURES, name); }

// Dispatches this thread's messages, or only those in [first, last], until `done` holds or the
// time is up; false when it is up. One message at a time: a timer that takes longer than its
// interval keeps the queue from ever running dry.
inline bool pump_until(const std::function<bool()>& done, DWORD limit_ms = 30000, UINT first = 0, UINT last = 0) {
    const ULONGLONG end = GetTickCount64() + limit_ms;
    while (!done()) {
        if (GetTickCount64() > end) return false;
        MSG msg;
        if (PeekMessageW(&msg, nullptr, first, last, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        } else {
            Sleep(2);
        }
    }
    return true;
}

// Dispatches messages until the picture a window opened is up, has failed, or nothing was there to
// open: the worker decodes it, and its note puts it up. False when the time is up.
template <class Window>
bool wait_for_picture(const Window& app, DWORD limit_ms = 30000) {
    return pump_until(
        [&] { return !app.show_state().pending() && (!app.entry().path.empty() || app.file_list().empty()); }, limit_ms);
}

}  // namespace lx::test
