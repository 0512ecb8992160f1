#pragma once
// Watching the open folder for files that other programs add, remove or rename. A thread of its own
// sleeps in the system's change notification for the folder's file names; a quiet folder therefore
// wakes nobody, neither this thread nor the window. On a change it posts one message to the window
// and posts no other until the window says it has read the folder again (`noted`), so a burst of
// changes (a large copy, a camera writing a series) costs the window one re-read at a time.
//
// Owned by the window and used from its thread only; the watching thread touches nothing but its
// handles and the posted flag.

#include <windows.h>

#include <atomic>
#include <string>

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
    // The window is about to read the folder after a note: a change from now on posts again.
    void noted() { posted_.store(false); }

private:
    static DWORD WINAPI thread_main(void* self);
    void watch();

    HANDLE thread_ = nullptr;
    HANDLE stop_event_ = nullptr;
    HANDLE change_ = INVALID_HANDLE_VALUE;
    HWND window_ = nullptr;
    UINT message_ = 0;
    std::atomic<bool> posted_{false};
};

}  // namespace lx::win
