#pragma once
// The file side of install and uninstall: placing the executable in the install folder, deleting
// the files the program put there, removing only the folders the install made, and handing the
// deletion of a running installed copy to the command processor, which waits until the process has
// exited.

#include <windows.h>

#include <string>
#include <vector>

#include "lx/core/install/install_layout.h"

namespace lx::win {

enum class FileRemoval { absent, deleted, failed };

// Deletes `path` when it names an existing file (not a folder).
FileRemoval delete_file_if_present(const std::wstring& path);

// Creates `install_dir` (an existing folder is fine) and copies `current` over `target`. False when
// the folder cannot be made, when `current` is empty (the running path is unknown) or the copy fails.
// `made` tells which of the install folder and the `Programs` folder holding it this call created.
bool place_executable(const std::wstring& current, const std::wstring& install_dir, const std::wstring& target,
                      lx::core::MadeFolders& made);

// A folder that is a folder of its own: not a junction, a symbolic link or any other reparse point,
// whose removal would cut a link that may lead to other programs' files.
bool is_plain_folder(const std::wstring& path);

// Of the folders the install made, those that are plain folders now: the only ones an uninstall may
// remove (each still only when empty).
std::vector<std::wstring> removable_folders(const std::vector<std::wstring>& made);

enum class DeferredDelete { prepared, unsafe_path, failed };

// The command processor that deletes the running installed executable and then removes `folders`
// once this process has exited. It is created suspended, so that its wait for the exit starts only
// when `start` lets it run, right before the process ends: however long the report box stays open,
// the wait is not used up before the process can go. A helper never started is ended unstarted, and
// a job that ends it when its last handle closes ends it too if this process is killed before.
class DeferredDeletion {
public:
    DeferredDeletion() = default;
    DeferredDeletion(const DeferredDeletion&) = delete;
    DeferredDeletion& operator=(const DeferredDeletion&) = delete;
    ~DeferredDeletion();

    // A folder whose name the command processor would read as syntax is never put on its command
    // line: that gives `unsafe_path` and nothing is created.
    DeferredDelete prepare(const std::wstring& install_dir, const std::vector<std::wstring>& folders);
    // Lets the prepared helper run; nothing when none was prepared.
    void start();

private:
    PROCESS_INFORMATION helper_{};
    HANDLE job_ = nullptr;  // the helper's job while it waits unstarted; may stay null
};

// Keeps the running executable's own file open without delete sharing until the process ends, so no
// one deletes it while it runs, whatever the file system allows. The system closes it at exit.
void hold_own_file_until_exit(const std::wstring& exe_path);

}  // namespace lx::win
