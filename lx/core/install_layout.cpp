#include "lx/core/install_layout.h"

#include "lx/core/path_helpers.h"
#include "lx/core/registry_plan.h"

namespace lx::core {
namespace {

std::wstring quoted(std::wstring_view text) { return L"\"" + std::wstring(text) + L"\""; }

}  // namespace

std::wstring install_folder(std::wstring_view base, std::wstring_view name) {
    if (base.empty()) return {};
    return join_path(join_path(base, L"Programs"), name);
}

std::wstring installed_exe_path(std::wstring_view dir) {
    if (dir.empty()) return {};
    return std::wstring(dir) + L"\\" + std::wstring(kExeFileName);
}

std::vector<std::wstring> installed_files(std::wstring_view dir) {
    if (dir.empty()) return {};
    return {installed_exe_path(dir), std::wstring(dir) + L"\\" + std::wstring(kSettingsFileName)};
}

std::vector<std::wstring> former_installed_files(std::wstring_view dir) {
    if (dir.empty()) return {};
    return {std::wstring(dir) + L"\\tarnel.exe", std::wstring(dir) + L"\\tarnel.ini"};
}

std::wstring normalise_path(std::wstring_view path) {
    std::wstring out(path);
    for (wchar_t& c : out) {
        if (c == L'/') c = L'\\';
        else if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    while (!out.empty() && out.back() == L'\\') out.pop_back();
    return out;
}

bool same_path(std::wstring_view a, std::wstring_view b) {
    const std::wstring na = normalise_path(a);
    return !na.empty() && na == normalise_path(b);
}

bool safe_on_command_line(std::wstring_view path) {
    return path.find_first_of(L"%^&|<>\"!") == std::wstring_view::npos;
}

std::wstring self_delete_command(std::wstring_view system_dir, std::wstring_view dir) {
    if (system_dir.empty() || dir.empty() || !safe_on_command_line(system_dir) || !safe_on_command_line(dir)) {
        return {};
    }
    const std::vector<std::wstring> files = installed_files(dir);
    const std::wstring exe = quoted(files[0]);
    // The running executable cannot be deleted until its process has exited (it also holds its own
    // file open without delete sharing), so each round retries the delete after a pause of about a
    // second. The first round that finds it gone deletes the settings file, removes the folder and
    // the Programs folder holding it (no /s: each only when empty) and ends the command processor.
    // Everything sits inside the loop's bracketed body, so nothing depends on where a command
    // processor ends a loop body; one round more than the pauses leaves room for the clean-up after
    // a delete in the last one.
    std::wstring cleanup;
    for (std::size_t i = 1; i < files.size(); ++i) cleanup += L"del /f /q " + quoted(files[i]) + L" & ";
    cleanup += L"rmdir " + quoted(dir) + L" & rmdir " + quoted(parent_folder(dir)) + L" & exit";
    std::wstring command = quoted(join_path(system_dir, L"cmd.exe")) + L" /d /c for /l %i in (1,1,61) do (if exist " +
                           exe + L" (" + quoted(join_path(system_dir, L"ping.exe")) +
                           L" -n 2 127.0.0.1 >nul & del /f /q " + exe + L") else (" + cleanup + L"))";
    return command;
}

std::wstring default_apps_uri() {
    return L"ms-settings:defaultapps?registeredAppUser=" + std::wstring(kAppName);
}

}  // namespace lx::core
