#include "src/win/measure/report_output.h"

#include <algorithm>

#include "lx/core/text/utf8.h"
#include "src/win/dialogs/text_window.h"

namespace lx::win {

bool write_all(HANDLE file, std::string_view bytes) {
    constexpr std::size_t piece = 65536;
    while (!bytes.empty()) {
        const DWORD want = static_cast<DWORD>(std::min(bytes.size(), piece));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), want, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(std::min<std::size_t>(written, bytes.size()));
    }
    return true;
}

bool console_write(std::string_view report) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE) {
        const DWORD type = GetFileType(out);
        DWORD console_mode = 0;
        // Redirected to a file, a pipe, or a character device that is no console (NUL, a serial
        // line, /dev/null under Wine): the bytes go out exactly as built; no console, no code page
        // change, and no box that would hold up an unattended run.
        if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE ||
            (type == FILE_TYPE_CHAR && !GetConsoleMode(out, &console_mode))) {
            return write_all(out, report);
        }
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;

    // The console's code page belongs to the console: switch it to UTF-8 for our bytes only.
    const UINT previous_cp = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    bool written = false;
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) {
        written = write_all(console, report);
        CloseHandle(console);
    }
    if (previous_cp != 0) SetConsoleOutputCP(previous_cp);
    FreeConsole();
    return written;
}

void report_box(std::string_view report, const std::wstring& caption) {
    show_text_box(lx::core::from_utf8(report), caption, MB_ICONINFORMATION);
}

void write_report(std::string_view report, const std::wstring& caption) {
    if (!console_write(report)) report_box(report, caption);
}

void write_warning(std::string_view warning, const std::wstring& caption) {
    if (!console_write(warning)) show_text_box(lx::core::from_utf8(warning), caption, MB_ICONWARNING);
}

}  // namespace lx::win
