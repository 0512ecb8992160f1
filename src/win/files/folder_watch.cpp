#include "src/win/files/folder_watch.h"

#include <utility>

#include "src/win/files/folder_scan.h"

namespace lx::win {

FolderWatch::~FolderWatch() { stop(); }

bool FolderWatch::start(const std::wstring& folder, HWND window, UINT message) {
    stop();
    // The current directory stands for an empty folder, as in the folder scan.
    const std::wstring watched = folder.empty() ? L"." : folder;
    change_ = FindFirstChangeNotificationW(watched.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    if (change_ == INVALID_HANDLE_VALUE) return false;
    stop_event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    folder_ = folder;
    window_ = window;
    message_ = message;
    posted_.store(false);
    names_.reset();
    if (stop_event_ != nullptr) thread_ = CreateThread(nullptr, 0, &FolderWatch::thread_main, this, 0, nullptr);
    if (thread_ == nullptr) {
        stop();
        return false;
    }
    return true;
}

void FolderWatch::stop() {
    if (thread_ != nullptr) {
        SetEvent(stop_event_);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    if (stop_event_ != nullptr) {
        CloseHandle(stop_event_);
        stop_event_ = nullptr;
    }
    if (change_ != INVALID_HANDLE_VALUE) {
        FindCloseChangeNotification(change_);
        change_ = INVALID_HANDLE_VALUE;
    }
}

std::optional<std::vector<std::wstring>> FolderWatch::take_names() {
    posted_.store(false);
    std::lock_guard lock(mutex_);
    return std::exchange(names_, std::nullopt);
}

DWORD WINAPI FolderWatch::thread_main(void* self) {
    static_cast<FolderWatch*>(self)->watch();
    return 0;
}

bool FolderWatch::read_names() noexcept {
    // No exception leaves the thread: a reading that runs out of memory is skipped, the names the
    // window has stay, and the next change reads the folder again.
    try {
        std::vector<std::wstring> names = list_directory(folder_);
        std::lock_guard lock(mutex_);
        names_ = std::move(names);
        return true;
    } catch (...) {
        return false;
    }
}

void FolderWatch::watch() {
    const HANDLE waits[2] = {stop_event_, change_};
    for (;;) {
        const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        if (woke != WAIT_OBJECT_0 + 1) return;  // stopped, or the wait itself failed
        // Armed again before the folder is read: a change made while it is read wakes the watch
        // once more instead of going unseen until the next one.
        const bool armed = FindNextChangeNotification(change_) != 0;
        if (read_names() && !posted_.exchange(true)) PostMessageW(window_, message_, 0, 0);
        // A folder that went away ends the watch; the list keeps what it has.
        if (!armed) return;
    }
}

}  // namespace lx::win
