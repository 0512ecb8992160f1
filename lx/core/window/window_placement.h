#pragma once
// The rules that place the main window: whether a remembered rectangle shows enough on some
// monitor, the default size at a DPI, the client size foreseen before the window exists, which show
// commands start the window minimised, and the conversion of a placement's workspace rectangle to
// screen coordinates. Window arithmetic is 64-bit: a remembered rectangle comes from a file that may
// have been edited by hand.

#include <cstdint>
#include <vector>
#include <string>

#include "lx/core/files/sort_order.h"

#include "lx/core/input/pointer_input.h"
#include "lx/core/view/background.h"
#include "lx/core/view/viewport.h"

namespace lx::core {

// Edges in screen pixels; right and bottom are exclusive.
struct ScreenRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// A remembered window rectangle as the settings file keeps it.
struct PlacementRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool has_size() const { return width > 0 && height > 0; }
    friend bool operator==(const PlacementRect&, const PlacementRect&) = default;
};

// What the window leaves for the next start: where it was, its full-screen and overlay state, and
// whether flips keep the view.
struct ClosingWindow {
    PlacementRect rect;  // the normal (restored) rectangle, screen coordinates
    bool maximized = false;
    bool fullscreen = false;
    bool info = false;
    bool confirm_delete = true;  // the Delete key still asks first
    bool keep_view = false;
    SortOrder sort;  // the folder's order in use
    std::wstring move_target;  // the folder M and Shift+M send pictures to
    Background background = Background::dark;
    bool enlarge_small = false;
    WheelJob wheel_job = WheelJob::flip;
};

inline constexpr std::int32_t default_client_width = 1280;  // at 96 DPI
inline constexpr std::int32_t default_client_height = 800;

// True when the rectangle has a size and, on at least one monitor (full monitor rectangles), overlaps
// by at least min(width, 120) pixels horizontally and min(height, 40) vertically.
bool placement_visible(const PlacementRect& rect, const std::vector<ScreenRect>& monitors);

// `value` × `numerator` / `denominator` rounded to the nearest, halves away from zero; 0 for a zero
// denominator or a result beyond 32 bits (the rules of the system's MulDiv).
std::int32_t mul_div(std::int32_t value, std::int32_t numerator, std::int32_t denominator);

// The default client area, 1280 × 800 at 96 DPI, scaled to `dpi`.
PixelSize default_client_size(std::int32_t dpi);

// The client size a window created at `remembered` would have: its size less the frame thickness
// (outer minus client size), or unknown (0 × 0) when a side would not be positive; the default
// client size when the rectangle is not usable.
PixelSize predicted_client_size(const PlacementRect& remembered, bool usable, PixelSize frame_thickness,
                                PixelSize default_client);

// The rectangle the window is created at. A usable remembered rectangle keeps its place and size
// as far as the work area of its monitor allows; otherwise the default outer size is centred in the
// primary monitor's work area. Either way a side longer than the work area is shortened to it and
// the rectangle is then moved inside, so the caption and the window's edges stay on the screen.
// `work_area` is the work area of the monitor the rectangle is on (of the primary monitor without a
// usable rectangle); an empty work area leaves the rectangle as it is.
PlacementRect first_window_rect(const PlacementRect& remembered, bool usable, PixelSize default_outer,
                                const ScreenRect& work_area);

// SW_SHOWMINIMIZED, SW_MINIMIZE, SW_SHOWMINNOACTIVE and SW_FORCEMINIMIZE all start minimised.
bool starts_minimized(int show_command);

// A placement's normal rectangle is in workspace coordinates (relative to the work area, which
// leaves out the taskbar); moving it by the work area's offset from its monitor's corner gives the
// rectangle in screen coordinates. False when it has no size or leaves the 32-bit range.
bool workspace_to_screen(const ScreenRect& normal, const ScreenRect& monitor, const ScreenRect& work_area,
                         PlacementRect& out);

}  // namespace lx::core
