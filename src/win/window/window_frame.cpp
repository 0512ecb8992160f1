/*
 * Carries out the placement rules on a real window: picks the rectangle it is created with, shows
 * it the first time, switches full screen and reads the placement back when the window goes. The
 * memory object holds what is remembered, while the style and placement from before full screen
 * are kept here. Leaving full screen restores both, and closing takes the saved placement in place
 * of the current one if full screen is still on.
 */
#include "src/win/window/window_frame.h"

#include "src/win/window/window_metrics.h"

namespace lx::win {
namespace {

using lx::core::PlacementRect;
using lx::core::ScreenRect;

// Caption, system menu, thick frame, minimise and maximise boxes.
constexpr LONG_PTR overlapped_bits = 0x00CF0000;

ScreenRect screen_rect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

bool WindowFrame::remembered_rect_usable() const {
    const PlacementRect& rect = memory_.rect();
    return rect.has_size() && lx::core::placement_visible(rect, monitor_rects());
}

PlacementRect WindowFrame::first_rect(lx::core::PixelSize default_outer) const {
    const bool usable = remembered_rect_usable();
    const PlacementRect& remembered = memory_.rect();
    const RECT r{remembered.x, remembered.y, remembered.x + remembered.width, remembered.y + remembered.height};
    const HMONITOR monitor =
        usable ? MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST) : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{sizeof info};
    const ScreenRect work = GetMonitorInfoW(monitor, &info) ? screen_rect(info.rcWork) : ScreenRect{};
    return lx::core::first_window_rect(remembered, usable, default_outer, work);
}

void WindowFrame::show(HWND window, int show_command) {
    switch (memory_.first_show(show_command)) {
        case lx::core::FirstShow::plain:
            ShowWindow(window, SW_SHOW);
            break;
        case lx::core::FirstShow::maximized:
            ShowWindow(window, SW_SHOWMAXIMIZED);
            break;
        case lx::core::FirstShow::as_asked:
            ShowWindow(window, show_command);
            break;
    }
    // A window shown at its created size gets no size message.
    sized(window, IsIconic(window) != 0);
    UpdateWindow(window);
}

void WindowFrame::set_fullscreen(HWND window, bool on) {
    // A second entry must do nothing: it would save the borderless style and the monitor-sized
    // placement over the ones to return to.
    if (window == nullptr || on == memory_.fullscreen()) return;
    if (on) {
        const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
        WINDOWPLACEMENT placement{sizeof placement};
        if (!GetWindowPlacement(window, &placement)) return;
        MONITORINFO info{sizeof info};
        if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) return;
        // Both queries have succeeded by now, so a failure above leaves the window and the saved
        // state untouched. The memory learns of full screen before the window changes, because
        // SetWindowPos can send WM_SIZE before it returns.
        saved_style_ = style;
        saved_placement_ = placement;
        memory_.entered_fullscreen();
        // Bits outside the mask, such as WS_VISIBLE, survive: 0x14CF0000 becomes 0x94000000.
        SetWindowLongPtrW(window, GWL_STYLE, (style & ~overlapped_bits) | WS_POPUP);
        const RECT& m = info.rcMonitor;
        SetWindowPos(window, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
        WINDOWPLACEMENT placement = saved_placement_;
        // Saved from a window not shown yet: it is shown as remembered instead of as it was hidden.
        if (!memory_.left_fullscreen()) placement.showCmd = memory_.maximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        SetWindowLongPtrW(window, GWL_STYLE, saved_style_);
        SetWindowPlacement(window, &placement);
        // Moves nothing; SWP_FRAMECHANGED makes the system recompute the frame for the restored
        // style.
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    }
}

void WindowFrame::closing(HWND window) {
    WINDOWPLACEMENT placement{sizeof placement};
    if (memory_.fullscreen()) {
        placement = saved_placement_;
    } else if (!GetWindowPlacement(window, &placement)) {
        return;
    }
    // The placement's rectangle is in workspace coordinates; the settings keep screen ones.
    MONITORINFO info{sizeof info};
    PlacementRect rect;
    // With a taskbar over the top 40 pixels, workspace y 100 is screen y 140. The order of the &&
    // matters, as the conversion reads the info filled by the first call.
    const bool known =
        GetMonitorInfoW(MonitorFromRect(&placement.rcNormalPosition, MONITOR_DEFAULTTONEAREST), &info) &&
        lx::core::workspace_to_screen(screen_rect(placement.rcNormalPosition), screen_rect(info.rcMonitor),
                                      screen_rect(info.rcWork), rect);
    // A window minimised from the maximised state reports itself as minimised; the flag still
    // tells that it was maximised.
    memory_.closing(known, rect,
                    placement.showCmd == SW_SHOWMAXIMIZED || (placement.flags & WPF_RESTORETOMAXIMIZED) != 0);
}

}  // namespace lx::win
