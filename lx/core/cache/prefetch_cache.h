#pragma once
// The decoded-picture cache and its prefetch worker, over any picture record.
//
// The window thread plans which pictures it wants (set_plan), looks pictures up (get, peek), hands in
// pictures it decoded itself (put) and changes the decode settings; one worker thread decodes the
// planned pictures one at a time, in plan order, and stores them. One mutex guards all state, with two
// condition variables: one wakes the worker (new work or stop), one tells a window thread waiting in
// get that a decode finished. Nothing is decoded, no notification is sent and no picture is released
// while the mutex is held: releasing a large bitmap is slow, and an unevaluated picture may still hold
// a whole decoder chain.
//
// A decoder holds its file open while it decodes. Before a file command touches a file the window
// takes it out of the worker's hands (let_go_of_file): a decode of it under way is waited out, within
// a bound, and none of it starts again until the window hands in its next plan.
//
// The decode and the notification come from a PrefetchBackend, so the same logic runs with the real
// decoder on Windows and with a scripted one in tests. A Picture is a copyable value record (a copy
// shares its pixels); `std::uint64_t charged_bytes(const Picture&)`, found by argument-dependent
// lookup, gives the bytes it is charged against the budget (0 for a failed decode).
//
// No exception leaves the worker's thread: a decode that throws becomes the backend's failed record
// for that key, stored and announced as any failed decode; anything else that throws on the worker
// (running out of memory while it chooses or stores) ends the worker as a failed `begin` does, and
// the window decodes alone until the next `start`.

#include "lx/core/cache/cache_plan.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace lx::core {

// Where the worker reports each stored picture: an opaque window handle and a message number.
struct NotifyTarget {
    std::uintptr_t window = 0;  // 0: nobody to tell
    std::uint32_t message = 0;
};

// Decode settings that `start` stores; later changes go through the setters.
struct CacheSettings {
    std::int32_t box_width = 0;   // decode box; 0 x 0 = full size
    std::int32_t box_height = 0;
    std::uint64_t budget = 0;     // bytes
    bool high_quality = true;
    std::int32_t color_mode = 1;
    std::wstring monitor_profile;
    std::uint32_t precision = 0;
};

// One decode the worker asks for.
struct PrefetchJob {
    CacheKey key;
    std::int32_t box_width = 0;
    std::int32_t box_height = 0;
    bool high_quality = true;
    std::int32_t color_mode = 1;
    std::wstring monitor_profile;
    std::uint32_t precision = 0;
    bool measure_memory = false;
    bool measure_stages = false;
};

struct CacheCounters {
    bool valid = true;
    std::uint64_t plan_updates = 0;
    std::uint64_t reads = 0;
    std::uint64_t stores = 0;
    std::uint64_t evicted_outside_plan = 0;
    std::uint64_t evicted_over_budget = 0;
};

enum class GetResult : int {
    hit = 0,     // was in the cache
    waited = 1,  // obtained by waiting for the worker's decode of that very key
    missed = 2,  // not available: the caller decodes it and hands it back with put
};

// Why a decode ended in an exception instead of a record.
enum class DecodeFault {
    out_of_memory,  // std::bad_alloc
    unexpected,     // anything else
};

// The worker's contact with the platform. All of it runs on the worker thread.
template <class Picture>
class PrefetchBackend {
public:
    virtual ~PrefetchBackend() = default;
    // Prepares the thread for decoding; false ends the worker at once (and undoes what it did).
    virtual bool begin() = 0;
    // Decodes one picture; a failure is carried inside the returned record.
    virtual Picture decode(const PrefetchJob& job) = 0;
    // The failed record of a decode of `job` that threw instead of returning.
    virtual Picture failed(const PrefetchJob& job, DecodeFault fault) = 0;
    // Tells the window that a picture was stored. Called without the cache's lock.
    virtual void notify(const NotifyTarget& target) = 0;
    // Undoes begin after the last decode.
    virtual void end() = 0;
};

template <class Picture>
class PrefetchCache {
public:
    explicit PrefetchCache(std::unique_ptr<PrefetchBackend<Picture>> backend) : backend_(std::move(backend)) {}
    ~PrefetchCache() { stop(); }
    PrefetchCache(const PrefetchCache&) = delete;
    PrefetchCache& operator=(const PrefetchCache&) = delete;

    // Stores the target and settings and starts the worker; does nothing while the worker runs. A box
    // or profile that differs from the stored one drops what depended on it, as the setters do. False
    // when the thread cannot be created: the worker is then not running and the window decodes alone.
    bool start(const NotifyTarget& target, const CacheSettings& settings);
    // Stops the worker (a decode under way finishes and is dropped) and empties every container. The
    // counters survive.
    void stop();
    // The first half of `stop`, which returns at once: the worker starts no decode from now on, a
    // decode under way is dropped when it ends, and nobody waits for one. `stop` (the destructor's)
    // then joins the worker. For a program that is ending: a codec call cannot be cut short, and
    // `decoding` tells whether one still runs.
    void ask_to_stop();

    void set_plan(std::vector<PlanItem> plan, std::int32_t current, std::int32_t count, std::int32_t direction);
    // The window's lookup before it shows a picture; waits at most `wait_ms` only when the worker is
    // decoding exactly this key for the decode box and monitor profile in force now (a decode
    // started before either changed is thrown away, so nobody waits for it). A miss marks the key
    // as the window's own decode.
    GetResult get(const CacheKey& key, Picture& out, int wait_ms);
    // The window's own decode result (failures too).
    void put(const CacheKey& key, std::int32_t index, Picture image);
    bool peek(const CacheKey& key, Picture& out) const;
    // Whether the key is stored now; copies nothing.
    bool holds(const CacheKey& key) const;
    // Whether the cache expects to provide the key without the window's help.
    bool is_coming(const CacheKey& key) const;
    std::uint64_t total_bytes() const;
    CacheCounters counters() const;
    // Both false when unchanged.
    bool set_decode_box(std::int32_t width, std::int32_t height);
    // The box stays, but the pictures fitted into it are decoded again as after a change of box (for
    // a window that grew within the box, where they were decoded at a smaller window's size).
    void refit_pictures();
    bool set_monitor_profile(const std::wstring& profile);
    void set_measure_memory(bool on);
    void set_measure_stages(bool on);
    void set_notify_target(const NotifyTarget& target);
    // How many callers wait in get right now.
    int waiting_callers() const;
    // Whether the worker is decoding something right now.
    bool decoding() const;
    // Takes every picture of the file at `path` out of the worker's hands before a file command
    // touches the file: no decode of it starts until the next set_plan, and one under way is waited
    // out for at most `wait_ms` (it cannot be cut short: a codec may decode the whole picture while
    // it opens). True once no decode of the file runs. A result that ends within the wait is kept as
    // usual: the pictures the cache keeps are decoded pixels, which hold no file, and one of them may
    // be the picture a show waits for. is_coming still counts planned pictures of the file as coming:
    // the window plans again once its command is done.
    bool let_go_of_file(const std::wstring& path, int wait_ms);
    // Another program renamed the file at `old_path` to `new_path`, its contents unchanged: its
    // pictures are kept under the new name, so nothing of it is decoded again. One already stored
    // under the new name stays.
    void rename_file(const std::wstring& old_path, const std::wstring& new_path);

private:
    struct Entry {
        Picture image{};
        std::int32_t index = 0;
        std::uint64_t bytes = 0;
    };
    // Pictures taken out under the lock, released when the holder goes out of scope after unlocking.
    using Released = std::vector<Picture>;

    void worker_main();
    void work();
    Picture decode_guarded(const PrefetchJob& job);
    void ended_by_itself();
    void enforce_limit_locked(Released& released);
    void store_locked(const CacheKey& key, std::int32_t index, Picture image, Released& released);
    void evict_locked(typename std::map<CacheKey, Entry>::iterator it, Released& released);
    bool change_box_locked(std::int32_t width, std::int32_t height, Released& released);
    void drop_fitted_locked(Released& released);
    bool change_profile_locked(const std::wstring& profile, Released& released);
    bool planned_locked(const CacheKey& key) const;
    bool in_flight_usable_locked() const;
    bool decoding_file_locked(const std::wstring& path) const;
    const PlanItem* choose_work_locked() const;

    std::unique_ptr<PrefetchBackend<Picture>> backend_;

    mutable std::mutex mutex_;
    std::condition_variable wake_worker_;
    std::condition_variable handoff_ready_;
    std::atomic<std::uint64_t> plan_updates_{0};
    std::atomic<std::uint64_t> reads_{0};
    std::atomic<std::uint64_t> stores_{0};
    std::atomic<std::uint64_t> evicted_outside_plan_{0};
    std::atomic<std::uint64_t> evicted_over_budget_{0};
    std::thread worker_;  // started and joined by the window thread only

    CacheKey in_flight_key_;
    bool in_flight_ = false;
    std::uint64_t in_flight_box_generation_ = 0;
    std::uint64_t in_flight_profile_generation_ = 0;
    CacheKey handoff_key_;
    Picture handoff_image_{};
    bool handoff_valid_ = false;
    int waiters_ = 0;
    std::map<CacheKey, Entry> entries_;
    std::set<CacheKey> window_decodes_;
    std::set<CacheKey> gave_up_;
    std::set<std::wstring> let_go_;  // files whose pictures the worker starts no decode of
    std::vector<PlanItem> plan_;
    std::int32_t box_width_ = 0;
    std::int32_t box_height_ = 0;
    std::uint64_t box_generation_ = 0;
    std::uint64_t budget_ = 0;
    bool high_quality_ = true;
    std::int32_t color_mode_ = 1;
    std::wstring monitor_profile_;
    std::uint32_t precision_ = 0;
    std::uint64_t profile_generation_ = 0;
    std::int32_t current_ = 0;
    std::int32_t count_ = 0;
    std::int32_t direction_ = 1;
    bool stopping_ = false;
    bool running_ = false;
    bool measure_memory_ = false;
    bool measure_stages_ = false;
    NotifyTarget notify_;
};

// ---------------------------------------------------------------------------------------------------

template <class Picture>
bool PrefetchCache<Picture>::start(const NotifyTarget& target, const CacheSettings& settings) {
    Released released;
    std::thread ended;  // a worker that ended on its own; joined before the next one starts
    {
        std::lock_guard lock(mutex_);
        if (running_) return true;
        notify_ = target;
        change_box_locked(settings.box_width, settings.box_height, released);
        change_profile_locked(settings.monitor_profile, released);
        budget_ = settings.budget;
        high_quality_ = settings.high_quality;
        color_mode_ = settings.color_mode;
        precision_ = settings.precision;
        stopping_ = false;
        running_ = true;
        ended = std::move(worker_);
    }
    if (ended.joinable()) ended.join();
    try {
        worker_ = std::thread([this] { worker_main(); });
    } catch (const std::system_error&) {
        std::lock_guard lock(mutex_);
        running_ = false;
        return false;
    }
    return true;
}

template <class Picture>
void PrefetchCache<Picture>::ask_to_stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_worker_.notify_all();
    handoff_ready_.notify_all();
}

template <class Picture>
void PrefetchCache<Picture>::stop() {
    ask_to_stop();
    if (worker_.joinable()) worker_.join();

    Released released;
    std::vector<PlanItem> old_plan;
    std::map<CacheKey, Entry> old_entries;
    {
        std::lock_guard lock(mutex_);
        running_ = false;
        old_entries.swap(entries_);
        window_decodes_.clear();
        gave_up_.clear();
        let_go_.clear();
        old_plan.swap(plan_);
        in_flight_ = false;
        handoff_valid_ = false;
        released.push_back(std::exchange(handoff_image_, Picture{}));
    }
}

template <class Picture>
void PrefetchCache<Picture>::set_plan(std::vector<PlanItem> plan, std::int32_t current, std::int32_t count,
                                      std::int32_t direction) {
    Released released;
    {
        std::lock_guard lock(mutex_);
        if (current != current_) gave_up_.clear();
        let_go_.clear();  // the window's file command is done: its new plan says what to read
        ++plan_updates_;
        plan_.swap(plan);  // the old plan leaves with the argument, after unlocking
        current_ = current;
        count_ = count;
        direction_ = direction;
        for (const auto& item : plan_) {
            if (auto it = entries_.find(item.key); it != entries_.end()) it->second.index = item.index;
        }
        enforce_limit_locked(released);
    }
    wake_worker_.notify_all();
}

template <class Picture>
GetResult PrefetchCache<Picture>::get(const CacheKey& key, Picture& out, int wait_ms) {
    Picture found{};
    Picture handed{};
    GetResult result = GetResult::hit;
    {
        std::unique_lock lock(mutex_);
        if (auto it = entries_.find(key); it != entries_.end()) {
            found = it->second.image;
        } else if (!running_ || stopping_ || !in_flight_ || in_flight_key_ != key || !in_flight_usable_locked()) {
            window_decodes_.insert(key);
            return GetResult::missed;
        } else {
            ++waiters_;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(wait_ms, 0));
            handoff_ready_.wait_until(lock, deadline,
                                      [&] { return stopping_ || !in_flight_ || in_flight_key_ != key; });
            --waiters_;
            bool took = false;
            if (handoff_valid_ && handoff_key_ == key) {
                handed = std::exchange(handoff_image_, Picture{});
                handoff_valid_ = false;
                took = true;
            }
            if (auto again = entries_.find(key); again != entries_.end()) {
                found = again->second.image;
            } else if (took) {
                found = std::move(handed);
            } else {
                window_decodes_.insert(key);
                return GetResult::missed;
            }
            result = GetResult::waited;
        }
    }
    out = std::move(found);  // whatever `out` held is released here, outside the lock
    return result;
}

template <class Picture>
void PrefetchCache<Picture>::put(const CacheKey& key, std::int32_t index, Picture image) {
    Released released;
    {
        std::lock_guard lock(mutex_);
        window_decodes_.erase(key);
        store_locked(key, index, std::move(image), released);
        enforce_limit_locked(released);
    }
}

template <class Picture>
bool PrefetchCache<Picture>::peek(const CacheKey& key, Picture& out) const {
    Picture found{};
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(key);
        if (it == entries_.end()) return false;
        found = it->second.image;
    }
    out = std::move(found);
    return true;
}

template <class Picture>
bool PrefetchCache<Picture>::holds(const CacheKey& key) const {
    std::lock_guard lock(mutex_);
    return entries_.count(key) != 0;
}

template <class Picture>
bool PrefetchCache<Picture>::is_coming(const CacheKey& key) const {
    std::lock_guard lock(mutex_);
    if (entries_.count(key)) return true;
    if (!running_ || stopping_) return false;
    if (in_flight_ && in_flight_key_ == key) return true;
    if (window_decodes_.count(key) || gave_up_.count(key)) return false;
    return planned_locked(key);
}

template <class Picture>
std::uint64_t PrefetchCache<Picture>::total_bytes() const {
    std::lock_guard lock(mutex_);
    std::uint64_t total = 0;
    for (const auto& [key, entry] : entries_) total = saturating_add(total, entry.bytes);
    return total;
}

template <class Picture>
bool PrefetchCache<Picture>::decoding() const {
    std::lock_guard lock(mutex_);
    return in_flight_;
}

template <class Picture>
bool PrefetchCache<Picture>::let_go_of_file(const std::wstring& path, int wait_ms) {
    std::unique_lock lock(mutex_);
    let_go_.insert(path);
    // The worker wakes this wait after every decode; a worker that ends has nothing in flight.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(wait_ms, 0));
    return handoff_ready_.wait_until(lock, deadline, [&] { return !decoding_file_locked(path); });
}

template <class Picture>
void PrefetchCache<Picture>::rename_file(const std::wstring& old_path, const std::wstring& new_path) {
    if (old_path == new_path) return;
    Released released;
    std::lock_guard lock(mutex_);
    // The smallest key of a path is the path alone; its keys stand together from there.
    for (auto it = entries_.lower_bound(CacheKey{old_path}); it != entries_.end() && it->first.path == old_path;) {
        auto node = entries_.extract(it++);
        node.key().path = new_path;
        auto placed = entries_.insert(std::move(node));
        if (!placed.inserted) released.push_back(std::move(placed.node.mapped().image));
    }
}

template <class Picture>
CacheCounters PrefetchCache<Picture>::counters() const {
    CacheCounters c;
    c.plan_updates = plan_updates_.load();
    c.reads = reads_.load();
    c.stores = stores_.load();
    c.evicted_outside_plan = evicted_outside_plan_.load();
    c.evicted_over_budget = evicted_over_budget_.load();
    return c;
}

template <class Picture>
bool PrefetchCache<Picture>::set_decode_box(std::int32_t width, std::int32_t height) {
    Released released;
    bool changed;
    {
        std::lock_guard lock(mutex_);
        changed = change_box_locked(width, height, released);
    }
    if (changed) wake_worker_.notify_all();
    return changed;
}

template <class Picture>
void PrefetchCache<Picture>::refit_pictures() {
    Released released;
    {
        std::lock_guard lock(mutex_);
        drop_fitted_locked(released);
    }
    wake_worker_.notify_all();
}

template <class Picture>
bool PrefetchCache<Picture>::set_monitor_profile(const std::wstring& profile) {
    Released released;
    bool changed;
    {
        std::lock_guard lock(mutex_);
        changed = change_profile_locked(profile, released);
    }
    if (changed) wake_worker_.notify_all();
    return changed;
}

template <class Picture>
void PrefetchCache<Picture>::set_measure_memory(bool on) {
    std::lock_guard lock(mutex_);
    measure_memory_ = on;
}

template <class Picture>
void PrefetchCache<Picture>::set_measure_stages(bool on) {
    std::lock_guard lock(mutex_);
    measure_stages_ = on;
}

template <class Picture>
void PrefetchCache<Picture>::set_notify_target(const NotifyTarget& target) {
    std::lock_guard lock(mutex_);
    notify_ = target;
}

template <class Picture>
int PrefetchCache<Picture>::waiting_callers() const {
    std::lock_guard lock(mutex_);
    return waiters_;
}

// --- The worker ------------------------------------------------------------------------------------

template <class Picture>
void PrefetchCache<Picture>::worker_main() {
    bool begun = false;
    bool stopped = false;
    try {
        begun = backend_->begin();
        if (begun) {
            work();
            stopped = true;
        }
    } catch (...) {
        // Any throw but a decode's own (decode_guarded takes those): the worker ends as one that
        // could not begin.
    }
    if (!stopped) ended_by_itself();
    if (begun) backend_->end();
}

// Nothing will be delivered: `is_coming` now says so and no show waits for this worker.
template <class Picture>
void PrefetchCache<Picture>::ended_by_itself() {
    {
        std::lock_guard lock(mutex_);
        running_ = false;
        in_flight_ = false;
    }
    handoff_ready_.notify_all();
}

template <class Picture>
Picture PrefetchCache<Picture>::decode_guarded(const PrefetchJob& job) {
    try {
        return backend_->decode(job);
    } catch (const std::bad_alloc&) {
        return backend_->failed(job, DecodeFault::out_of_memory);
    } catch (...) {
        return backend_->failed(job, DecodeFault::unexpected);
    }
}

template <class Picture>
void PrefetchCache<Picture>::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        const PlanItem* item = nullptr;
        while (!stopping_ && (item = choose_work_locked()) == nullptr) wake_worker_.wait(lock);
        if (stopping_) break;

        PrefetchJob job;
        job.key = item->key;
        job.box_width = box_width_;
        job.box_height = box_height_;
        job.high_quality = high_quality_;
        job.color_mode = color_mode_;
        job.monitor_profile = monitor_profile_;
        job.precision = precision_;
        job.measure_memory = measure_memory_;
        job.measure_stages = measure_stages_;
        const std::int32_t index = item->index;
        const std::uint64_t box_generation = box_generation_;
        const std::uint64_t profile_generation = profile_generation_;
        in_flight_key_ = job.key;
        in_flight_ = true;
        in_flight_box_generation_ = box_generation;
        in_flight_profile_generation_ = profile_generation;
        lock.unlock();

        ++reads_;
        Picture result = decode_guarded(job);

        Released released;
        bool leave = false;
        bool stored = false;
        bool survived = false;
        lock.lock();
        in_flight_ = false;
        handoff_valid_ = false;
        released.push_back(std::exchange(handoff_image_, Picture{}));
        if (stopping_) {
            leave = true;  // the result is dropped
        } else if (profile_generation_ != profile_generation) {
            // Colour-managed for the old monitor: dropped; the key is still planned and is chosen again.
        } else if (job.key.full || box_generation_ == box_generation) {
            if (waiters_ > 0) {
                // A waiting window thread takes it even if the budget check below evicts the entry.
                handoff_key_ = job.key;
                handoff_image_ = result;
                handoff_valid_ = true;
            }
            store_locked(job.key, index, std::move(result), released);
            enforce_limit_locked(released);
            survived = entries_.count(job.key) != 0;
            if (!survived && planned_locked(job.key)) gave_up_.insert(job.key);  // decoding it again would loop
            stored = true;
        }
        // else: the box changed during a decode that depended on it; dropped.
        lock.unlock();
        handoff_ready_.notify_all();
        released.clear();
        result = Picture{};
        if (leave) break;
        if (stored) {
            if (survived) ++stores_;
            NotifyTarget target;
            {
                std::lock_guard read(mutex_);
                target = notify_;
            }
            if (target.window != 0) backend_->notify(target);
        }
        lock.lock();
    }
}

// The same test the worker makes when the decode ends: a result made for an old profile, or fitted
// into an old box, is dropped.
template <class Picture>
bool PrefetchCache<Picture>::in_flight_usable_locked() const {
    return in_flight_profile_generation_ == profile_generation_ &&
           (in_flight_key_.full || in_flight_box_generation_ == box_generation_);
}

template <class Picture>
bool PrefetchCache<Picture>::decoding_file_locked(const std::wstring& path) const {
    return in_flight_ && in_flight_key_.path == path;
}

template <class Picture>
const PlanItem* PrefetchCache<Picture>::choose_work_locked() const {
    for (const auto& item : plan_) {
        if (!entries_.count(item.key) && !window_decodes_.count(item.key) && !gave_up_.count(item.key) &&
            !let_go_.count(item.key.path))
            return &item;
    }
    return nullptr;
}

// --- Entries and the budget ------------------------------------------------------------------------

template <class Picture>
void PrefetchCache<Picture>::store_locked(const CacheKey& key, std::int32_t index, Picture image,
                                          Released& released) {
    const std::uint64_t bytes = charged_bytes(image);
    auto [it, inserted] = entries_.try_emplace(key);
    if (!inserted) released.push_back(std::move(it->second.image));
    it->second.image = std::move(image);
    it->second.index = index;
    it->second.bytes = bytes;
}

template <class Picture>
void PrefetchCache<Picture>::evict_locked(typename std::map<CacheKey, Entry>::iterator it, Released& released) {
    released.push_back(std::move(it->second.image));
    entries_.erase(it);
}

template <class Picture>
bool PrefetchCache<Picture>::planned_locked(const CacheKey& key) const {
    return std::any_of(plan_.begin(), plan_.end(), [&](const PlanItem& item) { return item.key == key; });
}

template <class Picture>
void PrefetchCache<Picture>::enforce_limit_locked(Released& released) {
    if (plan_.empty()) return;

    std::vector<const CacheKey*> planned;
    planned.reserve(plan_.size());
    for (const auto& item : plan_) planned.push_back(&item.key);
    auto before = [](const CacheKey* a, const CacheKey* b) { return *a < *b; };
    std::sort(planned.begin(), planned.end(), before);

    std::uint64_t total = 0;
    std::vector<EntryCharge> charges;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const auto next = std::next(it);
        if (!std::binary_search(planned.begin(), planned.end(), &it->first, before)) {
            evict_locked(it, released);
            ++evicted_outside_plan_;
        } else {
            total = saturating_add(total, it->second.bytes);
            charges.push_back({it->second.index, it->second.bytes});
        }
        it = next;
    }
    if (total <= budget_) return;

    const std::vector<std::int32_t> victims = budget_victims(charges, current_, count_, direction_, budget_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        const auto next = std::next(it);
        if (std::binary_search(victims.begin(), victims.end(), it->second.index)) {
            evict_locked(it, released);
            ++evicted_over_budget_;
        }
        it = next;
    }
}

template <class Picture>
void PrefetchCache<Picture>::drop_fitted_locked(Released& released) {
    ++box_generation_;
    gave_up_.clear();
    // Pictures fitted into the box as it was are the wrong size now; full-size ones still serve.
    for (auto it = entries_.begin(); it != entries_.end();) {
        const auto next = std::next(it);
        if (!it->first.full) evict_locked(it, released);
        it = next;
    }
}

template <class Picture>
bool PrefetchCache<Picture>::change_box_locked(std::int32_t width, std::int32_t height, Released& released) {
    if (width == box_width_ && height == box_height_) return false;
    box_width_ = width;
    box_height_ = height;
    drop_fitted_locked(released);
    return true;
}

template <class Picture>
bool PrefetchCache<Picture>::change_profile_locked(const std::wstring& profile, Released& released) {
    if (profile == monitor_profile_) return false;
    monitor_profile_ = profile;
    ++profile_generation_;
    gave_up_.clear();
    // Every colour-managed picture was made for the old monitor.
    for (auto& [key, entry] : entries_) released.push_back(std::move(entry.image));
    entries_.clear();
    return true;
}

}  // namespace lx::core
