#pragma once
// Where a long text is shown: whether a message box holding it fits the monitor's work area, and
// otherwise the layout of the window that shows it instead, which always fits: the text's first
// line (the problem, or the report's title) across the top, the rest in a scrollable read-only text
// below it, and an OK button at the bottom right. The window code measures the texts with the
// system's message font and asks; sizes are in physical pixels.

#include <cstdint>
#include <string>
#include <string_view>

#include "lx/core/window/window_placement.h"

namespace lx::core {

// The first line, and the rest without the blank lines that separate them (either may be empty).
struct ProblemFirst {
    std::wstring first_line;
    std::wstring rest;
};
ProblemFirst split_problem_line(std::wstring_view text);

// A message box adds its caption, margins and a row of buttons to the text; `scale` is DPI / 96.
bool message_box_fits(std::int32_t text_height, double scale, const ScreenRect& work_area);

struct TextWindowInputs {
    ScreenRect work_area;
    double scale = 1;             // DPI / 96
    ScreenRect frame;             // the non-client edges: left, top (caption), right and bottom widths
    std::int32_t first_line_height = 0;  // at most the width the layout gives it (measured wrapped)
    std::int32_t rest_width = 0;  // the widest line of the rest, unwrapped
    std::int32_t rest_height = 0;
    std::int32_t scrollbar = 0;   // the width of a vertical (and height of a horizontal) scroll bar
};

// Rectangles in the window's client area, and the window itself in screen coordinates.
struct TextWindowLayout {
    ScreenRect window;
    ScreenRect first_line;
    ScreenRect text;
    ScreenRect button;
};

// The window centred in the work area and never larger than it less a margin; the text area takes
// the room the first line and the button leave, so a text taller than that scrolls.
TextWindowLayout text_window_layout(const TextWindowInputs& in);

// The widest a window may make its first line, for measuring it wrapped.
std::int32_t text_window_first_line_width(const ScreenRect& work_area, double scale, const ScreenRect& frame);

}  // namespace lx::core
