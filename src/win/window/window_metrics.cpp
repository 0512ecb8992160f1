/*
 * Reads the monitors and the default window size from the system; the size grows from the client
 * area at the system DPI to the outer rectangle, and the frame is the difference.
 */
#include "src/win/window/window_metrics.h"

#include <windows.h>

#include "src/win/window/dpi.h"

namespace lx::win {

std::vector<lx::core::ScreenRect> monitor_rects() {
    std::vector<lx::core::ScreenRect> monitors;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
            MONITORINFO info{sizeof info};
            if (GetMonitorInfoW(monitor, &info)) {
                const RECT& r = info.rcMonitor;
                reinterpret_cast<std::vector<lx::core::ScreenRect>*>(data)->push_back(
                    {r.left, r.top, r.right, r.bottom});
            }
            // Continues the enumeration, so a monitor whose query fails is skipped without losing
            // the rest.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

DefaultWindowSize default_window_size() {
    DefaultWindowSize d;
    const int dpi = system_dpi();
    d.client = lx::core::default_client_size(dpi);
    RECT r{0, 0, d.client.width, d.client.height};
    adjust_frame(r, WS_OVERLAPPEDWINDOW, 0, dpi);
    // The frame may push left and top below zero, so sizes are differences.
    d.outer = {r.right - r.left, r.bottom - r.top};
    d.frame = {d.outer.width - d.client.width, d.outer.height - d.client.height};
    return d;
}

}  // namespace lx::win
