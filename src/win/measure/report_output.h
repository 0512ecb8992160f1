#pragma once
// Where a report goes: a redirected standard output (a file, a pipe, or a character device that is
// no console), else the console of the parent process, else an information message box.

#include <windows.h>

#include <string>
#include <string_view>

namespace lx::win {

// Writes every byte of `bytes` to `file`, in pieces of at most 64 KiB. An empty text is true.
bool write_all(HANDLE file, std::string_view bytes);

// True when the whole UTF-8 report reached a redirected output or the parent's console.
bool console_write(std::string_view report);

// Shows the report under `caption` in an information message box, or, when it does not fit the
// screen in one, in a window that does (src/win/dialogs/text_window.h).
void report_box(std::string_view report, const std::wstring& caption);

// console_write, and the box when that fails.
void write_report(std::string_view report, const std::wstring& caption);

// A warning of the run (an option not understood) goes where a report goes: to a redirected output
// or the parent's console, where no box waits for a click; else to a warning box, or the window
// when it does not fit in one.
void write_warning(std::string_view warning, const std::wstring& caption);

}  // namespace lx::win
