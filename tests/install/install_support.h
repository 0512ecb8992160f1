#pragma once
// What the install tests read back from a Wine prefix of their own: vesk.exe's redirected reports,
// a `reg export` of the user's software keys, registry values with their types, the folder tree of
// the user's application data, and shortcuts through the shell link object.

#include <windows.h>

#include <string>
#include <vector>

#include "tests/win/run_program.h"

namespace lx::test {

// vesk.exe (or a copy of it) with these arguments, its report redirected; bounded to 60 s.
ProgramRun run_vesk_at(const std::wstring& exe, const std::vector<std::wstring>& args);

// The lines of `reg export HKCU\Software` without Wine's own Software\Wine subtree, or empty when
// the export failed.
std::vector<std::wstring> export_user_software();
// The lines only one side holds, each marked "- " (before) or "+ " (after), for a failure message.
std::string line_differences(const std::vector<std::wstring>& before, const std::vector<std::wstring>& after);

struct RegistryValue {
    bool found = false;
    DWORD type = REG_NONE;
    std::wstring text;  // the string data without its terminating NUL
};
RegistryValue read_user_value(const std::wstring& key, const std::wstring& name);
bool user_key_exists(const std::wstring& key);
bool set_user_value(const std::wstring& key, const std::wstring& name, const std::wstring& data);

// Every folder and file under the user's AppData, as sorted relative paths (folders end in "\").
std::vector<std::wstring> app_data_tree();

bool file_exists(const std::wstring& path);
bool folder_exists(const std::wstring& path);
std::wstring install_dir();  // %LOCALAPPDATA%\Programs\vesk

// A link at `link` to the existing folder `target`: a junction on Windows; under Wine, which makes
// no junction, a symbolic link in the prefix, which Wine shows as a reparse point the same way.
bool make_folder_link(const std::wstring& link, const std::wstring& target);
// The link is there, is a reparse point, and still leads to a folder.
bool folder_link_intact(const std::wstring& link);

struct ShortcutFacts {
    bool loaded = false;
    std::wstring target;
    std::wstring working_folder;
    std::wstring description;
};
ShortcutFacts read_shortcut(const std::wstring& link_path);

}  // namespace lx::test
