#pragma once
// The file side of install and uninstall: placing the executable in the install folder, deleting
// the files the program put there, and handing the deletion of a running installed copy to the
// command processor, which waits until the process has exited.

#include <string>

namespace lx::win {

enum class FileRemoval { absent, deleted, failed };

// Deletes `path` when it names an existing file (not a folder).
FileRemoval delete_file_if_present(const std::wstring& path);

// Creates `install_dir` (an existing folder is fine) and copies `current` over `target`. False when
// the folder cannot be made, when `current` is empty (the running path is unknown) or the copy fails.
bool place_executable(const std::wstring& current, const std::wstring& install_dir, const std::wstring& target);

enum class DeferredDelete { started, unsafe_path, failed };

// Starts the command processor that deletes the installed files and the folder once this process has
// exited. A folder whose name the command processor would read as syntax is never put on its command
// line: that gives `unsafe_path` and nothing is started.
DeferredDelete start_deferred_delete(const std::wstring& install_dir);

// Keeps the running executable's own file open without delete sharing until the process ends, so no
// one deletes it while it runs, whatever the file system allows. The system closes it at exit.
void hold_own_file_until_exit(const std::wstring& exe_path);

}  // namespace lx::win
