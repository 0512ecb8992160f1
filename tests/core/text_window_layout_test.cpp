/*
 * Checks how a text is split and placed: split_problem_line takes off the first line,
 * message_box_fits decides whether a plain message box has room, and text_window_layout places the
 * first line, the text and the button in a window inside the work area.
 */
#include "lx/core/text/text_window_layout.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

// Shared edges count as inside, so a window may fill the work area exactly.
bool inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

TEST(TextWindowLayout, TheProblemLineComesFirstAndTheBlankLinesAfterItGo) {
    struct Case { const wchar_t* text; const wchar_t* first; const wchar_t* rest; } cases[] = {
        {L"알 수 없는 옵션: --bogus\n\n뵹 Vesk\n  --help\n", L"알 수 없는 옵션: --bogus", L"뵹 Vesk\n  --help\n"},
        {L"시스템 정보\r\n  Windows: 10\n", L"시스템 정보", L"  Windows: 10\n"},
        {L"한 줄뿐", L"한 줄뿐", L""},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        // \r\n counts as one break, the indent of the following line is kept, and a text without a
        // break leaves the rest empty.
        const ProblemFirst p = split_problem_line(c.text);
        EXPECT_EQ(p.first_line, c.first);
        EXPECT_EQ(p.rest, c.rest);
    }
}

TEST(TextWindowLayout, AMessageBoxFitsOnlyWhenTheTextAndItsChromeDo) {
    const ScreenRect screen_800{0, 0, 1280, 770};  // a 1280 × 800 screen less its task bar
    EXPECT_TRUE(message_box_fits(300, 1, screen_800));
    // 630 px of text and 140 px of chrome make exactly 770, the height of the work area; one pixel
    // more no longer fits.
    EXPECT_TRUE(message_box_fits(630, 1, screen_800));
    EXPECT_FALSE(message_box_fits(631, 1, screen_800));
    EXPECT_FALSE(message_box_fits(1375, 1, {0, 0, 1920, 1040}));
    EXPECT_FALSE(message_box_fits(500, 2, screen_800));  // 140 px of chrome at 96 DPI is 280 at 192
}

TEST(TextWindowLayout, ATallTextScrollsInAWindowInsideTheWorkArea) {
    const ScreenRect frame{8, 31, 8, 8};
    struct Case { const char* what; ScreenRect work; double scale; std::int32_t rest_w, rest_h; bool scrolls; } cases[] = {
        {"usage text on 1280 × 800", {0, 0, 1280, 770}, 1, 700, 1375, true},
        {"usage text at 150 %", {0, 0, 1920, 1040}, 1.5, 1050, 2060, true},
        {"a work area that does not start at 0", {1280, 40, 2304, 808}, 1, 600, 900, true},
        {"a short text keeps its own size", {0, 0, 1280, 770}, 1, 400, 120, false},
        {"a text wider than the screen", {0, 0, 800, 570}, 1, 3000, 200, false},
    };
    for (const Case& c : cases) {
        const TextWindowLayout l = text_window_layout({c.work, c.scale, frame, 20, c.rest_w, c.rest_h, 17});
        EXPECT_TRUE(inside(l.window, c.work)) << c.what;
        // The frame takes 8 + 8 px of the width and 31 + 8 px of the height. The parts are laid
        // out from the client area's own corner, not in screen coordinates.
        const ScreenRect client{0, 0, l.window.right - l.window.left - 16, l.window.bottom - l.window.top - 39};
        EXPECT_TRUE(inside(l.first_line, client)) << c.what;
        EXPECT_TRUE(inside(l.text, client)) << c.what;
        EXPECT_TRUE(inside(l.button, client)) << c.what;
        EXPECT_EQ(l.first_line.bottom - l.first_line.top, 20) << c.what;
        EXPECT_LT(l.first_line.bottom, l.text.top) << c.what;   // the problem line first
        EXPECT_LE(l.text.bottom, l.button.top) << c.what;       // the button below the text
        // A text box lower than its text plus 21 px counts as scrolling: the short text of 120
        // needs at least 141.
        EXPECT_EQ(l.text.bottom - l.text.top < c.rest_h + 21, c.scrolls) << c.what;
    }
}

TEST(TextWindowLayout, AFirstLineThatWrapsFarLeavesMostOfTheWindowToTheText) {
    const TextWindowLayout l = text_window_layout({{0, 0, 1280, 770}, 1, {8, 31, 8, 8}, 2000, 600, 900, 17});
    // The 2000 px first line is held to a third of the height left: 770 - 32 - 39 = 699, so 233 at
    // most.
    EXPECT_LE(l.first_line.bottom - l.first_line.top, (770 - 32 - 39) / 3);
    EXPECT_GT(l.text.bottom - l.text.top, 300);
    EXPECT_GT(text_window_first_line_width({0, 0, 1280, 770}, 1, {8, 31, 8, 8}), 600);
}

}  // namespace
}  // namespace lx::core
