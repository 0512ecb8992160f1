#pragma once
// The decoded-picture cache and its pool of prefetch workers, over any picture record.
//
// The window thread plans which pictures it wants (set_plan), looks pictures up (get, peek), hands in
// pictures it decoded itself (put) and changes the decode settings; a pool of worker threads decodes
// the planned pictures, each taking the first planned picture nobody decodes yet (the plan's order is
// the current picture, then the direction of travel, then behind), never two on one key, and stores
// them. One mutex guards all state, with two condition variables: one wakes the workers (new work,
// room in the budget, or stop), one tells a window thread waiting in get that a decode finished.
// Nothing is decoded, no notification is sent and no picture is released while the mutex is held:
// releasing a large bitmap is slow, and an unevaluated picture may still hold a whole decoder chain.
//
// Every decode in flight holds a picture, so the budget counts them: a job reserves the bytes it is
// expected to hold before it starts: the picture it makes (the box at 4 bytes a pixel; at full size
// what the last full-size picture took), or what the last decode held while it ran when that was
// more (a codec may hold the whole picture while it decodes). None starts that would take the
// stored pictures and the reservations past the budget, except the current picture's and the next
// one's in the direction of travel; and none but the current picture's while what the current
// picture holds, and will hold once its decodes under way are stored, is past the budget by itself (the budget keeps the current picture and
// lets the others go: decoding one would only hold a codec beside it, and go again at once); a
// neighbour's decode under way then stops where it can, and is made again once there is room.
//
// A held plan item (PlanItem::hold) keeps a stored picture without ever decoding it for the plan:
// the current picture's full-size variant while the view is back at fit. Held pictures give way
// first when the budget is short: a record's spare part (an optional `std::uint64_t
// spare_bytes(const Picture&)`, given up by `void let_go_of_spare(const Picture&)` outside the lock:
// a huge picture's codec frame behind its tiles) goes first, then the held picture itself. A
// record's charge may change while it is stored (a spare let go or taken again), so it is read
// anew at every budget check.
//
// A decode the plan no longer wants (flipped past, made for an old box or monitor, or the cache
// stops) is abandoned: the job's `still_wanted` then says no, the codec stops where it can (between
// bands), and its result is thrown away unstored (the `dropped` counter) whether or not it was cut
// short. A job that a new plan wants again before its decode asked goes on as if nothing happened.
//
// A decoder holds its file open while it decodes. Before a file command touches a file the window
// takes it out of the workers' hands (let_go_of_file): every decode of it under way is waited out,
// within a bound, and none of it starts again until the window hands in its next plan.
//
// The decode and the notification come from a PrefetchBackend, so the same logic runs with the real
// decoder on Windows and with a scripted one in tests. A Picture is a copyable value record (a copy
// shares its pixels); `std::uint64_t charged_bytes(const Picture&)`, found by argument-dependent
// lookup, gives the bytes it is charged against the budget (0 for a failed decode); an optional
// `std::uint64_t decode_need_bytes(const Picture&)` gives what its decode held while it ran (the
// charged bytes when there is none).
//
// No exception leaves a worker's thread: a decode that throws becomes the backend's failed record
// for that key, stored and announced as any failed decode; anything else that throws on a worker
// (running out of memory while it chooses or stores) ends that worker as a failed `begin` does; once
// every worker has ended, the window decodes alone until the next `start`.

#include "lx/core/cache/cache_plan.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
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
    // Until a decode has shown what one holds while it runs (decode_need_bytes), no other decode
    // starts beside one under way but the current picture's. For decoders that hold more than the
    // picture they make, by an amount only a decode tells.
    bool first_decode_alone = false;
};

// One decode a worker asks for.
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
    std::uint64_t budget = 0;  // the cache's budget in bytes: a picture past it is not held whole
    // Asked by the decode where it can stop (between bands): false once the cache no longer wants
    // the picture, and the decode may then end with a failure of its own. Never null in a job the
    // cache hands out; any thread.
    std::function<bool()> still_wanted;
};

struct CacheCounters {
    bool valid = true;
    std::uint64_t plan_updates = 0;
    std::uint64_t reads = 0;
    std::uint64_t stores = 0;
    std::uint64_t evicted_outside_plan = 0;
    std::uint64_t evicted_over_budget = 0;
    std::uint64_t dropped = 0;  // worker results thrown away unstored: abandoned (see the top)
    std::int32_t workers = 0;   // decoders in the pool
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

// The workers' contact with the platform. Every call runs on a worker thread, several at once: each
// worker begins on its own thread, decodes there and ends there.
template <class Picture>
class PrefetchBackend {
public:
    virtual ~PrefetchBackend() = default;
    // Prepares the calling thread for decoding; false ends that worker at once (and undoes what it did).
    virtual bool begin() = 0;
    // Decodes one picture on a thread that began; a failure is carried inside the returned record.
    virtual Picture decode(const PrefetchJob& job) = 0;
    // The failed record of a decode of `job` that threw instead of returning.
    virtual Picture failed(const PrefetchJob& job, DecodeFault fault) = 0;
    // Tells the window that a picture was stored. Called without the cache's lock.
    virtual void notify(const NotifyTarget& target) = 0;
    // Undoes begin after the thread's last decode.
    virtual void end() = 0;
};

// What the decode of `picture` held while it ran: decode_need_bytes when the record has one.
template <class Picture>
std::uint64_t decode_need_of(const Picture& picture) {
    if constexpr (requires { decode_need_bytes(picture); }) {
        return decode_need_bytes(picture);
    } else {
        return charged_bytes(picture);
    }
}

// What a stored record could give up and stay: spare_bytes when the record has one.
template <class Picture>
std::uint64_t spare_of(const Picture& picture) {
    if constexpr (requires { spare_bytes(picture); }) {
        return spare_bytes(picture);
    } else {
        return 0;
    }
}

template <class Picture>
void let_go_spare_of(const Picture& picture) {
    if constexpr (requires { let_go_of_spare(picture); }) let_go_of_spare(picture);
}

template <class Picture>
class PrefetchCache {
public:
    // `workers` decoders (at least one) run from each start.
    explicit PrefetchCache(std::unique_ptr<PrefetchBackend<Picture>> backend, std::int32_t workers = 1)
        : backend_(std::move(backend)), worker_count_(std::max(workers, 1)) {}
    ~PrefetchCache() { stop(); }
    PrefetchCache(const PrefetchCache&) = delete;
    PrefetchCache& operator=(const PrefetchCache&) = delete;

    // Stores the target and settings and starts the workers; does nothing while any runs. A box or
    // profile that differs from the stored one drops what depended on it, as the setters do. False
    // when no thread can be created: no worker then runs and the window decodes alone (when only some
    // can, the pool is that much smaller).
    bool start(const NotifyTarget& target, const CacheSettings& settings);
    // Stops the workers (every decode under way is abandoned and its result dropped; stop returns once
    // all threads ended) and empties every container. The counters survive.
    void stop();
    // The first half of `stop`, which returns at once: no worker starts a decode from now on, the
    // decodes under way are asked to stop and dropped when they end, and nobody waits for them.
    // `stop` (the destructor's) then joins the workers. For a program that is ending: a codec call
    // cannot be cut short, and `decoding` tells whether one still runs.
    void ask_to_stop();

    void set_plan(std::vector<PlanItem> plan, std::int32_t current, std::int32_t count, std::int32_t direction);
    // The window's lookup before it shows a picture; waits at most `wait_ms` only when a worker is
    // decoding exactly this key and its result will be kept (a decode abandoned, or started before
    // the box or the monitor profile changed, is thrown away, so nobody waits for it). A miss marks
    // the key as the window's own decode.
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
    // Whether a worker is decoding something right now.
    bool decoding() const;
    // Takes every picture of the file at `path` out of the workers' hands before a file command
    // touches the file: no decode of it starts until the next set_plan, and every one under way is
    // waited out for at most `wait_ms` (it cannot be cut short: a codec may decode the whole picture
    // while it opens). True once no decode of the file runs. A result that ends within the wait is kept as
    // usual: the pictures the cache keeps are decoded pixels, which hold no file, and one of them may
    // be the picture a show waits for. is_coming still counts planned pictures of the file as coming:
    // the window plans again once its command is done.
    bool let_go_of_file(const std::wstring& path, int wait_ms);
    // Another program renamed the file at `old_path` to `new_path`, its contents unchanged: its
    // pictures are kept under the new name, so nothing of it is decoded again. One already stored
    // under the new name stays.
    void rename_file(const std::wstring& old_path, const std::wstring& new_path);
    // The viewer rewrote the metadata of the file at `path` and its pixels did not change: its
    // pictures stored under `old_stamp` are kept under `new_stamp`, so nothing is decoded again.
    void restamp_file(const std::wstring& path, FileStamp old_stamp, FileStamp new_stamp);

private:
    struct Entry {
        Picture image{};
        std::int32_t index = 0;
    };
    // Pictures taken out under the lock, released when the holder goes out of scope after unlocking,
    // and held pictures whose spare is let go then (let_go_spares, before the workers are woken).
    struct Released {
        std::vector<Picture> pictures;
        std::vector<Picture> spares;
        void push_back(Picture picture) { pictures.push_back(std::move(picture)); }
        void clear() {
            let_go_spares();
            pictures.clear();
        }
        // True when a spare went, so that the room is there for a worker.
        bool let_go_spares() {
            for (const Picture& picture : spares) let_go_spare_of(picture);
            const bool any = !spares.empty();
            spares.clear();
            return any;
        }
        Released() = default;
        Released(const Released&) = delete;
        Released& operator=(const Released&) = delete;
        ~Released() { let_go_spares(); }
    };
    // Whether a job's picture is still wanted, shared by the cache and the job's `still_wanted`.
    struct Wish {
        std::atomic<bool> wanted{true};   // written under the lock
        std::atomic<bool> refused{false};  // `still_wanted` said no once: the result may be cut short
    };
    // One decode under way.
    struct Flight {
        CacheKey key;
        std::int32_t index = 0;
        std::uint64_t box_generation = 0;
        std::uint64_t profile_generation = 0;
        std::uint64_t reserved = 0;  // bytes held against the budget until the decode ends
        std::shared_ptr<Wish> wish;
    };
    using Flights = std::map<std::uint64_t, Flight>;

    void worker_main();
    void work();
    Picture decode_guarded(const PrefetchJob& job);
    void ended_by_itself();
    bool kept_locked(const Flight& flight) const;
    void refresh_flights_locked();
    bool awaited_flight_locked(const CacheKey& key) const;
    std::uint64_t made_bytes_locked(const CacheKey& key) const;
    std::uint64_t expected_bytes_locked(const CacheKey& key) const;
    std::uint64_t current_holds_locked() const;
    void enforce_limit_locked(Released& released);
    void store_locked(const CacheKey& key, std::int32_t index, Picture image, Released& released);
    void evict_locked(typename std::map<CacheKey, Entry>::iterator it, Released& released);
    bool change_box_locked(std::int32_t width, std::int32_t height, Released& released);
    void drop_fitted_locked(Released& released);
    bool change_profile_locked(const std::wstring& profile, Released& released);
    bool planned_locked(const CacheKey& key) const;
    bool held_locked(const CacheKey& key) const;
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
    std::atomic<std::uint64_t> dropped_{0};
    const std::int32_t worker_count_;
    std::vector<std::thread> workers_;  // started and joined by the window thread only

    Flights flights_;
    std::uint64_t next_flight_ = 0;
    int live_workers_ = 0;  // workers that began and have not ended
    // Results passed straight to a window thread waiting in get for their key.
    std::map<CacheKey, Picture> handoffs_;
    std::map<CacheKey, int> waiting_for_;
    int waiters_ = 0;
    std::uint64_t full_size_bytes_ = 0;  // charged for the last full-size picture stored
    std::uint64_t decode_need_ = 0;      // what the last decode held while it ran; 0 before the first
    std::map<CacheKey, Entry> entries_;
    std::set<CacheKey> window_decodes_;
    std::set<CacheKey> gave_up_;
    std::set<std::wstring> let_go_;  // files whose pictures the worker starts no decode of
    std::vector<PlanItem> plan_;
    std::int32_t box_width_ = 0;
    std::int32_t box_height_ = 0;
    std::uint64_t box_generation_ = 0;
    std::uint64_t budget_ = 0;
    bool first_decode_alone_ = false;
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
    std::vector<std::thread> ended;  // workers that ended on their own; joined before new ones start
    {
        std::lock_guard lock(mutex_);
        if (running_) return true;
        notify_ = target;
        change_box_locked(settings.box_width, settings.box_height, released);
        change_profile_locked(settings.monitor_profile, released);
        budget_ = settings.budget;
        first_decode_alone_ = settings.first_decode_alone;
        high_quality_ = settings.high_quality;
        color_mode_ = settings.color_mode;
        precision_ = settings.precision;
        stopping_ = false;
        running_ = true;
        live_workers_ = worker_count_;
        ended.swap(workers_);
    }
    for (auto& t : ended) {
        if (t.joinable()) t.join();
    }
    std::int32_t made = 0;
    try {
        workers_.reserve(static_cast<std::size_t>(worker_count_));
        for (; made < worker_count_; ++made) workers_.emplace_back([this] { worker_main(); });
    } catch (const std::exception&) {
        // Fewer threads than asked (or none): the pool is that much smaller.
    }
    if (made < worker_count_) {
        std::lock_guard lock(mutex_);
        live_workers_ -= worker_count_ - made;
        if (live_workers_ <= 0) running_ = false;
    }
    return made > 0;
}

template <class Picture>
void PrefetchCache<Picture>::ask_to_stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        refresh_flights_locked();  // every decode under way may stop where it can
    }
    wake_worker_.notify_all();
    handoff_ready_.notify_all();
}

template <class Picture>
void PrefetchCache<Picture>::stop() {
    ask_to_stop();
    for (auto& t : workers_) {
        if (t.joinable()) t.join();
    }
    workers_.clear();

    Released released;
    std::vector<PlanItem> old_plan;
    std::map<CacheKey, Entry> old_entries;
    std::map<CacheKey, Picture> old_handoffs;
    {
        std::lock_guard lock(mutex_);
        running_ = false;
        live_workers_ = 0;
        old_entries.swap(entries_);
        window_decodes_.clear();
        gave_up_.clear();
        let_go_.clear();
        old_plan.swap(plan_);
        flights_.clear();
        old_handoffs.swap(handoffs_);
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
        refresh_flights_locked();
    }
    released.let_go_spares();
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
        } else if (!running_ || stopping_ || !awaited_flight_locked(key)) {
            window_decodes_.insert(key);
            return GetResult::missed;
        } else {
            ++waiters_;
            ++waiting_for_[key];
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(wait_ms, 0));
            handoff_ready_.wait_until(lock, deadline, [&] {
                return stopping_ || handoffs_.count(key) != 0 || !awaited_flight_locked(key);
            });
            --waiters_;
            if (auto w = waiting_for_.find(key); w != waiting_for_.end() && --w->second == 0) waiting_for_.erase(w);
            // A result is handed over only while someone waits for its key, so none is left behind.
            bool took = false;
            if (auto h = handoffs_.find(key); h != handoffs_.end()) {
                handed = std::move(h->second);
                handoffs_.erase(h);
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
        const std::uint64_t need = decode_need_of(image);
        std::lock_guard lock(mutex_);
        if (need != 0) decode_need_ = need;
        window_decodes_.erase(key);
        store_locked(key, index, std::move(image), released);
        enforce_limit_locked(released);
        refresh_flights_locked();
    }
    if (released.let_go_spares()) wake_worker_.notify_all();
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
    for (const auto& [id, flight] : flights_) {
        if (flight.key == key && flight.wish->wanted.load()) return true;
    }
    if (window_decodes_.count(key) || gave_up_.count(key)) return false;
    return planned_locked(key);
}

template <class Picture>
std::uint64_t PrefetchCache<Picture>::total_bytes() const {
    std::lock_guard lock(mutex_);
    std::uint64_t total = 0;
    for (const auto& [key, entry] : entries_) total = saturating_add(total, charged_bytes(entry.image));
    return total;
}

template <class Picture>
bool PrefetchCache<Picture>::decoding() const {
    std::lock_guard lock(mutex_);
    return !flights_.empty();
}

template <class Picture>
bool PrefetchCache<Picture>::let_go_of_file(const std::wstring& path, int wait_ms) {
    std::unique_lock lock(mutex_);
    let_go_.insert(path);
    // Every worker wakes this wait after each decode; a worker that ends has nothing in flight.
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
void PrefetchCache<Picture>::restamp_file(const std::wstring& path, FileStamp old_stamp, FileStamp new_stamp) {
    if (old_stamp == new_stamp) return;
    Released released;
    std::lock_guard lock(mutex_);
    for (auto it = entries_.lower_bound(CacheKey{path}); it != entries_.end() && it->first.path == path;) {
        if (it->first.stamp != old_stamp) {
            ++it;
            continue;
        }
        auto node = entries_.extract(it++);
        node.key().stamp = new_stamp;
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
    c.dropped = dropped_.load();
    c.workers = worker_count_;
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

// --- The workers -----------------------------------------------------------------------------------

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

// This worker delivers nothing more; once none is left `is_coming` says so and no show waits.
template <class Picture>
void PrefetchCache<Picture>::ended_by_itself() {
    {
        std::lock_guard lock(mutex_);
        if (--live_workers_ <= 0) running_ = false;
    }
    handoff_ready_.notify_all();
    wake_worker_.notify_all();  // its reservation is gone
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

        auto wish = std::make_shared<Wish>();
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
        job.budget = budget_;
        job.still_wanted = [wish] {
            if (wish->wanted.load()) return true;
            wish->refused.store(true);
            return false;
        };
        Flight flight;
        flight.key = job.key;
        flight.index = item->index;
        flight.box_generation = box_generation_;
        flight.profile_generation = profile_generation_;
        flight.reserved = expected_bytes_locked(job.key);
        flight.wish = wish;
        const std::uint64_t id = next_flight_++;
        flights_.emplace(id, std::move(flight));
        refresh_flights_locked();  // the current picture's may leave no room for a neighbour's
        lock.unlock();

        ++reads_;
        Picture result;
        try {
            result = decode_guarded(job);
        } catch (...) {
            lock.lock();
            flights_.erase(id);
            throw;  // the worker ends with its flight taken back
        }

        Released released;
        bool leave = false;
        bool stored = false;
        bool survived = false;
        const std::uint64_t need = decode_need_of(result);
        lock.lock();
        if (need != 0) decode_need_ = need;
        auto node = flights_.extract(id);
        const Flight& done = node.mapped();
        if (stopping_) {
            leave = true;  // the result is dropped
        } else if (done.wish->refused.load() || !kept_locked(done)) {
            // Abandoned: flipped past, cut short, or made for an old box or monitor. A key still
            // planned is chosen again.
            ++dropped_;
        } else {
            if (waiting_for_.count(done.key)) {
                // A waiting window thread takes it even if the budget check below evicts the entry.
                handoffs_.insert_or_assign(done.key, result);
            }
            store_locked(done.key, done.index, std::move(result), released);
            enforce_limit_locked(released);
            refresh_flights_locked();
            survived = entries_.count(done.key) != 0;
            if (!survived && planned_locked(done.key)) gave_up_.insert(done.key);  // decoding it again would loop
            stored = true;
        }
        lock.unlock();
        released.let_go_spares();
        handoff_ready_.notify_all();
        wake_worker_.notify_all();  // the reservation is free for another worker
        node = decltype(node){};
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

// Whether the result of `flight` will be kept when it ends: still planned, made for the monitor
// profile in force, and for the box in force unless at full size.
template <class Picture>
bool PrefetchCache<Picture>::kept_locked(const Flight& flight) const {
    return !stopping_ && flight.profile_generation == profile_generation_ &&
           (flight.key.full || flight.box_generation == box_generation_) && planned_locked(flight.key);
}

// Beside a current picture past the budget by itself, a neighbour's decode stops where it can: the
// budget would let it go at once, and its codec would hold a second picture beside the current
// one's. It stays planned and is decoded again once the current picture holds less.
template <class Picture>
void PrefetchCache<Picture>::refresh_flights_locked() {
    const bool current_past = current_holds_locked() > budget_;
    for (auto& [id, flight] : flights_)
        flight.wish->wanted.store(kept_locked(flight) && (flight.index == current_ || !current_past));
}

template <class Picture>
bool PrefetchCache<Picture>::awaited_flight_locked(const CacheKey& key) const {
    for (const auto& [id, flight] : flights_) {
        if (flight.key == key && !flight.wish->refused.load() && kept_locked(flight)) return true;
    }
    return false;
}

// The box's pixels at 4 bytes for a fitted picture; for one at full size (or with no box) what the
// last full-size picture was charged, 0 before the first.
template <class Picture>
std::uint64_t PrefetchCache<Picture>::made_bytes_locked(const CacheKey& key) const {
    return !key.full && box_width_ > 0 && box_height_ > 0
               ? static_cast<std::uint64_t>(box_width_) * static_cast<std::uint64_t>(box_height_) * 4u
               : full_size_bytes_;
}

// What the picture will hold, or what the last decode held while it ran when that was more.
template <class Picture>
std::uint64_t PrefetchCache<Picture>::expected_bytes_locked(const CacheKey& key) const {
    return std::max(made_bytes_locked(key), decode_need_);
}

// What the current picture holds (held pictures aside: they give way), and will hold once its
// decodes under way are stored: not what their codecs hold meanwhile, but a decode at full size
// makes the whole picture, so it will hold as much as a decode of the picture held while it ran
// (known from a version of it already stored) when that is more than the last full-size charge.
template <class Picture>
std::uint64_t PrefetchCache<Picture>::current_holds_locked() const {
    std::uint64_t holds = 0;
    std::uint64_t whole = 0;
    for (const auto& [key, entry] : entries_) {
        if (entry.index != current_) continue;
        whole = std::max(whole, decode_need_of(entry.image));
        if (!held_locked(key)) holds = saturating_add(holds, charged_bytes(entry.image));
    }
    for (const auto& [id, flight] : flights_) {
        if (flight.index != current_) continue;
        const std::uint64_t made = made_bytes_locked(flight.key);
        holds = saturating_add(holds, flight.key.full ? std::max(made, whole) : made);
    }
    return holds;
}

template <class Picture>
bool PrefetchCache<Picture>::decoding_file_locked(const std::wstring& path) const {
    for (const auto& [id, flight] : flights_) {
        if (flight.key.path == path) return true;
    }
    return false;
}

// The first planned picture that nobody has, decodes or gave up on, when the budget lets it start.
template <class Picture>
const PlanItem* PrefetchCache<Picture>::choose_work_locked() const {
    // Held pictures give way to any decode, so they leave room; the current picture's own stay.
    std::uint64_t committed = 0;
    for (const auto& [key, entry] : entries_) {
        if (!held_locked(key)) committed = saturating_add(committed, charged_bytes(entry.image));
    }
    for (const auto& [id, flight] : flights_) committed = saturating_add(committed, flight.reserved);
    const std::uint64_t current_holds = current_holds_locked();
    bool past_next = false;  // the first picture after the current one's versions is behind us
    for (const auto& item : plan_) {
        const bool always = item.index == current_ || !past_next;
        if (item.index != current_) past_next = true;
        if (item.hold || entries_.count(item.key) || window_decodes_.count(item.key) || gave_up_.count(item.key) ||
            let_go_.count(item.key.path))
            continue;
        // The budget would let it go at once: the current picture's alone are past it.
        if (item.index != current_ && current_holds > budget_) continue;
        const bool flying = std::any_of(flights_.begin(), flights_.end(),
                                        [&](const auto& f) { return f.second.key == item.key; });
        if (flying) continue;
        // Before any decode told what one holds, the first pictures of a folder would all start at
        // once against a budget that counts only the pictures they make.
        if (first_decode_alone_ && decode_need_ == 0 && !flights_.empty() && item.index != current_)
            return nullptr;
        // Farther pictures wait too: they would be the first to go over the budget.
        if (!always && saturating_add(committed, expected_bytes_locked(item.key)) > budget_) return nullptr;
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
    if (key.full || box_width_ <= 0 || box_height_ <= 0) {
        if (bytes != 0) full_size_bytes_ = bytes;
    }
}

template <class Picture>
void PrefetchCache<Picture>::evict_locked(typename std::map<CacheKey, Entry>::iterator it, Released& released) {
    released.push_back(std::move(it->second.image));
    entries_.erase(it);
}

// Planned to be decoded: a held item is not.
template <class Picture>
bool PrefetchCache<Picture>::planned_locked(const CacheKey& key) const {
    return std::any_of(plan_.begin(), plan_.end(), [&](const PlanItem& item) { return item.key == key && !item.hold; });
}

template <class Picture>
bool PrefetchCache<Picture>::held_locked(const CacheKey& key) const {
    return std::any_of(plan_.begin(), plan_.end(), [&](const PlanItem& item) { return item.key == key && item.hold; });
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
    std::vector<typename std::map<CacheKey, Entry>::iterator> held;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const auto next = std::next(it);
        if (!std::binary_search(planned.begin(), planned.end(), &it->first, before)) {
            evict_locked(it, released);
            ++evicted_outside_plan_;
        } else {
            const std::uint64_t bytes = charged_bytes(it->second.image);
            total = saturating_add(total, bytes);
            if (held_locked(it->first)) {
                held.push_back(it);
            } else {
                charges.push_back({it->second.index, bytes});
            }
        }
        it = next;
    }
    if (total <= budget_) return;

    // Held pictures give way first: their spare, then themselves.
    for (const auto& it : held) {
        const std::uint64_t spare = spare_of(it->second.image);
        if (spare == 0) continue;
        released.spares.push_back(it->second.image);
        total -= std::min(total, spare);
        if (total <= budget_) return;
    }
    for (const auto& it : held) {
        total -= std::min(total, charged_bytes(it->second.image) - std::min(charged_bytes(it->second.image),
                                                                            spare_of(it->second.image)));
        evict_locked(it, released);
        ++evicted_over_budget_;
        if (total <= budget_) return;
    }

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
    refresh_flights_locked();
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
    refresh_flights_locked();
    return true;
}

}  // namespace lx::core
