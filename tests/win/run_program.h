#pragma once
// Runs vesk.exe (or another program) as a child process for whole-program tests: standard output
// redirected to a file, a time bound, and an optional hook that may act on its windows meanwhile.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace lx::test {

struct ProgramRun {
    bool started = false;
    bool timed_out = false;
    DWORD exit_code = 0;
    std::string output;  // the bytes written to standard output
};

// Called about every 20 ms while the program runs, with its process id; returning false stops calling.
using WhileRunning = std::function<bool(DWORD process_id)>;

// Where the program's standard output and error go: a file whose bytes come back in `output`, the
// NUL device, or nowhere (no handles, and no console to attach to, as when started from Explorer).
enum class StandardOutput { file, null_device, none };

ProgramRun run_program(const std::wstring& exe, const std::vector<std::wstring>& args, DWORD time_limit_ms,
                       const WhileRunning& while_running = {}, StandardOutput standard_output = StandardOutput::file);

std::wstring vesk_exe_path();

// The top-level windows of the given process with this class (and visible, if asked).
std::vector<HWND> process_windows(DWORD process_id, const wchar_t* class_name, bool visible_only);
// The first of them, or null.
HWND find_process_window(DWORD process_id, const wchar_t* class_name, bool visible_only);
// The top-level message box ("#32770") of the given process, or null.
HWND find_message_box(DWORD process_id);
// The text of a message box (its static text control).
std::wstring message_box_text(HWND box);

}  // namespace lx::test
