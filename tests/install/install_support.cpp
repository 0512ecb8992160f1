/*
 * Gives the install tests their means to act and to look: it runs programs, plants registry values
 * and folder links, and reads the result back. Two functions take whole snapshots, one of the
 * user's registry export as lines and one of the AppData tree as sorted paths; a test takes one
 * before and one after an action and compares them, with line_differences turning a mismatch into
 * a message. The other readers look at a single value, path or shortcut and report failure through
 * a flag or false, which the caller has to check before using the data.
 */
#include "tests/install/install_support.h"

#include <objbase.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "lx/core/install/install_layout.h"
#include "lx/core/files/path_helpers.h"
#include "lx/core/text/utf8.h"
#include "src/win/install/system_paths.h"
#include "tests/win/temp_files.h"

namespace lx::test {

ProgramRun run_vesk_at(const std::wstring& exe, const std::vector<std::wstring>& args) {
    return run_program(exe, args, 60000);
}

std::vector<std::wstring> export_user_software() {
    const std::wstring file = temp_path(L"vesk_export.reg");
    // A leftover from an earlier run is removed first, so that a stale export is not read as this
    // one.
    DeleteFileW(file.c_str());
    const ProgramRun run =
        run_program(lx::win::system_folder() + L"\\reg.exe", {L"export", L"HKCU\\Software", file, L"/y"}, 60000);
    std::vector<std::wstring> lines;
    // An empty result stands for failure. Callers assert on it, because two failed exports would
    // otherwise compare as equal.
    if (!run.started || run.timed_out || run.exit_code != 0) return lines;
    const HANDLE f = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return lines;
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(f);
    DeleteFileW(file.c_str());
    // The export is UTF-16 with a byte-order mark.
    std::wstring text(bytes.size() / 2, L'\0');
    // A wchar_t is two bytes on Windows, so 10 bytes give 5 characters; the division above drops
    // an odd last byte.
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    if (!text.empty() && text[0] == 0xFEFF) text.erase(0, 1);
    // Wine keeps run-time state of its own under Software\Wine (system parameters noted when a
    // process first starts); that subtree is the platform's, not the program's.
    bool in_wine_key = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        if (!line.empty() && line[0] == L'[') {
            // The key header must end right after Wine or go on with a backslash, so a sibling
            // such as Software\WineX stays in the result. The flag set here holds for the value
            // lines below the header until the next line that starts with a bracket.
            in_wine_key = line.rfind(L"[HKEY_CURRENT_USER\\Software\\Wine]", 0) == 0 ||
                          line.rfind(L"[HKEY_CURRENT_USER\\Software\\Wine\\", 0) == 0;
        }
        if (!in_wine_key) lines.push_back(line);
        // After the last line, end equals text.size(), so start passes the size and the loop ends.
        start = end + 1;
    }
    return lines;
}

std::string line_differences(const std::vector<std::wstring>& before, const std::vector<std::wstring>& after) {
    // Counts are compared, not positions: a line held twice before and once after is still
    // reported, while lines that only changed places give an empty string.
    const std::multiset<std::wstring> a(before.begin(), before.end());
    const std::multiset<std::wstring> b(after.begin(), after.end());
    std::string out;
    for (const std::wstring& line : before) {
        if (b.count(line) < a.count(line)) out += "- " + lx::core::to_utf8(line) + "\n";
    }
    for (const std::wstring& line : after) {
        if (a.count(line) < b.count(line)) out += "+ " + lx::core::to_utf8(line) + "\n";
    }
    return out;
}

RegistryValue read_user_value(const std::wstring& key_path, const std::wstring& name) {
    RegistryValue value;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key_path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return value;
    wchar_t data[2048] = {};
    // The last wchar_t is held back from the call, which leaves 4094 of the 4096 bytes. Longer
    // data makes the query fail, and the value then counts as not found.
    DWORD bytes = sizeof data - sizeof(wchar_t);
    const LSTATUS status = RegQueryValueExW(key, name.empty() ? nullptr : name.c_str(), nullptr, &value.type,
                                            reinterpret_cast<BYTE*>(data), &bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return value;
    value.found = true;
    // The byte count includes a stored terminator: "1" written as REG_SZ comes back as 4 bytes, so
    // two characters are assigned and the trailing NUL is removed. Data stored without a NUL is
    // kept whole.
    value.text.assign(data, bytes / sizeof(wchar_t));
    if (!value.text.empty() && value.text.back() == L'\0') value.text.pop_back();
    return value;
}

bool user_key_exists(const std::wstring& key_path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key_path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

bool set_user_value(const std::wstring& key_path, const std::wstring& name, const std::wstring& data) {
    HKEY key = nullptr;
    // Creates the key together with its missing parents, or opens the existing one, so a test can
    // plant a deep path in one call.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key_path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    // An empty name writes the key's default value. The size is in bytes and counts the
    // terminating NUL: "x" takes (1 + 1) * 2 = 4 bytes.
    const LSTATUS status = RegSetValueExW(key, name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(data.c_str()),
                                          static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

namespace {

// Lists one folder and recurses, appending to out. root ends in a backslash, and relative is
// either empty or ends in one, so the pieces join without a separator: "Local\" and "Programs"
// give "Local\Programs\". A folder that cannot be searched adds nothing below its own entry.
void walk(const std::wstring& root, const std::wstring& relative, std::vector<std::wstring>& out) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((root + relative + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            out.push_back(relative + name + L"\\");
            // A link is listed but not entered: its contents lie elsewhere, and a link back to a
            // parent could recurse over and over.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) walk(root, relative + name + L"\\", out);
        } else {
            out.push_back(relative + name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

std::vector<std::wstring> app_data_tree() {
    std::vector<std::wstring> out;
    walk(lx::win::known_folder(FOLDERID_Profile) + L"\\AppData\\", L"", out);
    // The order in which a search returns names is up to the file system; sorting lets two
    // snapshots be compared with ==.
    std::sort(out.begin(), out.end());
    return out;
}

bool file_exists(const std::wstring& path) {
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool folder_exists(const std::wstring& path) {
    const DWORD a = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so without the first
    // test a missing path would pass as a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::wstring install_dir() {
    return lx::core::install_folder(lx::win::known_folder(FOLDERID_LocalAppData), lx::core::kInstallFolderName);
}

namespace {

// Wine's own export that names a Windows path's place in the host's file system.
std::string unix_path(const std::wstring& path) {
    using ToUnix = char*(CDECL*)(const wchar_t*);
    // Windows' own kernel32 has no such export, so the lookup gives null there and the empty
    // result sends make_folder_link down its junction branch.
    const auto to_unix =
        reinterpret_cast<ToUnix>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (to_unix == nullptr) return {};
    char* name = to_unix(path.c_str());
    if (name == nullptr) return {};
    std::string out = name;
    // The returned string lives on the process heap and is the caller's to free, so it is copied
    // first.
    HeapFree(GetProcessHeap(), 0, name);
    return out;
}

}  // namespace

bool make_folder_link(const std::wstring& link, const std::wstring& target) {
    if (!folder_exists(target)) return false;
    const std::string unix_target = unix_path(target);
    // The link does not exist yet, so its parent folder is translated and the link's name is
    // appended when the command is built.
    const std::string unix_parent = unix_path(lx::core::parent_folder(link));
    if (unix_target.empty() || unix_parent.empty()) {  // not Wine: a real junction
        const ProgramRun run = run_program(lx::win::system_folder() + L"\\cmd.exe",
                                           {L"/c", L"mklink", L"/j", link, target}, 30000);
        return run.exit_code == 0 && folder_link_intact(link);
    }
    // Wine starts a host program given by its path on the host's root drive; its process handle is
    // not signalled when that program ends, so the link itself is waited for.
    std::wstring command = L"ln -s \"" + lx::core::from_utf8(unix_target) + L"\" \"" +
                           lx::core::from_utf8(unix_parent + "/") + lx::core::file_name(link) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write to its command line, hence the writable buffer from data().
    if (!CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Polls for about 100 * 50 ms = 5 s; the check after the loop decides, so a link that appears
    // during the last sleep still counts.
    for (int i = 0; i < 100 && !folder_link_intact(link); ++i) Sleep(50);
    return folder_link_intact(link);
}

bool folder_link_intact(const std::wstring& link) {
    const DWORD a = GetFileAttributesW(link.c_str());
    // A folder link has both 0x10 and 0x400 set, so attributes of 0x410 pass and a plain folder's
    // 0x10 fails.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Needs COM initialised on the calling thread; otherwise the object cannot be created and loaded
// stays false. One object serves through two interfaces: IPersistFile loads the shortcut, then
// IShellLinkW hands out its fields.
ShortcutFacts read_shortcut(const std::wstring& link_path) {
    ShortcutFacts facts;
    Microsoft::WRL::ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link)))) return facts;
    Microsoft::WRL::ComPtr<IPersistFile> file;
    if (FAILED(link.As(&file)) || FAILED(file->Load(link_path.c_str(), STGM_READ))) return facts;
    facts.loaded = true;
    wchar_t text[MAX_PATH] = {};
    if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH))) facts.target = text;
    // The three getters share this buffer. Clearing it keeps a call that succeeds without writing
    // text from repeating the previous field.
    text[0] = 0;
    if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH))) facts.working_folder = text;
    text[0] = 0;
    if (SUCCEEDED(link->GetDescription(text, MAX_PATH))) facts.description = text;
    return facts;
}

}  // namespace lx::test
