#include "src/win/install/install_files.h"

#include <shlobj.h>

#include "lx/core/files/path_helpers.h"
#include "src/win/install/system_paths.h"

namespace lx::win {
namespace {

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool set_kill_on_close(HANDLE job, bool kill) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = kill ? JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE : 0;
    return SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) != 0;
}

}  // namespace

FileRemoval delete_file_if_present(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileRemoval::absent;
    }
    return DeleteFileW(path.c_str()) ? FileRemoval::deleted : FileRemoval::failed;
}

bool place_executable(const std::wstring& current, const std::wstring& install_dir, const std::wstring& target,
                      lx::core::MadeFolders& made) {
    const std::wstring programs = lx::core::parent_folder(install_dir);
    const bool had_programs = exists(programs);
    const bool had_install_dir = exists(install_dir);
    const int result = SHCreateDirectoryExW(nullptr, install_dir.c_str(), nullptr);
    if (result != ERROR_SUCCESS && result != ERROR_FILE_EXISTS && result != ERROR_ALREADY_EXISTS) return false;
    made.install_folder = !had_install_dir && exists(install_dir);
    made.programs_folder = !had_programs && exists(programs);
    if (current.empty()) return false;  // the running path did not fit its buffer: nothing to copy
    return CopyFileW(current.c_str(), target.c_str(), FALSE) != 0;
}

bool is_plain_folder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

std::vector<std::wstring> removable_folders(const std::vector<std::wstring>& made) {
    std::vector<std::wstring> folders;
    for (const std::wstring& folder : made) {
        if (is_plain_folder(folder)) folders.push_back(folder);
    }
    return folders;
}

DeferredDeletion::~DeferredDeletion() {
    if (helper_.hProcess != nullptr) {
        TerminateProcess(helper_.hProcess, 1);  // prepared but never let run
        CloseHandle(helper_.hThread);
        CloseHandle(helper_.hProcess);
    }
    if (job_ != nullptr) CloseHandle(job_);
}

DeferredDelete DeferredDeletion::prepare(const std::wstring& install_dir, const std::vector<std::wstring>& folders) {
    if (helper_.hProcess != nullptr) return DeferredDelete::failed;
    const std::wstring system_dir = system_folder();
    const std::wstring command = lx::core::self_delete_command(system_dir, install_dir, folders);
    if (command.empty()) {
        return lx::core::safe_on_command_line(install_dir) ? DeferredDelete::failed : DeferredDelete::unsafe_path;
    }
    // The command processor is named by its full path and runs in the system folder, so neither the
    // search path nor the current folder decides which program runs.
    const std::wstring cmd = lx::core::join_path(system_dir, L"cmd.exe");
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(cmd.c_str(), line.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW | DETACHED_PROCESS | CREATE_SUSPENDED, nullptr, system_dir.c_str(), &startup,
                        &process)) {
        return DeferredDelete::failed;
    }
    helper_ = process;
    // Without the job (a process in a job that allows no other may fail here) the helper still
    // works; it is only not ended if this process is killed before letting it run.
    job_ = CreateJobObjectW(nullptr, nullptr);
    if (job_ != nullptr && (!set_kill_on_close(job_, true) || !AssignProcessToJobObject(job_, helper_.hProcess))) {
        CloseHandle(job_);
        job_ = nullptr;
    }
    return DeferredDelete::prepared;
}

void DeferredDeletion::start() {
    if (helper_.hProcess == nullptr) return;
    if (job_ != nullptr) {
        set_kill_on_close(job_, false);  // it must outlive this process now
        CloseHandle(job_);
        job_ = nullptr;
    }
    ResumeThread(helper_.hThread);
    CloseHandle(helper_.hThread);
    CloseHandle(helper_.hProcess);
    helper_ = {};
}

void hold_own_file_until_exit(const std::wstring& exe_path) {
    // Deliberately never closed: the handle lives exactly as long as the process.
    CreateFileW(exe_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace lx::win
