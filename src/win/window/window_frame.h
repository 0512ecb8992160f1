#pragma once
// The main window's placement on the screen: where it is created, how it is first shown, full
// screen entered and left, and the placement remembered when it closes. The rules of what to
// remember are PlacementMemory's (lx/core/window/placement_memory.h); this side reads and sets the
// window's styles and placements.

#include <windows.h>

#include <optional>
#include <utility>

#include "lx/core/window/placement_memory.h"
#include "lx/core/window/window_placement.h"

namespace lx::win {

class WindowFrame {
public:
    // From the settings, before the window exists.
    void remember(const lx::core::PlacementRect& rect, bool maximized) { memory_.remember(rect, maximized); }
    // The remembered rectangle has a size and shows enough on some monitor.
    bool remembered_rect_usable() const;
    // Where the window is created: the usable remembered rectangle, else `default_outer` centred on
    // the primary monitor; brought inside the work area of its monitor (window_placement.h).
    lx::core::PlacementRect first_rect(lx::core::PixelSize default_outer) const;
    const lx::core::PlacementMemory& memory() const { return memory_; }
    bool fullscreen() const { return memory_.fullscreen(); }

    // The first ShowWindow, then UpdateWindow.
    void show(HWND window, int show_command);
    // The show asked for before the first picture was up, carried out once it is.
    void hold_show(int show_command) { held_show_ = show_command; }
    std::optional<int> take_held_show() { return std::exchange(held_show_, std::nullopt); }
    void set_fullscreen(HWND window, bool on);
    // WM_SIZE.
    void sized(HWND window, bool minimized) { memory_.sized(IsWindowVisible(window) != 0, minimized); }
    // WM_DESTROY: reads the placement to remember.
    void closing(HWND window);

private:
    lx::core::PlacementMemory memory_;
    LONG_PTR saved_style_ = 0;
    WINDOWPLACEMENT saved_placement_{};
    std::optional<int> held_show_;
};

}  // namespace lx::win
