#pragma once
// What the in-process window tests share: the drawn fixture pictures by Windows path, and a
// message pump with a time bound.

#include <windows.h>

#include <functional>
#include <string>

#include "lx/core/utf8.h"

namespace lx::test {

// A file or folder of the viewer's fixture pictures, as a Windows path.
inline std::wstring viewer_fixture(const std::wstring& name) {
    std::wstring path = L"Z:" + lx::core::from_utf8(VESK_VIEWER_FIXTURES) + L"/" + name;
    for (auto& c : path) if (c == L'/') c = L'\\';
    return path;
}

// Dispatches this thread's messages until `done` holds or the time is up; false when it is up.
inline bool pump_until(const std::function<bool()>& done, DWORD limit_ms = 20000) {
    const ULONGLONG end = GetTickCount64() + limit_ms;
    while (!done()) {
        if (GetTickCount64() > end) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
    return true;
}

}  // namespace lx::test
