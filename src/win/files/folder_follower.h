#pragma once
// Following the open folder from the system's change records, on a thread of its own. The thread
// holds the folder's directory handle and sleeps in one overlapped ReadDirectoryChangesW (names,
// sizes, write times; not subfolders) together with its stop, "list now" and control events, so a
// quiet folder wakes nobody. Records are merged a burst at a time (change_burst.h) and posted when
// the folder has been quiet a moment, or a little while after the first record at the latest;
// written files are read again until their stamp settles (change_settle.h). Whole listings (asked
// for, after the records overflowed, after the folder came back) are read, filtered and sorted on
// this thread too. The window only takes the news: its work is in proportion to what changed.
//
// A folder that goes away (removed, its drive gone, access taken) brings news marked unreadable;
// the thread then looks for it again every so often, only while it is gone, and a listing follows
// its return. On a removable drive the handle must never stop an eject: it is registered for the
// window's device notifications, and a query to remove that drive (`device_change`) closes it at
// once; a refused removal follows the folder again.
//
// Owned by the window and called from its thread only. The window is posted `message` (both
// parameters 0) at most once per take; nothing is posted while the news' mutex is held.

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "lx/core/files/folder_news.h"

namespace lx::win {

class FolderFollower {
public:
    FolderFollower();
    ~FolderFollower();
    FolderFollower(const FolderFollower&) = delete;
    FolderFollower& operator=(const FolderFollower&) = delete;

    // Follows `folder` in place of any folder followed before. The watch is armed before this
    // returns, so nothing written from now on is missed; no listing is read yet. False when the
    // folder cannot be watched or no thread can be had.
    bool start(const std::wstring& folder, HWND window, UINT message);
    // The thread lists the folder and posts news carrying the listing.
    void request_listing();
    // Everything since the last take. A change from now on posts again.
    lx::core::FolderNews take_news();
    // Ends the following and waits for the thread; nothing is posted afterwards.
    void stop();
    bool following() const { return thread_ != nullptr; }

    // A WM_DEVICECHANGE of the window. True when it concerned the followed folder's handle (a query
    // to remove its drive is then granted: the handle is closed before this returns).
    bool device_change(WPARAM event, LPARAM data);
    // The directory handle held now; none while the folder is gone or its drive is being removed.
    HANDLE watched_handle() const { return watched_.load(); }

private:
    enum class Control { none, release, resume, removed };

    static DWORD WINAPI thread_main(void* self);
    void run() noexcept;
    void follow();
    // The thread's own steps.
    bool open_and_arm();
    void watch_for_removal();
    bool arm();
    void close_directory(bool unregister);
    void take_records(std::uint64_t now);
    void post_burst(std::uint64_t now);
    void check_settling(std::uint64_t now);
    void list_folder();
    void lose_folder(std::uint64_t now);
    void on_control(std::uint64_t now);
    DWORD wait_time(std::uint64_t now) const;
    // The news, under the mutex, and the one post per take.
    void add_changes(std::vector<lx::core::FolderChange> changes);
    void post();

    HANDLE thread_ = nullptr;
    HANDLE stop_event_ = nullptr;
    HANDLE list_event_ = nullptr;
    HANDLE control_event_ = nullptr;
    HANDLE done_event_ = nullptr;  // the thread armed its first watch, or obeyed a control
    HANDLE io_event_ = nullptr;
    std::wstring folder_;
    HWND window_ = nullptr;
    UINT message_ = 0;

    struct ThreadState;
    std::unique_ptr<ThreadState> state_;  // the thread's own; made by start, freed by stop

    std::atomic<HANDLE> watched_{nullptr};
    // What a device notification names: the handle registered (kept after a removal query closed
    // it, for the answer that follows) and the registration.
    std::atomic<HANDLE> device_handle_{nullptr};
    std::atomic<HDEVNOTIFY> device_notify_{nullptr};
    std::atomic<bool> armed_{false};
    std::atomic<bool> posted_{false};
    std::mutex mutex_;
    lx::core::FolderNews news_;  // guarded by mutex_
    Control control_ = Control::none;  // guarded by mutex_
};

}  // namespace lx::win
