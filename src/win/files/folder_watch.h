#pragma once
// Watching the open folder for files that other programs add, remove or rename. A thread of its own
// sleeps in the system's change notification for the folder's file names; a quiet folder therefore
// wakes nobody, neither this thread nor the window. On a change that thread reads the folder itself
// (a large folder takes tens of milliseconds, which the window does not wait for), keeps the names
// and posts one message to the window; it posts no other until the window has taken them
// (`take_names`), so a burst of changes (a large copy, a camera writing a series) reaches the window
// as one up-to-date listing at a time.
//
// Owned by the window and used from its thread only. The watching thread touches its handles, the
// posted flag and, under the mutex, the names it read; nothing is posted while the mutex is held.

#include <windows.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lx::win {

class FolderWatch {
public:
    FolderWatch() = default;
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches `folder` in place of any folder watched before; each change posts `message` (both
    // parameters 0) to `window`. False when the folder cannot be watched or no thread can be had:
    // the list then stays as it was read.
    bool start(const std::wstring& folder, HWND window, UINT message);
    // Ends the watch and waits for its thread; nothing is posted afterwards.
    void stop();
    bool watching() const { return thread_ != nullptr; }
    // The names of the folder's files as last read after a change (as the folder scan lists them);
    // nothing when they were taken already. A change from now on posts again.
    std::optional<std::vector<std::wstring>> take_names();

private:
    static DWORD WINAPI thread_main(void* self);
    void watch();
    // Lists the folder into `names_`; false when that failed.
    bool read_names() noexcept;

    HANDLE thread_ = nullptr;
    HANDLE stop_event_ = nullptr;
    HANDLE change_ = INVALID_HANDLE_VALUE;
    std::wstring folder_;
    HWND window_ = nullptr;
    UINT message_ = 0;
    std::atomic<bool> posted_{false};
    std::mutex mutex_;
    std::optional<std::vector<std::wstring>> names_;  // guarded by mutex_
};

}  // namespace lx::win
