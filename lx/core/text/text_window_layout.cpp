/*
 * Computes the window that shows a long text, and whether a message box would do instead.
 * split_problem_line parts the text, text_window_first_line_width gives the width for measuring
 * its first line wrapped, and text_window_layout turns the measured sizes into rectangles. Both
 * width calculations go through widest_client, so the measuring width and the window's upper limit
 * stay in step. Sizes are written for 96 DPI and scaled one by one.
 */
#include "lx/core/text/text_window_layout.h"

#include <algorithm>

namespace lx::core {
namespace {

// Rounds to the nearest pixel by adding a half and truncating, which is right only for sizes of 0
// or more: 26 at 1.25 is 32.5 and becomes 33.
std::int32_t scaled(double pixels_at_96, double scale) { return static_cast<std::int32_t>(pixels_at_96 * scale + 0.5); }

// Room kept free between the window and the work area's edges, and inside the window.
constexpr double outer_margin = 16;
constexpr double padding = 12;
constexpr double gap = 8;
constexpr double button_width = 88;
constexpr double button_height = 26;
// The narrowest and widest client areas the window chooses by itself.
constexpr double min_client_width = 360;
constexpr double max_client_width = 960;

std::int32_t width_of(const ScreenRect& r) { return r.right - r.left; }
std::int32_t height_of(const ScreenRect& r) { return r.bottom - r.top; }

// `frame` holds four edge widths, not coordinates, so left and right are both subtracted. At scale
// 1 a work area 1920 wide with edges of 8 leaves 1920 - 32 - 16 = 1872, which the maximum cuts to
// 960.
std::int32_t widest_client(const ScreenRect& work_area, double scale, const ScreenRect& frame) {
    const std::int32_t room = width_of(work_area) - 2 * scaled(outer_margin, scale) - frame.left - frame.right;
    return std::max<std::int32_t>(1, std::min(room, scaled(max_client_width, scale)));
}

}  // namespace

ProblemFirst split_problem_line(std::wstring_view text) {
    ProblemFirst parts;
    const std::size_t end = text.find(L'\n');
    // Without a line break `end` is npos, and substr then takes the whole text.
    parts.first_line = std::wstring(text.substr(0, end));
    if (!parts.first_line.empty() && parts.first_line.back() == L'\r') parts.first_line.pop_back();
    if (end == std::wstring_view::npos) return parts;
    // Drops only line breaks, so "A\r\n\r\nB" gives "A" and "B", while spaces that indent the rest
    // are kept.
    std::wstring_view rest = text.substr(end + 1);
    while (!rest.empty() && (rest.front() == L'\n' || rest.front() == L'\r')) rest.remove_prefix(1);
    parts.rest = std::wstring(rest);
    return parts;
}

bool message_box_fits(std::int32_t text_height, double scale, const ScreenRect& work_area) {
    // Caption, the margins above and below the text, the button row and its margins, at 96 DPI.
    constexpr double chrome = 140;
    // A negative height never fits. At scale 1.5 the extra is 210, so a work area 1080 high takes
    // a text of up to 870.
    return text_height >= 0 && text_height + scaled(chrome, scale) <= height_of(work_area);
}

std::int32_t text_window_first_line_width(const ScreenRect& work_area, double scale, const ScreenRect& frame) {
    return std::max<std::int32_t>(1, widest_client(work_area, scale, frame) - 2 * scaled(padding, scale));
}

TextWindowLayout text_window_layout(const TextWindowInputs& in) {
    const double s = in.scale > 0 ? in.scale : 1;
    const std::int32_t pad = scaled(padding, s);
    const std::int32_t between = scaled(gap, s);
    const std::int32_t button_w = scaled(button_width, s);
    const std::int32_t button_h = scaled(button_height, s);
    const std::int32_t margin = scaled(outer_margin, s);
    const std::int32_t frame_w = in.frame.left + in.frame.right;
    const std::int32_t frame_h = in.frame.top + in.frame.bottom;

    // The text area's borders (2 px each side) and scroll bars are part of its size.
    const std::int32_t text_chrome = 4 + in.scrollbar;
    // The chrome is added before the padding, so the widest line fits without a horizontal scroll
    // bar while the window may grow that far.
    const std::int32_t wanted_client_w =
        std::max(scaled(min_client_width, s), std::max(in.rest_width + text_chrome, 0) + 2 * pad);
    const std::int32_t client_w = std::min(wanted_client_w, widest_client(in.work_area, s, in.frame));

    const std::int32_t room_h = height_of(in.work_area) - 2 * margin - frame_h;
    // A first line that wraps into many lines still leaves most of the window to the text.
    const std::int32_t first_h = std::clamp(in.first_line_height, 0, std::max(room_h / 3, 0));
    const std::int32_t fixed_h = pad + first_h + between + between + button_h + pad;
    const std::int32_t wanted_client_h = fixed_h + std::max(in.rest_height, 0) + text_chrome;
    const std::int32_t client_h = std::max<std::int32_t>(1, std::min(wanted_client_h, room_h));

    TextWindowLayout out;
    const std::int32_t window_w = client_w + frame_w;
    const std::int32_t window_h = client_h + frame_h;
    // Should the window be larger than the work area, the offset stays 0 and its top left corner
    // remains inside.
    out.window.left = in.work_area.left + std::max(0, (width_of(in.work_area) - window_w) / 2);
    out.window.top = in.work_area.top + std::max(0, (height_of(in.work_area) - window_h) / 2);
    out.window.right = out.window.left + window_w;
    out.window.bottom = out.window.top + window_h;

    out.first_line = {pad, pad, client_w - pad, pad + first_h};
    out.button = {client_w - pad - button_w, client_h - pad - button_h, client_w - pad, client_h - pad};
    // The bottom is kept from rising above the top, so when the height runs out the text area is
    // empty rather than inverted.
    out.text = {pad, out.first_line.bottom + between, client_w - pad,
                std::max(out.first_line.bottom + between, out.button.top - between)};
    return out;
}

}  // namespace lx::core
