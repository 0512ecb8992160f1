#include "tests/win/run_program.h"

#include <cstdio>
#include <cwchar>

#include "lx/core/text/utf8.h"
#include "tests/win/temp_files.h"

namespace lx::test {
namespace {

std::wstring quote(const std::wstring& arg) {
    std::wstring out = L"\"";
    for (wchar_t c : arg) {
        if (c == L'"') out += L'\\';
        out += c;
    }
    return out + L"\"";
}

}  // namespace

std::wstring vesk_exe_path() {
    // The build passes a Unix path; Wine maps the root file system to drive Z:.
    std::wstring path = lx::core::from_utf8(VESK_EXE_PATH);
    if (!path.empty() && path[0] == L'/') {
        for (auto& c : path) if (c == L'/') c = L'\\';
        path = L"Z:" + path;
    }
    return path;
}

ProgramRun run_program(const std::wstring& exe, const std::vector<std::wstring>& args, DWORD time_limit_ms,
                       const WhileRunning& while_running, StandardOutput standard_output) {
    ProgramRun run;
    wchar_t temp_dir[MAX_PATH];
    wchar_t out_path[MAX_PATH] = {};
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = nullptr;
    if (standard_output == StandardOutput::file) {
        GetTempPathW(MAX_PATH, temp_dir);
        GetTempFileNameW(temp_dir, L"vsk", 0, out_path);
        out = CreateFileW(out_path, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    } else if (standard_output == StandardOutput::null_device) {
        out = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    }
    if (out == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "run_program: no file for the output (error %lu)\n", GetLastError());
        return run;
    }

    std::wstring command = quote(exe);
    for (const auto& a : args) command += L" " + quote(a);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // Handles of our own, or none at all: without them the child would take this process's.
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = out;
    si.hStdError = out;
    si.hStdInput = nullptr;
    // Away from a file, the child gets no console of ours to fall back on.
    const DWORD flags = standard_output == StandardOutput::file ? 0 : DETACHED_PROCESS;
    PROCESS_INFORMATION pi{};
    // A start the system refuses is said with its error and tried once more: under Wine a start
    // is now and then refused (once in several full runs of the tests), for no reason of the
    // started program's.
    for (int attempt = 0; attempt < 2 && !run.started; ++attempt) {
        if (attempt > 0) Sleep(500);
        run.started =
            CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr, &si, &pi) != 0;
        if (!run.started) std::fprintf(stderr, "run_program: %ls did not start (error %lu)\n", exe.c_str(), GetLastError());
    }
    if (out != nullptr) CloseHandle(out);
    if (run.started) {
        bool calling = static_cast<bool>(while_running);
        const ULONGLONG deadline = GetTickCount64() + time_limit_ms;
        for (;;) {
            if (WaitForSingleObject(pi.hProcess, 20) == WAIT_OBJECT_0) break;
            if (GetTickCount64() >= deadline) {
                run.timed_out = true;
                TerminateProcess(pi.hProcess, 99);
                WaitForSingleObject(pi.hProcess, 5000);
                break;
            }
            if (calling) calling = while_running(pi.dwProcessId);
        }
        GetExitCodeProcess(pi.hProcess, &run.exit_code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    if (standard_output == StandardOutput::file) {
        run.output = file_bytes(out_path);
        DeleteFileW(out_path);
    }
    return run;
}

std::vector<HWND> process_windows(DWORD process_id, const wchar_t* class_name, bool visible_only) {
    struct Search {
        DWORD pid;
        const wchar_t* class_name;
        bool visible_only;
        std::vector<HWND> found;
    } search{process_id, class_name, visible_only, {}};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            wchar_t cls[64] = {};
            GetClassNameW(w, cls, 64);
            if (pid == s->pid && std::wcscmp(cls, s->class_name) == 0 && (!s->visible_only || IsWindowVisible(w)))
                s->found.push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND find_process_window(DWORD process_id, const wchar_t* class_name, bool visible_only) {
    const std::vector<HWND> found = process_windows(process_id, class_name, visible_only);
    return found.empty() ? nullptr : found.front();
}

HWND find_message_box(DWORD process_id) { return find_process_window(process_id, L"#32770", false); }

std::wstring message_box_text(HWND box) {
    // The message is the box's longest static text (its control id differs between systems).
    std::wstring longest;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM p) -> BOOL {
            wchar_t cls[16] = {};
            GetClassNameW(child, cls, 16);
            if (_wcsicmp(cls, L"Static") != 0) return TRUE;
            const int length = GetWindowTextLengthW(child);
            std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
            text.resize(static_cast<std::size_t>(GetWindowTextW(child, text.data(), length + 1)));
            auto* best = reinterpret_cast<std::wstring*>(p);
            if (text.size() > best->size()) *best = text;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&longest));
    return longest;
}

}  // namespace lx::test
