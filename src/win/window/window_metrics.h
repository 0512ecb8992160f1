#pragma once
// Measures the window placement rules need from the system: the monitors' full rectangles and the
// default window size at the system DPI.

#include <vector>

#include "lx/core/view/viewport.h"
#include "lx/core/window/window_placement.h"

namespace lx::win {

// Every monitor's full rectangle (not its work area).
std::vector<lx::core::ScreenRect> monitor_rects();

// The default client area at the system DPI, the outer window size around it for the main window's
// style, and the frame thickness (outer minus client in each direction).
struct DefaultWindowSize {
    lx::core::PixelSize client;
    lx::core::PixelSize outer;
    lx::core::PixelSize frame;
};
DefaultWindowSize default_window_size();

}  // namespace lx::win
