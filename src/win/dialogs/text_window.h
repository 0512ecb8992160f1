#pragma once
// A text too tall for a message box on this screen, shown in a window that fits the monitor's work
// area: the first line (the problem, or the report's title) on top, the rest in a scrollable,
// selectable read-only text, and an OK button. Modal like a message box: it returns when the user
// closes it (OK, Esc, Enter or the close box). Texts that fit still go to a plain message box.

#include <windows.h>

#include <string>

namespace lx::win {

// The class of the window and the ids of its first line and its text, for whoever looks for them
// (the tests).
inline constexpr wchar_t text_window_class[] = L"VeskTextWindow";
inline constexpr int text_window_first_line_id = 100;
inline constexpr int text_window_text_id = 101;

// A message box with `icon` (MB_ICONINFORMATION, MB_ICONWARNING) when the text fits the primary
// monitor's work area in one, else the text window.
void show_text_box(const std::wstring& text, const std::wstring& caption, UINT icon);

// The text window itself, on the primary monitor, whatever the text's size; `icon` serves the
// message box shown instead when the window cannot be made.
void show_text_window(const std::wstring& text, const std::wstring& caption, UINT icon);

}  // namespace lx::win
