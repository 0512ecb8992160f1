#include "lx/core/install/install_layout.h"

#include "lx/core/files/path_helpers.h"
#include "lx/core/install/registry_plan.h"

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

namespace {

constexpr std::wstring_view kMadeInstallFolder = L"vesk";
constexpr std::wstring_view kMadeBothFolders = L"Programs\\vesk";

}  // namespace

RegistryPlan made_folders_plan(MadeFolders made) {
    RegistryPlan plan;
    if (!made.install_folder && !made.programs_folder) return plan;
    // Programs made means the install folder in it was made too.
    const std::wstring_view data = made.programs_folder ? kMadeBothFolders : kMadeInstallFolder;
    plan.writes.push_back({std::wstring(kUninstallKey), std::wstring(kMadeFoldersValueName), std::wstring(data)});
    plan.undo.push_back({std::wstring(kUninstallKey), L""});
    return plan;
}

MadeFolders made_folders_from(std::wstring_view recorded) {
    if (recorded == kMadeBothFolders) return {true, true};
    if (recorded == kMadeInstallFolder) return {true, false};
    return {};
}

std::vector<std::wstring> made_folder_paths(std::wstring_view install_dir, MadeFolders made) {
    std::vector<std::wstring> folders;
    if (install_dir.empty()) return folders;
    if (made.install_folder) folders.emplace_back(install_dir);
    if (made.programs_folder) folders.push_back(parent_folder(install_dir));
    return folders;
}

std::wstring self_delete_command(std::wstring_view system_dir, std::wstring_view dir,
                                 const std::vector<std::wstring>& folders) {
    if (system_dir.empty() || dir.empty() || !safe_on_command_line(system_dir) || !safe_on_command_line(dir)) {
        return {};
    }
    for (const std::wstring& folder : folders) {
        if (folder.empty() || !safe_on_command_line(folder)) return {};
    }
    const std::wstring exe = quoted(installed_exe_path(dir));
    // The running executable cannot be deleted until its process has exited (it also holds its own
    // file open without delete sharing), so each round retries the delete after a pause of about a
    // second. The first round that finds it gone removes the folders (no /s: each only when empty)
    // and ends the command processor. Everything sits inside the loop's bracketed body, so nothing
    // depends on where a command processor ends a loop body; one round more than the pauses leaves
    // room for the clean-up after a delete in the last one.
    std::wstring cleanup;
    for (const std::wstring& folder : folders) cleanup += L"rmdir " + quoted(folder) + L" & ";
    cleanup += L"exit";
    return quoted(join_path(system_dir, L"cmd.exe")) + L" /d /c for /l %i in (1,1,61) do (if exist " + exe + L" (" +
           quoted(join_path(system_dir, L"ping.exe")) + L" -n 2 127.0.0.1 >nul & del /f /q " + exe + L") else (" +
           cleanup + L"))";
}

std::wstring default_apps_uri() {
    return L"ms-settings:defaultapps?registeredAppUser=" + std::wstring(kAppName);
}

}  // namespace lx::core
