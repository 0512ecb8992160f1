#pragma once
// Where a per-user installation lives and what removes it: the install folder under the user's
// local application data, the two files the program puts there, the shortcut name, the path
// comparison that tells the installed copy from any other, and the command line of the deferred
// self-delete. Pure text; the Windows side asks the system for the base folders.

#include <string>
#include <string_view>
#include <vector>

#include "lx/core/install/registry_plan.h"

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

// Which of the two folders an install created. Only those are ever removed by an uninstall: a folder
// that was there before (other programs may live in `Programs`) stays even when it is empty.
struct MadeFolders {
    bool install_folder = false;
    bool programs_folder = false;  // the `Programs` folder holding the install folder
};

// The record of the made folders: one value in the program's uninstall entry, so it lasts as long as
// the installation and goes with the entry when the uninstall removes it. A plan of that one value
// (with the entry's undo), checked by the registration's rules; no writes when nothing was made.
RegistryPlan made_folders_plan(MadeFolders made);
// The record read back; any other text (or none) means nothing was made.
MadeFolders made_folders_from(std::wstring_view recorded);
inline constexpr std::wstring_view kMadeFoldersValueName = L"MadeFolders";

// The folders an uninstall may remove, innermost first: the install folder, then `Programs`.
std::vector<std::wstring> made_folder_paths(std::wstring_view install_dir, MadeFolders made);

// The command line that deletes the running installed executable once its process has exited: the
// command processor from `system_dir` (by full path, never the search path) retries deleting the
// executable about once a second for about a minute; once it is gone it removes each of `folders`
// in order (each only when empty) and ends. It deletes no other file: the settings file is deleted
// by the process itself. Empty when a folder is empty or not safe on a command line: such a path
// never reaches the command processor.
std::wstring self_delete_command(std::wstring_view system_dir, std::wstring_view dir,
                                 const std::vector<std::wstring>& folders);

// The Settings page where the user may choose the program as a default app.
std::wstring default_apps_uri();

}  // namespace lx::core
