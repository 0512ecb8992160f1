#pragma once
// Where a per-user installation lives and what removes it: the install folder under the user's
// local application data, the two files the program puts there, the shortcut name, the path
// comparison that tells the installed copy from any other, and the command line of the deferred
// self-delete. Pure text; the Windows side asks the system for the base folders.

#include <string>
#include <string_view>
#include <vector>

namespace lx::core {

inline constexpr std::wstring_view kInstallFolderName = L"vesk";
inline constexpr std::wstring_view kSettingsFileName = L"vesk.ini";
inline constexpr std::wstring_view kShortcutFileName = L"뵹 Vesk.lnk";
inline constexpr std::wstring_view kFormerInstallFolderName = L"tarnel";
inline constexpr std::wstring_view kFormerShortcutFileName = L"Tarnel.lnk";

// base\Programs\name (a "\" is added after `base` when it has no separator); empty when `base` is.
std::wstring install_folder(std::wstring_view base, std::wstring_view name);
// dir\vesk.exe; empty when `dir` is.
std::wstring installed_exe_path(std::wstring_view dir);
// dir\vesk.exe and dir\vesk.ini, the only files an uninstall deletes; empty when `dir` is.
std::vector<std::wstring> installed_files(std::wstring_view dir);
// The former name's two files in its folder (tarnel.exe, tarnel.ini); empty when `dir` is.
std::vector<std::wstring> former_installed_files(std::wstring_view dir);

// "/" becomes "\", ASCII A-Z lower case, trailing "\" removed. Nothing else is folded.
std::wstring normalise_path(std::wstring_view path);
// Equal after normalise_path; never true for an empty path.
bool same_path(std::wstring_view a, std::wstring_view b);

// True when no character of `path` is one the command processor treats specially
// (% ^ & | < > " !); only such a path may be placed on a command line.
bool safe_on_command_line(std::wstring_view path);

// The command line that removes the installed files and the folder once the running copy has
// exited: the command processor from `system_dir` (by full path, never the search path) retries
// deleting the executable about once a second for about a minute; once it is gone it deletes the
// settings file and removes the folder, and then the Programs folder holding it, each only when empty. Empty when either folder is empty or not safe on a
// command line: such a path never reaches the command processor.
std::wstring self_delete_command(std::wstring_view system_dir, std::wstring_view dir);

// The Settings page where the user may choose the program as a default app.
std::wstring default_apps_uri();

}  // namespace lx::core
