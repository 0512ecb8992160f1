#include "src/win/files/folder_follower.h"

#include <dbt.h>

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "lx/core/files/change_burst.h"
#include "lx/core/files/change_records.h"
#include "lx/core/files/change_settle.h"
#include "lx/core/files/listed_order.h"
#include "src/win/files/folder_scan.h"

namespace lx::win {
namespace {

using lx::core::FolderChange;
using lx::core::FolderChangeKind;

constexpr DWORD watched_changes =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;
// 64 KiB: the most a watch over the network can take.
constexpr DWORD record_buffer_bytes = 64 * 1024;
// A burst is posted once the folder has been quiet this long, and never later than the second
// bound after its first record, so a long copy still shows its count going up.
constexpr std::uint64_t burst_quiet_ms = 60;
constexpr std::uint64_t burst_longest_ms = 300;
// A burst following more files than this is not merged: the folder is read again instead.
constexpr std::size_t burst_most_files = 4096;
// How often a folder that went away is looked for, and a listing that ran out of memory retried.
constexpr std::uint64_t return_poll_ms = 1500;
// How long the window waits for the thread to let go of the handle when the drive is to go.
constexpr DWORD release_wait_ms = 2000;
constexpr DWORD start_wait_ms = 10000;

std::uint64_t now_ms() { return GetTickCount64(); }

}  // namespace

struct FolderFollower::ThreadState {
    HANDLE directory = INVALID_HANDLE_VALUE;
    HDEVNOTIFY notify = nullptr;
    OVERLAPPED overlapped{};
    bool reading = false;
    std::vector<DWORD> buffer = std::vector<DWORD>(record_buffer_bytes / sizeof(DWORD));

    enum class Mode { following, gone, held } mode = Mode::following;
    lx::core::ChangeBurst burst;
    bool burst_pending = false;
    std::uint64_t burst_first = 0;
    std::uint64_t burst_last = 0;
    lx::core::ChangeSettle settle;
    bool listing_wanted = false;
    std::optional<std::uint64_t> retry_at;  // a listing or a look for the folder, later
};

FolderFollower::FolderFollower() = default;
FolderFollower::~FolderFollower() { stop(); }

bool FolderFollower::start(const std::wstring& folder, HWND window, UINT message) {
    stop();
    folder_ = folder.empty() ? std::wstring(L".") : folder;
    window_ = window;
    message_ = message;
    posted_.store(false);
    {
        std::lock_guard lock(mutex_);
        news_ = {};
        control_ = Control::none;
    }
    try {
        state_ = std::make_unique<ThreadState>();
    } catch (const std::bad_alloc&) {
        return false;
    }
    stop_event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    list_event_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    control_event_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    done_event_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    io_event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (stop_event_ && list_event_ && control_event_ && done_event_ && io_event_) {
        thread_ = CreateThread(nullptr, 0, &FolderFollower::thread_main, this, 0, nullptr);
    }
    // The thread arms the watch (an overlapped read belongs to the thread that issued it) and says
    // whether it could.
    if (thread_ == nullptr || WaitForSingleObject(done_event_, start_wait_ms) != WAIT_OBJECT_0 || !armed_.load()) {
        stop();
        return false;
    }
    return true;
}

void FolderFollower::request_listing() {
    if (thread_ != nullptr) SetEvent(list_event_);
}

lx::core::FolderNews FolderFollower::take_news() {
    posted_.store(false);
    std::lock_guard lock(mutex_);
    return std::exchange(news_, {});
}

void FolderFollower::stop() {
    if (thread_ != nullptr) {
        SetEvent(stop_event_);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    for (HANDLE* event : {&stop_event_, &list_event_, &control_event_, &done_event_, &io_event_}) {
        if (*event != nullptr) CloseHandle(*event);
        *event = nullptr;
    }
    state_.reset();
    armed_.store(false);
    watched_.store(nullptr);
    device_handle_.store(nullptr);
    device_notify_.store(nullptr);
}

bool FolderFollower::device_change(WPARAM event, LPARAM data) {
    if (thread_ == nullptr || data == 0) return false;
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    if (header->dbch_devicetype != DBT_DEVTYP_HANDLE || header->dbch_size < offsetof(DEV_BROADCAST_HANDLE, dbch_eventguid)) {
        return false;
    }
    const auto* about = reinterpret_cast<const DEV_BROADCAST_HANDLE*>(data);
    const HDEVNOTIFY notify = device_notify_.load();
    const HANDLE handle = device_handle_.load();
    const bool ours = (notify != nullptr && about->dbch_hdevnotify == notify) ||
                      (handle != nullptr && about->dbch_handle == handle);
    if (!ours) return false;
    Control control = Control::none;
    switch (event) {
        case DBT_DEVICEQUERYREMOVE: control = Control::release; break;
        case DBT_DEVICEQUERYREMOVEFAILED: control = Control::resume; break;
        case DBT_DEVICEREMOVEPENDING:
        case DBT_DEVICEREMOVECOMPLETE: control = Control::removed; break;
        default: return true;
    }
    {
        std::lock_guard lock(mutex_);
        control_ = control;
    }
    ResetEvent(done_event_);
    SetEvent(control_event_);
    // The removal may go ahead only once the handle is closed.
    if (control == Control::release) WaitForSingleObject(done_event_, release_wait_ms);
    return true;
}

DWORD WINAPI FolderFollower::thread_main(void* self) {
    static_cast<FolderFollower*>(self)->run();
    return 0;
}

void FolderFollower::run() noexcept {
    ThreadState& s = *state_;
    armed_.store(open_and_arm());
    SetEvent(done_event_);
    // Registered once `start` has its answer: the window's thread is not blocked meanwhile, should
    // the registration need it.
    if (armed_.load()) watch_for_removal();
    if (armed_.load()) {
        // No exception leaves the thread. Out of memory in a step, the records so far are dropped
        // and the folder is read again a little later.
        for (;;) {
            try {
                follow();
                break;
            } catch (...) {
                s.burst = {};
                s.burst_pending = false;
                s.settle.clear();
                s.listing_wanted = true;
                s.retry_at = now_ms() + return_poll_ms;
            }
        }
    }
    close_directory(true);
}

void FolderFollower::follow() {
    ThreadState& s = *state_;
    for (;;) {
        const HANDLE waits[4] = {stop_event_, control_event_, list_event_, io_event_};
        const DWORD count = s.reading ? 4 : 3;
        const DWORD woke = WaitForMultipleObjects(count, waits, FALSE, wait_time(now_ms()));
        if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED) return;
        const std::uint64_t now = now_ms();
        if (woke == WAIT_OBJECT_0 + 1) on_control(now);
        if (woke == WAIT_OBJECT_0 + 2) {
            if (s.mode == ThreadState::Mode::following) {
                s.listing_wanted = true;
            } else if (s.mode == ThreadState::Mode::gone) {
                // Asked for a listing while there is none to read: say so again.
                {
                    std::lock_guard lock(mutex_);
                    news_ = {};
                    news_.unreadable = true;
                }
                post();
            }
        }
        if (woke == WAIT_OBJECT_0 + 3) take_records(now);

        if (s.mode == ThreadState::Mode::gone && s.retry_at && now >= *s.retry_at) {
            // Looked for only while it is gone; back, it is followed again and read whole.
            s.retry_at.reset();
            if (open_and_arm()) {
                watch_for_removal();
                s.mode = ThreadState::Mode::following;
                s.listing_wanted = true;
            } else {
                s.retry_at = now + return_poll_ms;
            }
        }
        if (s.mode != ThreadState::Mode::following) continue;
        if (s.listing_wanted && (!s.retry_at || now >= *s.retry_at)) {
            s.retry_at.reset();
            list_folder();
            continue;
        }
        if (s.burst_pending &&
            (now >= s.burst_last + burst_quiet_ms || now >= s.burst_first + burst_longest_ms)) {
            post_burst(now);
        }
        if (s.mode == ThreadState::Mode::following) check_settling(now);
    }
}

DWORD FolderFollower::wait_time(std::uint64_t now) const {
    const ThreadState& s = *state_;
    std::optional<std::uint64_t> at = s.retry_at;
    const auto sooner = [&](std::uint64_t t) { at = at ? std::min(*at, t) : t; };
    if (s.mode == ThreadState::Mode::following) {
        if (s.burst_pending) sooner(std::min(s.burst_last + burst_quiet_ms, s.burst_first + burst_longest_ms));
        if (const std::optional<std::uint64_t> due = s.settle.next_due()) sooner(*due);
    }
    if (!at) return INFINITE;  // nothing pending: sleep until a record, a request or the stop
    return *at <= now ? 0 : static_cast<DWORD>(std::min<std::uint64_t>(*at - now, 60000));
}

bool FolderFollower::open_and_arm() {
    ThreadState& s = *state_;
    s.directory = CreateFileW(folder_.c_str(), FILE_LIST_DIRECTORY,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    if (s.directory == INVALID_HANDLE_VALUE) return false;
    watched_.store(s.directory);
    device_handle_.store(s.directory);
    if (!arm()) {
        close_directory(true);
        return false;
    }
    return true;
}

void FolderFollower::watch_for_removal() {
    ThreadState& s = *state_;
    if (s.notify != nullptr || window_ == nullptr) return;
    // A drive that is to be removed asks the window first; the handle is closed then. Without the
    // registration (a drive that sends none) the folder is still followed.
    DEV_BROADCAST_HANDLE filter{};
    filter.dbch_size = sizeof(filter);
    filter.dbch_devicetype = DBT_DEVTYP_HANDLE;
    filter.dbch_handle = s.directory;
    s.notify = RegisterDeviceNotificationW(window_, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    device_notify_.store(s.notify);
}

bool FolderFollower::arm() {
    ThreadState& s = *state_;
    ResetEvent(io_event_);
    s.overlapped = OVERLAPPED{};
    s.overlapped.hEvent = io_event_;
    s.reading = ReadDirectoryChangesW(s.directory, s.buffer.data(), record_buffer_bytes, FALSE, watched_changes,
                                      nullptr, &s.overlapped, nullptr) != 0;
    return s.reading;
}

void FolderFollower::close_directory(bool unregister) {
    ThreadState& s = *state_;
    if (s.directory != INVALID_HANDLE_VALUE) {
        if (s.reading) {
            // The read is cancelled and waited out: its buffer must not be written afterwards.
            CancelIoEx(s.directory, &s.overlapped);
            DWORD bytes = 0;
            GetOverlappedResult(s.directory, &s.overlapped, &bytes, TRUE);
            s.reading = false;
        }
        CloseHandle(s.directory);
        s.directory = INVALID_HANDLE_VALUE;
    }
    watched_.store(nullptr);
    if (unregister && s.notify != nullptr) {
        UnregisterDeviceNotification(s.notify);
        s.notify = nullptr;
    }
    if (unregister) {
        device_notify_.store(nullptr);
        device_handle_.store(nullptr);
    }
}

void FolderFollower::take_records(std::uint64_t now) {
    ThreadState& s = *state_;
    if (!s.reading) return;
    DWORD bytes = 0;
    const bool done = GetOverlappedResult(s.directory, &s.overlapped, &bytes, FALSE) != 0;
    const DWORD error = done ? ERROR_SUCCESS : GetLastError();
    if (!done && error == ERROR_IO_INCOMPLETE) return;
    s.reading = false;
    if (!done && error != ERROR_NOTIFY_ENUM_DIR) {
        lose_folder(now);  // the folder removed, access taken, the handle or the volume gone
        return;
    }
    lx::core::ChangeRecords records;
    if (done && bytes != 0) {
        records = lx::core::parse_change_records(reinterpret_cast<const std::uint8_t*>(s.buffer.data()),
                                                 std::min<DWORD>(bytes, record_buffer_bytes));
    }
    // Armed again before the records are merged, so that none is missed meanwhile.
    if (!arm()) {
        lose_folder(now);
        return;
    }
    if (!done || bytes == 0) {
        // More happened than the records could hold: the folder is read whole again.
        s.listing_wanted = true;
        return;
    }
    for (const lx::core::ChangeRecord& record : records.records) s.burst.add(record);
    if (s.burst.files() > burst_most_files) {
        s.burst = {};
        s.burst_pending = false;
        s.listing_wanted = true;
        return;
    }
    if (s.burst.empty()) return;
    if (!s.burst_pending) s.burst_first = now;
    s.burst_pending = true;
    s.burst_last = now;
}

void FolderFollower::post_burst(std::uint64_t now) {
    ThreadState& s = *state_;
    s.burst_pending = false;
    std::vector<FolderChange> changes;
    for (lx::core::BurstStep& step : s.burst.take_steps()) {
        switch (step.kind) {
            case lx::core::BurstStepKind::removed:
                s.settle.removed(step.name);
                changes.push_back({FolderChangeKind::removed, std::move(step.name), {}, {}});
                break;
            case lx::core::BurstStepKind::renamed:
                if (const auto stamp = read_stamp(folder_, step.new_name)) {
                    s.settle.renamed(step.name, step.new_name);
                    if (step.written) {
                        s.settle.written(step.new_name, now);
                        s.settle.read(step.new_name, stamp, now);
                    }
                    changes.push_back({FolderChangeKind::renamed, std::move(step.name), std::move(step.new_name), *stamp});
                } else {
                    // Gone again, or no longer a file the list shows.
                    s.settle.removed(step.name);
                    changes.push_back({FolderChangeKind::removed, std::move(step.name), {}, {}});
                }
                break;
            case lx::core::BurstStepKind::added:
                if (const auto stamp = read_stamp(folder_, step.name)) {
                    // Counted at once; told again when a file still being written has settled.
                    s.settle.written(step.name, now, *stamp);
                    s.settle.read(step.name, stamp, now);
                    changes.push_back({FolderChangeKind::added, std::move(step.name), {}, *stamp});
                }
                break;
            case lx::core::BurstStepKind::written:
                s.settle.written(step.name, now);
                s.settle.read(step.name, read_stamp(folder_, step.name), now);
                break;
        }
    }
    // Its files going one by one may be the folder itself going: that is told as such.
    const DWORD attributes = GetFileAttributesW(folder_.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        lose_folder(now);
        return;
    }
    if (!changes.empty()) add_changes(std::move(changes));
}

void FolderFollower::check_settling(std::uint64_t now) {
    ThreadState& s = *state_;
    std::vector<FolderChange> changes;
    for (const std::wstring& name : s.settle.due(now)) {
        if (std::optional<FolderChange> settled = s.settle.read(name, read_stamp(folder_, name), now)) {
            changes.push_back(std::move(*settled));
        }
    }
    if (!changes.empty()) add_changes(std::move(changes));
}

void FolderFollower::list_folder() {
    ThreadState& s = *state_;
    s.listing_wanted = false;
    // What the records said so far is in the listing.
    s.burst = {};
    s.burst_pending = false;
    std::optional<std::vector<lx::core::ListedFile>> files = list_files(folder_);
    if (!files) {
        const DWORD attributes = GetFileAttributesW(folder_.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            lose_folder(now_ms());
        } else {
            // There but not readable whole just now (no memory for its names): again later.
            s.listing_wanted = true;
            s.retry_at = now_ms() + return_poll_ms;
        }
        return;
    }
    std::vector<lx::core::ListedFile> listing = lx::core::pictures_in_order(std::move(*files));
    const bool holds_raw = lx::core::listing_holds_raw(listing);
    {
        std::lock_guard lock(mutex_);
        news_.listing = std::move(listing);
        news_.listing_holds_raw = holds_raw;
        news_.changes.clear();  // the listing holds them
        news_.unreadable = false;
    }
    post();
}

void FolderFollower::lose_folder(std::uint64_t now) {
    ThreadState& s = *state_;
    close_directory(true);
    s.mode = ThreadState::Mode::gone;
    s.burst = {};
    s.burst_pending = false;
    s.settle.clear();
    s.listing_wanted = false;
    s.retry_at = now + return_poll_ms;
    {
        std::lock_guard lock(mutex_);
        news_ = {};
        news_.unreadable = true;
    }
    post();
}

void FolderFollower::on_control(std::uint64_t now) {
    ThreadState& s = *state_;
    Control control;
    {
        std::lock_guard lock(mutex_);
        control = std::exchange(control_, Control::none);
    }
    switch (control) {
        case Control::none: break;
        case Control::release:
            // The drive may go: the handle is closed, the registration kept for the verdict.
            close_directory(false);
            s.mode = ThreadState::Mode::held;
            s.burst = {};
            s.burst_pending = false;
            s.settle.clear();
            s.retry_at.reset();
            break;
        case Control::resume:
            // The removal was refused: followed again, with a fresh listing.
            close_directory(true);
            if (open_and_arm()) {
                watch_for_removal();
                s.mode = ThreadState::Mode::following;
                s.listing_wanted = true;
                s.retry_at.reset();
            } else {
                lose_folder(now);
            }
            break;
        case Control::removed:
            lose_folder(now);
            break;
    }
    SetEvent(done_event_);
}

void FolderFollower::add_changes(std::vector<FolderChange> changes) {
    {
        std::lock_guard lock(mutex_);
        if (news_.changes.empty()) {
            news_.changes = std::move(changes);
        } else {
            news_.changes.insert(news_.changes.end(), std::make_move_iterator(changes.begin()),
                                 std::make_move_iterator(changes.end()));
        }
    }
    post();
}

void FolderFollower::post() {
    if (window_ != nullptr && !posted_.exchange(true)) PostMessageW(window_, message_, 0, 0);
}

}  // namespace lx::win
