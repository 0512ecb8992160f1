#include "src/win/install_files.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "lx/core/install_layout.h"
#include "src/win/system_paths.h"

namespace lx::win {

FileRemoval delete_file_if_present(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileRemoval::absent;
    }
    return DeleteFileW(path.c_str()) ? FileRemoval::deleted : FileRemoval::failed;
}

bool place_executable(const std::wstring& current, const std::wstring& install_dir, const std::wstring& target) {
    const int made = SHCreateDirectoryExW(nullptr, install_dir.c_str(), nullptr);
    if (made != ERROR_SUCCESS && made != ERROR_FILE_EXISTS && made != ERROR_ALREADY_EXISTS) return false;
    if (current.empty()) return false;  // the running path did not fit its buffer: nothing to copy
    return CopyFileW(current.c_str(), target.c_str(), FALSE) != 0;
}

DeferredDelete start_deferred_delete(const std::wstring& install_dir) {
    if (!lx::core::safe_on_command_line(install_dir)) return DeferredDelete::unsafe_path;
    const std::wstring system_dir = system_folder();
    const std::wstring command = lx::core::self_delete_command(system_dir, install_dir);
    if (command.empty()) return DeferredDelete::failed;
    // The command processor is named by its full path and runs in the system folder, so neither the
    // search path nor the current folder decides which program runs.
    const std::wstring cmd = system_dir + L"\\cmd.exe";
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(cmd.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW | DETACHED_PROCESS, nullptr,
                        system_dir.c_str(), &startup, &process)) {
        return DeferredDelete::failed;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return DeferredDelete::started;
}

void hold_own_file_until_exit(const std::wstring& exe_path) {
    // Deliberately never closed: the handle lives exactly as long as the process.
    CreateFileW(exe_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace lx::win
