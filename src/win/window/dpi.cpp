/*
 * Makes the process DPI aware and reports the DPI of a window or the system, using user32
 * functions looked up at run time so that the program still loads on a Windows without them. A
 * query falls from the window's DPI to the system's, then to the screen device context's. Setting
 * legacy_dpi skips the looked-up table's functions, so it must be set before set_dpi_awareness to
 * count there.
 */
#include "src/win/window/dpi.h"

#include <mutex>

namespace lx::win {

bool legacy_dpi = false;
// 0: per-monitor v2 was accepted; 1: SetProcessDPIAware succeeded; 2: neither, or
// set_dpi_awareness has not run yet.
int dpi_awareness_mode = 2;

namespace {

using SetContextFn = BOOL(WINAPI*)(HANDLE);
using DpiForWindowFn = UINT(WINAPI*)(HWND);
using DpiForSystemFn = UINT(WINAPI*)();
using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using SetAwareFn = BOOL(WINAPI*)();

struct User32Dpi {
    SetContextFn set_context = nullptr;
    DpiForWindowFn dpi_for_window = nullptr;
    DpiForSystemFn dpi_for_system = nullptr;
    AdjustForDpiFn adjust_for_dpi = nullptr;
};

template <typename Fn>
Fn lookup(HMODULE module, const char* name) {
    // A null module or missing export gives nullptr, so callers test each pointer before the call.
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

const User32Dpi& user32_dpi() {
    static User32Dpi functions;
    static std::once_flag once;
    // Filled once and only read afterwards, so threads can share the table without a lock.
    std::call_once(once, [] {
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        functions.set_context = lookup<SetContextFn>(user32, "SetProcessDpiAwarenessContext");
        functions.dpi_for_window = lookup<DpiForWindowFn>(user32, "GetDpiForWindow");
        functions.dpi_for_system = lookup<DpiForSystemFn>(user32, "GetDpiForSystem");
        functions.adjust_for_dpi = lookup<AdjustForDpiFn>(user32, "AdjustWindowRectExForDpi");
    });
    return functions;
}

int screen_dpi() {
    const HDC screen = GetDC(nullptr);
    // 96 is 100% scaling, so callers get a usable DPI even when the screen cannot be asked.
    if (screen == nullptr) return 96;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

}  // namespace

void set_dpi_awareness() {
    const User32Dpi& f = user32_dpi();
    // The value of DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2.
    const auto per_monitor_v2 = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4));
    if (!legacy_dpi && f.set_context != nullptr && f.set_context(per_monitor_v2)) {
        dpi_awareness_mode = 0;
        return;
    }
    const auto set_aware = lookup<SetAwareFn>(GetModuleHandleW(L"user32.dll"), "SetProcessDPIAware");
    dpi_awareness_mode = (set_aware != nullptr && set_aware()) ? 1 : 2;
}

int system_dpi() {
    const User32Dpi& f = user32_dpi();
    if (!legacy_dpi && f.dpi_for_system != nullptr) {
        if (const UINT dpi = f.dpi_for_system(); dpi != 0) return static_cast<int>(dpi);
    }
    return screen_dpi();
}

int window_dpi(HWND window) {
    const User32Dpi& f = user32_dpi();
    if (!legacy_dpi && f.dpi_for_window != nullptr && window != nullptr) {
        // GetDpiForWindow returns 0 for an invalid window; the system's DPI then stands in.
        if (const UINT dpi = f.dpi_for_window(window); dpi != 0) return static_cast<int>(dpi);
    }
    return system_dpi();
}

void adjust_frame(RECT& rect, DWORD style, DWORD ex_style, int dpi) {
    const User32Dpi& f = user32_dpi();
    if (!legacy_dpi && f.adjust_for_dpi != nullptr) {
        f.adjust_for_dpi(&rect, style, FALSE, ex_style, static_cast<UINT>(dpi));
    } else {
        // Takes no DPI: the frame is sized for the system's, whatever dpi says.
        AdjustWindowRectEx(&rect, style, FALSE, ex_style);
    }
}

}  // namespace lx::win
