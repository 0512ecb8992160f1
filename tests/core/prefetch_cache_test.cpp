#include "lx/core/cache/prefetch_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lx::core {
namespace {

using namespace std::chrono_literals;
constexpr std::uint64_t MB = 1048576;
constexpr std::int32_t failed_code = -2147467259;  // E_FAIL
constexpr std::int32_t out_of_memory_code = -2147024882;  // E_OUTOFMEMORY
constexpr std::int32_t unexpected_code = -2147418113;  // E_UNEXPECTED
constexpr std::int32_t aborted_code = -2147467260;  // E_ABORT
constexpr NotifyTarget window{0x1234, 0x8001};

// Runs when the last copy of a picture goes away.
struct ReleaseProbe {
    // Must hold a callable: the destructor calls it unconditionally, and an exception from an
    // empty std::function there would end the program.
    std::function<void()> on_release;
    ~ReleaseProbe() { on_release(); }
};

struct FakePicture {
    std::int32_t result = 0;
    std::uint64_t bytes = 0;
    PrefetchJob job;  // what it was decoded for
    std::shared_ptr<ReleaseProbe> probe;
    std::uint64_t need = 0;  // what its decode held beyond the picture; 0: nothing
    // A part it can do without while held (a codec's frame), shared by its copies; null: none.
    std::shared_ptr<std::atomic<std::uint64_t>> spare;
};

std::uint64_t spare_bytes(const FakePicture& p) { return p.spare ? p.spare->load() : 0; }
void let_go_of_spare(const FakePicture& p) {
    if (p.spare) p.spare->store(0);
}
std::uint64_t charged_bytes(const FakePicture& p) { return p.result < 0 ? 0 : p.bytes + spare_bytes(p); }
std::uint64_t decode_need_bytes(const FakePicture& p) { return p.result < 0 ? 0 : std::max(p.bytes, p.need); }

// The flags make separate keys of one path. The backend's sizes and failures are looked up by path
// alone, so they apply to every version of a picture.
CacheKey key(int i, bool full = false, bool sensor = false) {
    return {L"C:\\pictures\\" + std::to_wstring(i) + L".jpg", full, sensor};
}

// What a scripted decode throws in place of returning.
enum class Thrown { bad_alloc, runtime_error, not_an_exception_class };

// A decode the test can hold and release, one at a time, and a record of what the worker did.
class ScriptedBackend final : public PrefetchBackend<FakePicture> {
public:
    bool begin() override {
        std::lock_guard lock(m_);
        ++begins_;
        begun_on_.insert(std::this_thread::get_id());
        cv_.notify_all();
        if (begin_failures_ > 0) {
            --begin_failures_;
            return false;
        }
        return true;
    }
    FakePicture decode(const PrefetchJob& job) override {
        std::unique_lock lock(m_);
        jobs_.push_back(job);
        if (!begun_on_.count(std::this_thread::get_id())) ++foreign_decodes_;
        const std::size_t mine = jobs_.size();
        std::size_t bands_seen = bands_;
        cv_.notify_all();
        while (hold_ && released_ < mine && !let_through_.count(job.key)) {
            // A band boundary: the codec may stop here when the picture is no longer wanted.
            if (bands_ > bands_seen) {
                bands_seen = bands_;
                if (!job.still_wanted()) {
                    cut_short_.push_back(job.key);
                    ++decoded_;
                    cv_.notify_all();
                    FakePicture p;
                    p.job = job;
                    p.result = aborted_code;
                    return p;
                }
            }
            cv_.wait(lock);
        }
        if (auto thrown = throwing_.find(job.key.path); thrown != throwing_.end()) {
            ++decoded_;
            cv_.notify_all();
            switch (thrown->second) {
                case Thrown::bad_alloc: throw std::bad_alloc();
                case Thrown::runtime_error: throw std::runtime_error("scripted");
                case Thrown::not_an_exception_class: throw 7;
            }
        }
        FakePicture p;
        p.job = job;
        p.result = failing_.count(job.key.path) ? failed_code : 0;
        auto size = sizes_.find(job.key.path);
        p.bytes = size == sizes_.end() ? 1000 : size->second;
        if (make_probe_) p.probe = make_probe_();
        ++decoded_;
        cv_.notify_all();
        return p;
    }
    FakePicture failed(const PrefetchJob& job, DecodeFault fault) override {
        std::lock_guard lock(m_);
        faults_.push_back(fault);
        if (failed_throws_) throw std::bad_alloc();
        FakePicture p;
        p.job = job;
        p.result = fault == DecodeFault::out_of_memory ? out_of_memory_code : unexpected_code;
        return p;
    }
    void notify(const NotifyTarget& target) override {
        std::lock_guard lock(m_);
        notes_.push_back(target);
        cv_.notify_all();
    }
    void end() override {
        std::lock_guard lock(m_);
        ++ends_;
        ended_on_.insert(std::this_thread::get_id());
        cv_.notify_all();
    }

    // --- the test's side
    void hold() { set([&] { hold_ = true; }); }
    void release() { set([&] { ++released_; }); }
    // Lets the held decode of `k` finish, whatever its place.
    void release(const CacheKey& k) { set([&] { let_through_.insert(k); }); }
    // Every held decode reaches a band boundary and asks whether its picture is still wanted.
    void next_band() { set([&] { ++bands_; }); }
    void release_all() { set([&] { hold_ = false; }); }
    void fail_begin(int times) { set([&] { begin_failures_ = times; }); }
    void size(const CacheKey& k, std::uint64_t bytes) { set([&] { sizes_[k.path] = bytes; }); }
    void fail(const CacheKey& k) { set([&] { failing_.insert(k.path); }); }
    void throw_in_decode(const CacheKey& k, Thrown what) { set([&] { throwing_[k.path] = what; }); }
    // The failed record itself cannot be made either (no memory left for it).
    void throw_in_failed() { set([&] { failed_throws_ = true; }); }
    void stop_throwing() { set([&] { throwing_.clear(); failed_throws_ = false; }); }
    void probe_with(std::function<std::shared_ptr<ReleaseProbe>()> make) { set([&] { make_probe_ = make; }); }

    bool wait_jobs(std::size_t n) { return wait([&] { return jobs_.size() >= n; }); }
    bool wait_decoded(std::size_t n) { return wait([&] { return decoded_ >= n; }); }
    bool wait_notes(std::size_t n) { return wait([&] { return notes_.size() >= n; }); }
    bool wait_begins(int n) { return wait([&] { return begins_ >= n; }); }
    std::vector<PrefetchJob> jobs() {
        std::lock_guard lock(m_);
        return jobs_;
    }
    std::vector<NotifyTarget> notes() {
        std::lock_guard lock(m_);
        return notes_;
    }
    int ends() {
        std::lock_guard lock(m_);
        return ends_;
    }
    std::vector<CacheKey> cut_short() {
        std::lock_guard lock(m_);
        return cut_short_;
    }
    // Worker threads that began and ended, and decodes run on a thread that never began.
    std::set<std::thread::id> begun_on() {
        std::lock_guard lock(m_);
        return begun_on_;
    }
    std::set<std::thread::id> ended_on() {
        std::lock_guard lock(m_);
        return ended_on_;
    }
    int foreign_decodes() {
        std::lock_guard lock(m_);
        return foreign_decodes_;
    }
    std::vector<DecodeFault> faults() {
        std::lock_guard lock(m_);
        return faults_;
    }

private:
    template <class F>
    void set(F f) {
        // Changes the script under the mutex and then wakes the waiters, so a held decode checks
        // its condition again with the new values.
        std::lock_guard lock(m_);
        f();
        cv_.notify_all();
    }
    template <class P>
    bool wait(P done) {
        std::unique_lock lock(m_);
        // Bounded, so a worker that does not do what is expected gives false and a failed
        // assertion instead of a test that hangs.
        return cv_.wait_for(lock, 10s, done);
    }

    std::mutex m_;
    std::condition_variable cv_;
    bool hold_ = false;
    std::size_t released_ = 0;
    std::set<CacheKey> let_through_;
    std::size_t bands_ = 0;
    std::vector<CacheKey> cut_short_;
    std::set<std::thread::id> begun_on_;
    std::set<std::thread::id> ended_on_;
    int foreign_decodes_ = 0;
    std::size_t decoded_ = 0;
    int begins_ = 0;
    int begin_failures_ = 0;
    int ends_ = 0;
    std::vector<PrefetchJob> jobs_;
    std::vector<NotifyTarget> notes_;
    std::map<std::wstring, std::uint64_t> sizes_;
    std::set<std::wstring> failing_;
    std::map<std::wstring, Thrown> throwing_;
    bool failed_throws_ = false;
    std::vector<DecodeFault> faults_;
    std::function<std::shared_ptr<ReleaseProbe>()> make_probe_;
};

// Lets a held worker go before its cache is destroyed, however the test ends.
struct Unhold {
    ScriptedBackend& backend;
    ~Unhold() { backend.release_all(); }
};

// Polls a condition that no callback announces, within a bound.
template <class P>
bool eventually(P done) {
    // Used where the cache offers nothing to wait on, such as waiting_callers. The condition is
    // called without any lock of its own, so it must be callable while the worker runs.
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

std::vector<std::wstring> paths(const std::vector<PrefetchJob>& jobs) {
    std::vector<std::wstring> out;
    // Keeps the order but drops the full and sensor flags, so comparing paths does not tell the
    // versions of a picture apart.
    for (const auto& j : jobs) out.push_back(j.key.path);
    return out;
}

class PrefetchCacheTest : public ::testing::Test {
protected:
    PrefetchCacheTest() {
        auto b = std::make_unique<ScriptedBackend>();
        backend = b.get();
        cache = std::make_unique<PrefetchCache<FakePicture>>(std::move(b));
    }
    ~PrefetchCacheTest() override {
        backend->release_all();  // a failed test must not leave the worker held
        cache.reset();
    }
    // A cache with a pool of `workers` decoders in place of the one.
    void pool(std::int32_t workers) {
        backend->release_all();
        cache.reset();
        auto b = std::make_unique<ScriptedBackend>();
        backend = b.get();
        cache = std::make_unique<PrefetchCache<FakePicture>>(std::move(b), workers);
    }

    void start(std::uint64_t budget = 100 * MB) {
        CacheSettings s;
        s.box_width = 1024;
        s.box_height = 640;
        s.budget = budget;
        s.monitor_profile = L"C:\\color\\a.icm";
        ASSERT_TRUE(cache->start(window, s));
    }
    // The plan of the viewer's rules for a folder of `count` pictures named by their index.
    void plan(std::int32_t current, std::int32_t count = 10, std::int32_t direction = 1, std::int32_t prefetch = 2) {
        PlanInputs in;
        in.current = current;
        in.count = count;
        in.direction = direction;
        in.prefetch = prefetch;
        in.budget = UINT64_MAX;
        in.has_current = true;
        plan_of(build_plan(in), current, count, direction);
    }
    void plan_of(const std::vector<PlanSlot>& slots, std::int32_t current, std::int32_t count = 10,
                 std::int32_t direction = 1) {
        std::vector<PlanItem> items;
        for (const auto& s : slots) items.push_back({key(s.index, s.full, s.sensor), s.index, s.hold});
        cache->set_plan(std::move(items), current, count, direction);
    }
    FakePicture own(std::uint64_t bytes, std::int32_t result = 0) {
        FakePicture p;
        p.bytes = bytes;
        p.result = result;
        return p;
    }

    ScriptedBackend* backend;
    std::unique_ptr<PrefetchCache<FakePicture>> cache;
};

TEST_F(PrefetchCacheTest, WorkerDecodesAheadThenBehindAndThenSleeps) {
    start();
    backend->hold();
    cache->put(key(0), 0, own(1000));  // the window showed the first picture itself
    plan(0);                           // 0, 1, 2, 9
    for (std::size_t n = 1; n <= 3; ++n) {
        ASSERT_TRUE(backend->wait_jobs(n));
        // Job n is still held, so its note cannot have been sent, and the note before it was
        // awaited in the previous round.
        EXPECT_EQ(backend->notes().size(), n - 1);  // one message after each stored picture, not before
        backend->release();
        ASSERT_TRUE(backend->wait_notes(n));
    }
    // In a folder of 10, one step back from 0 wraps round to 9. Picture 0 is absent because the
    // window had put it already.
    EXPECT_EQ(paths(backend->jobs()), (std::vector<std::wstring>{key(1).path, key(2).path, key(9).path}));
    const auto job = backend->jobs().front();
    EXPECT_EQ(job.box_width, 1024);
    EXPECT_EQ(job.monitor_profile, L"C:\\color\\a.icm");
    for (const auto& note : backend->notes()) {
        EXPECT_EQ(note.window, window.window);
        EXPECT_EQ(note.message, window.message);
    }
    plan(0);  // the same plan again: nothing is missing
    // There is no event for a decode that does not happen, so the worker gets a moment in which it
    // could start one.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(backend->jobs().size(), 3u);
    const auto c = cache->counters();
    EXPECT_EQ(c.reads, 3u);
    // The window's put of 0 counts as neither a read nor a store.
    EXPECT_EQ(c.stores, 3u);
    EXPECT_EQ(c.plan_updates, 2u);
    FakePicture out;
    EXPECT_EQ(cache->get(key(9), out, 3000), GetResult::hit);
    EXPECT_EQ(out.job.key, key(9));
}

TEST_F(PrefetchCacheTest, PlanChangeDuringADecodeTakesTheNewCurrentPictureNext) {
    start();
    backend->hold();
    plan(0);
    ASSERT_TRUE(backend->wait_jobs(1));  // 0 is under way
    plan(5, 10, -1);                      // 5, 4, 3, 6
    backend->release();
    ASSERT_TRUE(backend->wait_jobs(2));
    EXPECT_EQ(backend->jobs()[1].key, key(5));
    // The finished 0 was flipped past: thrown away unstored and unannounced.
    backend->release();
    ASSERT_TRUE(backend->wait_notes(1));
    FakePicture out;
    EXPECT_FALSE(cache->peek(key(0), out));
    EXPECT_EQ(cache->counters().dropped, 1u);
    EXPECT_EQ(cache->counters().evicted_outside_plan, 0u);
}

TEST_F(PrefetchCacheTest, DecodingHoldsFromTheStartOfADecodeToItsEnd) {
    start();
    EXPECT_FALSE(cache->decoding());
    backend->hold();
    plan(0);
    ASSERT_TRUE(backend->wait_jobs(1));
    EXPECT_TRUE(cache->decoding());  // the counters alone cannot tell: nothing is stored yet
    backend->release_all();
    // The release also lets the rest of the plan, 1, 2 and 9, decode, so the flag may rise again;
    // a single moment without a decode is enough here.
    EXPECT_TRUE(eventually([&] { return !cache->decoding(); }));
}

TEST_F(PrefetchCacheTest, WaitingGetReceivesExactlyTheDecodedKey) {
    // The window's picture takes 10 bytes and the worker's 100. With 50 allowed, the total of 110
    // pushes out picture 1, since 0 is the current one.
    struct Case { std::uint64_t budget; bool stays; } cases[] = {{100 * MB, true}, {50, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget);
        auto b = std::make_unique<ScriptedBackend>();
        ScriptedBackend& worker = *b;
        PrefetchCache<FakePicture> cache(std::move(b));
        // Declared after the cache and so destroyed before it: a failed assertion that leaves the
        // loop lets the worker go first, and the cache's destructor does not wait on a held
        // decode.
        Unhold unhold{worker};
        CacheSettings s;
        s.budget = c.budget;
        ASSERT_TRUE(cache.start(window, s));
        worker.hold();
        worker.size(key(1), 100);
        cache.put(key(0), 0, own(10));
        cache.set_plan({{key(0), 0}, {key(1), 1}}, 0, 10, 1);
        ASSERT_TRUE(worker.wait_jobs(1));
        std::thread releaser([&] {
            // Releasing earlier could let the decode finish before get is called, which would then
            // be a hit and not a wait.
            if (eventually([&] { return cache.waiting_callers() == 1; })) worker.release();
            else worker.release_all();
        });
        FakePicture out;
        EXPECT_EQ(cache.get(key(1), out, 10000), GetResult::waited);
        releaser.join();
        EXPECT_EQ(out.job.key, key(1));
        EXPECT_EQ(out.bytes, 100u);
        ASSERT_TRUE(worker.wait_notes(1));  // the message is posted either way
        // Over the budget the entry is evicted at once, yet the waiting caller got it.
        FakePicture again;
        EXPECT_EQ(cache.peek(key(1), again), c.stays);
        EXPECT_EQ(cache.holds(key(1)), c.stays);
        // A picture evicted as soon as it arrives does not count as a store.
        EXPECT_EQ(cache.counters().stores, c.stays ? 1u : 0u);
        EXPECT_EQ(cache.counters().evicted_over_budget, c.stays ? 0u : 1u);
        EXPECT_EQ(cache.waiting_callers(), 0);
    }
}

TEST_F(PrefetchCacheTest, GetOfAnotherKeyNeverWaitsOnADecode) {
    start();
    backend->hold();
    cache->put(key(0), 0, own(10));
    plan(0);
    ASSERT_TRUE(backend->wait_jobs(1));  // 1 is held in the decoder
    FakePicture out;
    EXPECT_EQ(cache->get(key(0), out, 3000), GetResult::hit);
    EXPECT_EQ(out.bytes, 10u);
    EXPECT_EQ(cache->get(key(2), out, 3000), GetResult::missed);  // another key in flight: the window decodes
    EXPECT_FALSE(cache->is_coming(key(2)));                        // and the worker leaves it to the window
    EXPECT_TRUE(cache->is_coming(key(1)));
    EXPECT_TRUE(cache->peek(key(0), out));
    EXPECT_EQ(cache->waiting_callers(), 0);
}

TEST_F(PrefetchCacheTest, GetThatTimesOutLeavesTheKeyToTheWindowAndKeepsTheLateResult) {
    start();
    backend->hold();
    plan(0);
    ASSERT_TRUE(backend->wait_jobs(1));
    FakePicture out;
    // The decode is held, so get waits its 20 ms in vain and gives up.
    EXPECT_EQ(cache->get(key(0), out, 20), GetResult::missed);
    backend->release();
    ASSERT_TRUE(backend->wait_notes(1));
    EXPECT_TRUE(cache->peek(key(0), out));  // the worker's result still went into the cache
    cache->put(key(0), 0, own(77));         // and the window's own result replaces it
    // A cached picture needs no waiting, so a timeout of 0 is enough for a hit.
    EXPECT_EQ(cache->get(key(0), out, 0), GetResult::hit);
    EXPECT_EQ(out.bytes, 77u);
}

TEST_F(PrefetchCacheTest, ProfileChangeDuringADecodeDropsTheResultAndDecodesAgain) {
    start();
    backend->hold();
    plan_of({{0, false, false}}, 0);
    ASSERT_TRUE(backend->wait_jobs(1));
    // The profile given to start again: nothing changes, so the decode under way stays valid.
    EXPECT_FALSE(cache->set_monitor_profile(L"C:\\color\\a.icm"));
    EXPECT_TRUE(cache->set_monitor_profile(L"C:\\color\\b.icm"));
    backend->release();
    ASSERT_TRUE(backend->wait_jobs(2));
    EXPECT_EQ(backend->jobs()[1].key, key(0));
    EXPECT_EQ(backend->jobs()[1].monitor_profile, L"C:\\color\\b.icm");
    // The second decode is held, so a note here could have come from nothing but the dropped first
    // one.
    EXPECT_TRUE(backend->notes().empty());  // nothing is announced for the dropped result
    backend->release();
    ASSERT_TRUE(backend->wait_notes(1));
    FakePicture out;
    ASSERT_TRUE(cache->peek(key(0), out));
    EXPECT_EQ(out.job.monitor_profile, L"C:\\color\\b.icm");
    // The dropped decode still counts as a read.
    EXPECT_EQ(cache->counters().reads, 2u);
    EXPECT_EQ(cache->counters().stores, 1u);
}

TEST_F(PrefetchCacheTest, BoxChangeDuringADecodeDropsFittedPicturesAndKeepsFullOnes) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full);
        auto b = std::make_unique<ScriptedBackend>();
        ScriptedBackend& worker = *b;
        PrefetchCache<FakePicture> cache(std::move(b));
        Unhold unhold{worker};
        CacheSettings s;
        s.box_width = 1024;
        s.box_height = 640;
        s.budget = 100 * MB;
        ASSERT_TRUE(cache.start(window, s));
        worker.hold();
        cache.set_plan({{key(0, full), 0}}, 0, 10, 1);
        ASSERT_TRUE(worker.wait_jobs(1));
        EXPECT_TRUE(cache.set_decode_box(2048, 1280));
        worker.release();
        // The fitted picture was made for the old 1024 box and must be decoded again. The
        // full-size one does not depend on the box, so it is kept with the old width in its job.
        if (!full) {
            ASSERT_TRUE(worker.wait_jobs(2));
            EXPECT_EQ(worker.jobs()[1].box_width, 2048);
            worker.release();
        }
        ASSERT_TRUE(worker.wait_notes(1));
        FakePicture out;
        ASSERT_TRUE(cache.peek(key(0, full), out));
        EXPECT_EQ(out.job.box_width, full ? 1024 : 2048);
        EXPECT_EQ(cache.counters().reads, full ? 1u : 2u);
    }
}

TEST_F(PrefetchCacheTest, GetWaitsOnlyForADecodeItsResultWillBeKept) {
    struct Case {
        const char* what;
        bool full;
        bool new_box;
        bool new_profile;
        bool waits;
    } cases[] = {
        {"settings unchanged", false, false, false, true},
        {"fitted picture, new box", false, true, false, false},
        {"full-size picture, new box", true, true, false, true},
        {"new monitor profile", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = std::make_unique<ScriptedBackend>();
        ScriptedBackend& worker = *b;
        PrefetchCache<FakePicture> cache(std::move(b));
        Unhold unhold{worker};
        CacheSettings s;
        s.box_width = 1024;
        s.box_height = 640;
        s.budget = 100 * MB;
        s.monitor_profile = L"C:\\color\\a.icm";
        ASSERT_TRUE(cache.start(window, s));
        worker.hold();
        cache.set_plan({{key(0, c.full), 0}}, 0, 10, 1);
        ASSERT_TRUE(worker.wait_jobs(1));
        if (c.new_box) {
            ASSERT_TRUE(cache.set_decode_box(2048, 1280));
        }
        if (c.new_profile) {
            ASSERT_TRUE(cache.set_monitor_profile(L"C:\\color\\b.icm"));
        }
        // The decode is let go only once get waits for it, or once get has returned without waiting.
        std::atomic<bool> returned{false};
        std::atomic<bool> saw_waiter{false};
        std::thread releaser([&] {
            eventually([&] { return returned.load() || cache.waiting_callers() == 1; });
            // Read before the release: a get that is waiting stays counted while the decode is
            // held, whereas afterwards it could already have left.
            saw_waiter = cache.waiting_callers() == 1;
            worker.release();
        });
        FakePicture out;
        const GetResult got = cache.get(key(0, c.full), out, 10000);
        // Ends the releaser's polling when get came back without waiting; otherwise it would run
        // to its 10 s limit.
        returned = true;
        releaser.join();
        EXPECT_EQ(saw_waiter.load(), c.waits);
        EXPECT_EQ(got, c.waits ? GetResult::waited : GetResult::missed);
    }
}

// A file command (Delete) takes the file out of the worker's hands first: the decode of it under way
// is waited out and kept, the plan's other pictures of it wait for the window's next plan, and the
// worker goes on with the other files meanwhile.
TEST_F(PrefetchCacheTest, ARenamedFileKeepsItsPicturesUnderTheNewName) {
    start();
    cache->put(key(0), 0, own(10));
    cache->put(key(0, true), 0, own(20));
    cache->put(key(1), 1, own(30));
    CacheKey renamed = key(0);
    renamed.path = L"D:\\pics\\renamed.jpg";
    CacheKey renamed_full = key(0, true);
    renamed_full.path = renamed.path;
    cache->rename_file(key(0).path, renamed.path);
    EXPECT_TRUE(cache->holds(renamed));
    EXPECT_TRUE(cache->holds(renamed_full));
    EXPECT_FALSE(cache->holds(key(0)));
    EXPECT_TRUE(cache->holds(key(1))) << "other files stay as they are";
    FakePicture got;
    ASSERT_TRUE(cache->peek(renamed_full, got));
    EXPECT_EQ(got.bytes, 20u);

    // Renamed onto a name already stored: the picture stored under it stays.
    cache->rename_file(key(1).path, renamed.path);
    ASSERT_TRUE(cache->peek(renamed, got));
    EXPECT_EQ(got.bytes, 10u);
    EXPECT_FALSE(cache->holds(key(1)));
}

TEST_F(PrefetchCacheTest, LetGoOfAFileWaitsOutItsDecodeAndStartsNoneOfItUntilTheNextPlan) {
    start();
    backend->hold();
    cache->put(key(0), 0, own(10));
    plan_of({{1, false, false}, {1, true, false}, {2, false, false}}, 1);
    ASSERT_TRUE(backend->wait_jobs(1));  // 1 is in the decoder
    std::atomic<bool> returned{false};
    auto let_go = std::async(std::launch::async, [&] {
        const bool done = cache->let_go_of_file(key(1).path, 10000);
        returned = true;
        return done;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(returned) << "returned while the file's decode was under way";
    backend->release();
    EXPECT_TRUE(let_go.get());
    EXPECT_TRUE(cache->holds(key(1)));  // the waited-out result is kept: a show may wait for it

    ASSERT_TRUE(backend->wait_jobs(2));
    EXPECT_EQ(backend->jobs()[1].key, key(2));  // not the full-size picture of the same file
    EXPECT_TRUE(cache->is_coming(key(1, true)));  // still planned: it comes with the next plan
    backend->release();
    ASSERT_TRUE(backend->wait_notes(2));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(backend->jobs().size(), 2u);

    plan_of({{1, false, false}, {1, true, false}, {2, false, false}}, 1);  // the command is done
    ASSERT_TRUE(backend->wait_jobs(3));
    EXPECT_EQ(backend->jobs()[2].key, key(1, true));
}

TEST_F(PrefetchCacheTest, LetGoOfAFileWaitsOnlyForADecodeOfThatFileAndOnlyAsLongAsAsked) {
    struct Case {
        const char* what;
        std::vector<PlanItem> plan;  // its first picture is held in the decoder; none when empty
        int asked;                   // the picture whose file is let go
        bool let_go;
    } cases[] = {
        {"nothing in the decoder", {}, 1, true},
        {"another file in the decoder", {{key(2), 2}}, 1, true},
        {"the file in the decoder", {{key(1), 1}}, 1, false},
        {"the file's full-size picture in the decoder", {{key(1, true), 1}}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = std::make_unique<ScriptedBackend>();
        ScriptedBackend& worker = *b;
        PrefetchCache<FakePicture> cache(std::move(b));
        Unhold unhold{worker};
        ASSERT_TRUE(cache.start(window, CacheSettings{}));
        worker.hold();
        if (!c.plan.empty()) {
            cache.set_plan(c.plan, c.plan.front().index, 10, 1);
            ASSERT_TRUE(worker.wait_jobs(1));
        }
        EXPECT_EQ(cache.let_go_of_file(key(c.asked).path, 20), c.let_go);
        EXPECT_EQ(cache.decoding(), !c.plan.empty()) << "the decode under way goes on";
        worker.release();
        if (!c.plan.empty()) {
            ASSERT_TRUE(worker.wait_notes(1));
        }
        EXPECT_TRUE(cache.let_go_of_file(key(c.asked).path, 0));
    }
}

TEST_F(PrefetchCacheTest, PictureThatDoesNotFitIsGivenUpUntilTheCurrentPictureChanges) {
    start(50);
    backend->size(key(1), 100);
    cache->put(key(0), 0, own(10));
    plan_of({{0, false, false}, {1, false, false}}, 0);
    ASSERT_TRUE(backend->wait_notes(1));  // stored, evicted over the budget, still announced
    EXPECT_FALSE(cache->is_coming(key(1)));
    plan_of({{0, false, false}, {1, false, false}}, 0);  // same current picture: still given up
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(cache->counters().reads, 1u);
    EXPECT_EQ(cache->counters().stores, 0u);
    EXPECT_EQ(cache->counters().evicted_over_budget, 1u);

    // Now current: decoded again and kept over the budget; 0 is evicted for it, and not decoded
    // again: beside a current picture past the budget by itself it would go at once.
    plan_of({{1, false, false}, {0, false, false}}, 1);
    ASSERT_TRUE(backend->wait_notes(2));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(paths(backend->jobs()), (std::vector<std::wstring>{key(1).path, key(1).path}));
    FakePicture out;
    EXPECT_TRUE(cache->peek(key(1), out));
    EXPECT_FALSE(cache->peek(key(0), out));
    EXPECT_EQ(cache->counters().stores, 1u);
}

TEST_F(PrefetchCacheTest, StopDuringADecodeWaitsForItAndDropsTheResult) {
    start();
    backend->hold();
    plan_of({{0, false, false}}, 0);
    ASSERT_TRUE(backend->wait_jobs(1));
    std::atomic<bool> stopped{false};
    // stop blocks until the decode returns, so it needs a thread of its own while this one holds
    // the decoder.
    std::thread stopper([&] {
        cache->stop();
        stopped = true;
    });
    // A key being decoded reads as coming as long as the cache runs, so false here shows that stop
    // has begun and is now waiting.
    ASSERT_TRUE(eventually([&] { return !cache->is_coming(key(0)); }));  // stopping
    EXPECT_FALSE(stopped);
    backend->release();
    stopper.join();
    EXPECT_TRUE(backend->wait_decoded(1));
    EXPECT_EQ(backend->ends(), 1);
    EXPECT_TRUE(backend->notes().empty());
    FakePicture out;
    EXPECT_FALSE(cache->peek(key(0), out));
    EXPECT_EQ(cache->get(key(0), out, 3000), GetResult::missed);
    EXPECT_EQ(cache->counters().reads, 1u);  // the counters survive
    EXPECT_EQ(cache->counters().stores, 0u);
}

TEST_F(PrefetchCacheTest, AskingToStopDuringADecodeReturnsAtOnceAndStartsNoOtherDecode) {
    start();
    backend->hold();
    plan(0);  // three pictures planned; the first is held in its decode
    ASSERT_TRUE(backend->wait_jobs(1));
    cache->ask_to_stop();  // returns while the decode is held: nothing here waits for it
    EXPECT_TRUE(cache->decoding()) << "a program that is ending learns that a codec call still runs";
    EXPECT_FALSE(cache->is_coming(key(0)));
    FakePicture out;
    EXPECT_EQ(cache->get(key(0), out, 3000), GetResult::missed) << "nobody waits for the decode";
    backend->release_all();
    ASSERT_TRUE(eventually([&] { return !cache->decoding(); }));
    cache->stop();
    EXPECT_EQ(backend->jobs().size(), 1u) << "no planned picture was started after the request";
    EXPECT_TRUE(backend->notes().empty());
    EXPECT_FALSE(cache->peek(key(0), out));
    EXPECT_EQ(backend->ends(), 1);
}

TEST_F(PrefetchCacheTest, PutAloneDoesNotWakeTheWorker) {
    start(50);
    backend->hold();
    FakePicture out;
    // A miss hands the key to the window, and the worker then skips it. That lets the plan below
    // name both pictures and still leave no work.
    EXPECT_EQ(cache->get(key(0), out, 3000), GetResult::missed);  // the window decodes both itself
    EXPECT_EQ(cache->get(key(1), out, 3000), GetResult::missed);
    plan_of({{0, false, false}, {1, false, false}}, 0);  // nothing left for the worker
    std::this_thread::sleep_for(100ms);                  // which has looked and gone to sleep
    cache->put(key(1), 1, own(100));  // over the budget: evicted, and 1 is the worker's to decode again
    FakePicture gone;
    EXPECT_FALSE(cache->peek(key(1), gone));
    // Evicting the window's picture ends its claim on the key, so the worker may take it, but put
    // does not wake the worker to do so.
    EXPECT_TRUE(cache->is_coming(key(1)));
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(backend->jobs().empty());
    plan_of({{0, false, false}, {1, false, false}}, 0);  // the next plan change wakes it
    ASSERT_TRUE(backend->wait_jobs(1));
    // Picture 0 comes first in the plan but is still claimed by the window's missed get.
    EXPECT_EQ(backend->jobs()[0].key, key(1));
}

TEST_F(PrefetchCacheTest, WorkerThatCannotBeginReadsAsNotRunning) {
    plan_of({{0, false, false}}, 0);
    EXPECT_FALSE(cache->is_coming(key(0)));  // never started
    backend->fail_begin(1);
    start();
    ASSERT_TRUE(backend->wait_begins(1));
    // Right after start the key may still read as coming; it stops once the worker's begin has
    // returned false.
    ASSERT_TRUE(eventually([&] { return !cache->is_coming(key(0)); }));
    FakePicture out;
    EXPECT_EQ(cache->get(key(0), out, 3000), GetResult::missed);
    // A begin that failed is not matched by an end.
    EXPECT_EQ(backend->ends(), 0);

    start();  // a later start tries again
    ASSERT_TRUE(backend->wait_begins(2));
    plan_of({{0, false, false}, {1, false, false}}, 0);
    ASSERT_TRUE(backend->wait_notes(1));
    EXPECT_EQ(backend->jobs()[0].key, key(1));  // 0 stays the window's own decode
}

TEST_F(PrefetchCacheTest, ADecodeThatThrowsIsStoredAsFailedAndTheWorkerGoesOn) {
    start();
    backend->throw_in_decode(key(1), Thrown::bad_alloc);
    backend->throw_in_decode(key(2), Thrown::runtime_error);
    backend->throw_in_decode(key(9), Thrown::not_an_exception_class);
    cache->put(key(0), 0, own(400));
    plan(0);  // 0, 1, 2, 9
    ASSERT_TRUE(backend->wait_notes(3)) << "each failed record is announced as a decode is";
    EXPECT_EQ(backend->faults(),
              (std::vector<DecodeFault>{DecodeFault::out_of_memory, DecodeFault::unexpected, DecodeFault::unexpected}));
    const struct { CacheKey key; std::int32_t result; } stored[] = {
        {key(1), out_of_memory_code}, {key(2), unexpected_code}, {key(9), unexpected_code}};
    for (const auto& s : stored) {
        FakePicture out;
        EXPECT_EQ(cache->get(s.key, out, 0), GetResult::hit);
        EXPECT_EQ(out.result, s.result);
        EXPECT_EQ(out.job.key, s.key);
    }
    EXPECT_EQ(cache->total_bytes(), 400u) << "failed records are charged nothing";

    // The worker still runs: the next picture is decoded as usual.
    backend->stop_throwing();
    plan(1);  // 1, 2, 3, 0
    ASSERT_TRUE(backend->wait_notes(4));
    EXPECT_EQ(backend->jobs()[3].key, key(3));
    EXPECT_EQ(backend->ends(), 0);
}

TEST_F(PrefetchCacheTest, AFaultOutsideTheDecodeEndsTheWorkerAsAFailedBeginDoes) {
    start();
    backend->throw_in_decode(key(1), Thrown::bad_alloc);
    backend->throw_in_failed();
    cache->put(key(0), 0, own(400));
    plan(0);
    ASSERT_TRUE(eventually([&] { return backend->ends() == 1; })) << "the worker undid its begin";
    EXPECT_FALSE(cache->is_coming(key(2)));
    FakePicture out;
    EXPECT_EQ(cache->get(key(1), out, 3000), GetResult::missed) << "nobody waits for the ended worker";
    EXPECT_TRUE(backend->notes().empty());

    backend->stop_throwing();
    start();  // the next open brings a new worker
    ASSERT_TRUE(backend->wait_begins(2));
    plan(0);
    ASSERT_TRUE(backend->wait_notes(1));
    EXPECT_EQ(backend->jobs()[1].key, key(2)) << "1 became the window's own decode";
}

TEST_F(PrefetchCacheTest, FailedDecodesAreCachedAndChargedNothing) {
    start();
    backend->fail(key(1));
    cache->put(key(0), 0, own(400));
    plan_of({{0, false, false}, {1, false, false}}, 0);
    ASSERT_TRUE(backend->wait_notes(1));
    FakePicture out;
    EXPECT_EQ(cache->get(key(1), out, 3000), GetResult::hit);
    EXPECT_EQ(out.result, failed_code);
    // These are the window's 400 bytes; the failure is stored with a size of 1000 but charged 0.
    EXPECT_EQ(cache->total_bytes(), 400u);
    EXPECT_EQ(cache->counters().stores, 1u);
}

TEST_F(PrefetchCacheTest, IsComingTellsWhatTheWorkerWillDeliver) {
    start();
    backend->hold();
    cache->put(key(5), 5, own(10));
    plan_of({{0, false, false}, {1, false, false}, {2, false, false}, {5, false, false}}, 0);
    ASSERT_TRUE(backend->wait_jobs(1));
    FakePicture out;
    // With a timeout of 0 this does not wait; its effect is to claim picture 2 for the window.
    EXPECT_EQ(cache->get(key(2), out, 0), GetResult::missed);
    EXPECT_TRUE(cache->is_coming(key(5)));   // cached
    EXPECT_TRUE(cache->is_coming(key(0)));   // being decoded
    EXPECT_TRUE(cache->is_coming(key(1)));   // planned
    EXPECT_FALSE(cache->is_coming(key(2)));  // the window's own decode
    EXPECT_FALSE(cache->is_coming(key(3)));  // not planned
    // The plan names the fitted version of 1, and that says nothing about the full-size one.
    EXPECT_FALSE(cache->is_coming(key(1, true)));
}

TEST_F(PrefetchCacheTest, PlanAndBudgetEvictWithCounters) {
    start(100 * MB);
    backend->hold();  // the worker stays in its first decode; only the window's entries count
    for (int i : {3, 4, 5, 7}) cache->put(key(i), i, own(40 * MB));
    cache->put(key(6), 2, own(40 * MB));  // an index from before the list changed; the plan corrects it
    EXPECT_EQ(cache->total_bytes(), 200 * MB);  // no plan yet: nothing is evicted, whatever the total
    // Picture 3 is outside this plan and goes first, leaving 160 MB. That is over the 100 MB
    // budget, so 4 and 7 go too and 5 and 6 remain with 80 MB.
    plan(5);                                    // 5, 6, 7, 4
    FakePicture out;
    for (int i : {3, 4, 7}) EXPECT_FALSE(cache->peek(key(i), out)) << i;
    for (int i : {5, 6}) EXPECT_TRUE(cache->peek(key(i), out)) << i;
    const auto c = cache->counters();
    EXPECT_EQ(c.evicted_outside_plan, 1u);
    EXPECT_EQ(c.evicted_over_budget, 2u);
    EXPECT_EQ(cache->total_bytes(), 80 * MB);

    // Every version of a victim index goes; the current index stays even when it alone is too large.
    plan_of({{5, true, false}, {5, false, false}, {6, false, false}, {6, true, false}}, 5);
    cache->put(key(6, true), 6, own(1));
    // The total reaches 280 MB and one byte. Both versions of 6 go, which adds 2 to the evictions
    // counted, and the two versions of 5 remain with 240 MB, over the budget because 5 is current.
    cache->put(key(5, true), 5, own(200 * MB));
    EXPECT_TRUE(cache->peek(key(5, true), out));
    EXPECT_FALSE(cache->peek(key(6, false), out));
    EXPECT_FALSE(cache->peek(key(6, true), out));
    EXPECT_EQ(cache->total_bytes(), 240 * MB);
    EXPECT_EQ(cache->counters().evicted_over_budget, 4u);
}

TEST_F(PrefetchCacheTest, BoxAndProfileChangesDropWhatDependedOnThem) {
    // The cache was not started here: puts, settings and lookups work without a worker. The keys
    // cover fitted and full-size versions, with and without the sensor flag, and it is the full
    // flag that decides what a new box drops.
    for (const auto& k : {key(1), key(1, true), key(2, false, true), key(2, true, true)}) cache->put(k, 1, own(10));
    EXPECT_FALSE(cache->set_decode_box(0, 0));  // unchanged
    EXPECT_TRUE(cache->set_decode_box(1024, 640));
    FakePicture out;
    EXPECT_FALSE(cache->peek(key(1), out));
    EXPECT_FALSE(cache->peek(key(2, false, true), out));
    EXPECT_TRUE(cache->peek(key(1, true), out));
    EXPECT_TRUE(cache->peek(key(2, true, true), out));
    EXPECT_FALSE(cache->set_monitor_profile(L""));
    EXPECT_TRUE(cache->set_monitor_profile(L"C:\\color\\b.icm"));
    // A new profile drops the full-size pictures too, which the box change had spared.
    EXPECT_EQ(cache->total_bytes(), 0u);
    const auto c = cache->counters();
    EXPECT_EQ(c.evicted_outside_plan + c.evicted_over_budget, 0u);  // these evictions are not counted

    // Refitted in the same box (a window grown within it): the fitted pictures go, full-size ones stay.
    for (const auto& k : {key(1), key(1, true)}) cache->put(k, 1, own(10));
    cache->refit_pictures();
    EXPECT_FALSE(cache->peek(key(1), out));
    EXPECT_TRUE(cache->peek(key(1, true), out));
    EXPECT_FALSE(cache->set_decode_box(1024, 640)) << "the box stays";
}

// True when another thread can take the cache's lock within a bound.
bool lock_is_free(const PrefetchCache<FakePicture>& cache) {
    std::promise<void> answered;
    auto answer = answered.get_future();
    // The check needs a second thread: the caller may hold the lock itself. The promise moves into
    // that thread so that it is still there when the thread is detached; the cache is captured by
    // reference and has to outlive it.
    std::thread probe([&cache, a = std::move(answered)]() mutable {
        cache.total_bytes();
        a.set_value();
    });
    if (answer.wait_for(2s) == std::future_status::ready) {
        probe.join();
        return true;
    }
    probe.detach();  // it ends once the lock is let go
    return false;
}

TEST_F(PrefetchCacheTest, PicturesAreReleasedOutsideTheLock) {
    std::atomic<int> releases{0};
    std::atomic<int> under_lock{0};
    // Probes may run on the worker as well as on this thread, so they use a plain pointer to the
    // cache and atomic counters.
    auto* c = cache.get();
    auto make_probe = [&releases, &under_lock, c] {
        return std::make_shared<ReleaseProbe>(ReleaseProbe{[&releases, &under_lock, c] {
            ++releases;
            // Runs inside the release of a picture. If that happened with the cache's lock held,
            // the helper thread could not read the total within 2 s.
            if (!lock_is_free(*c)) ++under_lock;
        }});
    };
    auto watched = [&](std::uint64_t bytes) {
        FakePicture p = own(bytes);
        p.probe = make_probe();
        return p;
    };
    backend->probe_with(make_probe);
    backend->hold();
    start(100);

    struct Road { const char* name; std::function<void()> run; int releases; } roads[] = {
        {"over the budget", [&] {
             // Without a plan nothing is evicted, so the three puts bring the total to 190 bytes.
             // The plan then applies the budget of 100: 2 goes, and 0 and 1 fill it exactly.
             cache->put(key(0), 0, watched(10));
             cache->put(key(1), 1, watched(90));
             cache->put(key(2), 2, watched(90));
             plan_of({{0, false, false}, {1, false, false}, {2, false, false}}, 0);  // 2 goes
         }, 1},
        {"outside the plan", [&] { cache->put(key(7), 7, watched(10)); }, 1},
        {"put replacing an entry", [&] { cache->put(key(0), 0, watched(10)); }, 1},
        {"box change", [&] { cache->set_decode_box(64, 64); }, 2},  // the worker now decodes 0, held
        {"profile change", [&] { cache->put(key(1), 1, watched(10)); cache->set_monitor_profile(L"p"); }, 1},
        // The entry, and the worker's result dropped after the profile change or at the stop.
        {"stop", [&] { cache->put(key(2), 2, watched(10)); backend->release_all(); cache->stop(); }, 2},
    };
    // The roads share one cache and each starts from what the one before left, so their order
    // matters; stop comes last and lets the held decode go first, since it waits for it.
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        const int before = releases;
        road.run();
        EXPECT_GE(releases - before, road.releases);
    }
    EXPECT_EQ(under_lock, 0);
}

// --- A pool of decoders ------------------------------------------------------------------------------

std::set<CacheKey> keys_of(const std::vector<PrefetchJob>& jobs) {
    std::set<CacheKey> out;
    for (const auto& j : jobs) out.insert(j.key);
    return out;
}

TEST_F(PrefetchCacheTest, PoolDecodesThePlanAtOnceInTheDirectionOfTravelNeverTwiceOneKey) {
    pool(3);
    start();
    backend->hold();
    plan(5, 10, -1);  // 5, 4, 3, 6
    ASSERT_TRUE(backend->wait_jobs(3));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(keys_of(backend->jobs()), (std::set<CacheKey>{key(5), key(4), key(3)})) << "backwards first";
    EXPECT_EQ(backend->jobs().size(), 3u) << "one behind waits for a free decoder";
    EXPECT_TRUE(cache->decoding());

    plan(5, 10, -1);  // the same plan again: no second decoder on a key in flight
    backend->release(key(3));
    ASSERT_TRUE(backend->wait_jobs(4));
    EXPECT_EQ(backend->jobs()[3].key, key(6));
    backend->release_all();
    ASSERT_TRUE(backend->wait_notes(4));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(backend->jobs().size(), 4u);
    for (int i : {3, 4, 5, 6}) EXPECT_TRUE(cache->holds(key(i))) << i;
    EXPECT_EQ(cache->counters().stores, 4u);
    EXPECT_EQ(cache->counters().workers, 3);
    EXPECT_EQ(backend->foreign_decodes(), 0) << "each decode runs on a worker that began on its thread";
}

// Box 100 x 100: each job reserves 40,000 bytes until it ends; a decoded picture takes 1,000.
TEST_F(PrefetchCacheTest, BudgetCountsEveryPictureInFlightAndTheNearestAlwaysStart) {
    pool(5);
    CacheSettings s;
    s.box_width = 100;
    s.box_height = 100;
    s.budget = 130000;
    ASSERT_TRUE(cache->start(window, s));
    backend->hold();
    plan(0);  // 0, 1, 2, 9
    ASSERT_TRUE(backend->wait_jobs(3));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(keys_of(backend->jobs()), (std::set<CacheKey>{key(0), key(1), key(2)}))
        << "9 would pass the budget with three pictures in flight, though two decoders are free";

    backend->release(key(0));  // stored at 1,000 bytes: its reservation is free
    ASSERT_TRUE(backend->wait_jobs(4));
    EXPECT_EQ(backend->jobs()[3].key, key(9));

    // Flipped past with a codec that cannot stop: 1, 2 and 9 still hold their reservations. The
    // current and the next picture start even so; the one after them waits.
    plan(5);  // 5, 6, 7, 4
    ASSERT_TRUE(backend->wait_jobs(6));
    std::this_thread::sleep_for(50ms);
    const auto jobs = backend->jobs();
    EXPECT_EQ(keys_of(std::vector<PrefetchJob>(jobs.begin() + 4, jobs.end())), (std::set<CacheKey>{key(5), key(6)}));
    EXPECT_EQ(backend->jobs().size(), 6u);

    for (int i : {1, 2, 9}) backend->release(key(i));
    ASSERT_TRUE(backend->wait_jobs(7));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(backend->jobs()[6].key, key(7)) << "room for one more once the abandoned decodes ended";
    EXPECT_EQ(backend->jobs().size(), 7u);
    EXPECT_EQ(cache->counters().dropped, 3u);
    FakePicture out;
    for (int i : {1, 2, 9}) EXPECT_FALSE(cache->peek(key(i), out)) << i;
    EXPECT_EQ(backend->notes().size(), 1u) << "only 0 was announced";
}

// A codec that holds the whole picture while it decodes: once a decode showed it, every job reserves it.
TEST_F(PrefetchCacheTest, WhatTheLastDecodeHeldIsReservedForEveryJob) {
    pool(4);
    CacheSettings s;
    s.box_width = 100;
    s.box_height = 100;  // the picture a job makes: 40,000 bytes
    s.budget = 130000;
    ASSERT_TRUE(cache->start(window, s));
    backend->hold();
    FakePicture shown = own(1000);
    shown.need = 70000;  // the window's own decode of 0 held this much
    cache->put(key(0), 0, shown);
    plan(0);  // 0, 1, 2, 9
    ASSERT_TRUE(backend->wait_jobs(1));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(backend->jobs().size(), 1u) << "1 always starts; 2 would take 1,000 + 2 x 70,000 past the budget";
    EXPECT_EQ(backend->jobs()[0].key, key(1));
    backend->release_all();
    ASSERT_TRUE(backend->wait_notes(3));
    EXPECT_EQ(cache->counters().stores, 3u) << "the rest follow one at a time";
}

// Before any decode told what one holds, the folder's first neighbours wait for the current picture's.
TEST_F(PrefetchCacheTest, UntilADecodeToldWhatItHoldsOnlyTheCurrentPictureDecodes) {
    pool(4);
    CacheSettings s;
    s.box_width = 100;
    s.box_height = 100;
    s.budget = 100 * MB;
    s.first_decode_alone = true;
    ASSERT_TRUE(cache->start(window, s));
    backend->hold();
    plan(0);  // 0, 1, 2, 9
    ASSERT_TRUE(backend->wait_jobs(1));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(backend->jobs().size(), 1u) << "1, 2 and 9 wait while 0 decodes";
    EXPECT_EQ(backend->jobs()[0].key, key(0));
    backend->release(key(0));
    ASSERT_TRUE(backend->wait_notes(1));
    ASSERT_TRUE(backend->wait_jobs(4)) << "told, the rest start together";
    backend->release_all();
    ASSERT_TRUE(backend->wait_notes(4));
}

TEST_F(PrefetchCacheTest, ADecodeFlippedPastStopsAtItsNextBandAndNoneStartsThePlanNoLongerWants) {
    pool(2);
    start();
    backend->hold();
    plan_of({{0, false, false}, {1, false, false}}, 0);
    ASSERT_TRUE(backend->wait_jobs(2));

    // Away and back before the codec asked: the decodes go on as if nothing happened. What the
    // plan in between wanted (3, 4, 5, 2) found no free decoder and is never started.
    plan(3);
    plan_of({{0, false, false}, {1, false, false}}, 0);
    backend->next_band();
    backend->release(key(0));
    ASSERT_TRUE(backend->wait_notes(1));
    EXPECT_TRUE(cache->holds(key(0)));
    EXPECT_TRUE(backend->cut_short().empty());

    // Flipped past: 1 stops at its next band and is thrown away.
    plan(5);  // 5, 6, 7, 4
    ASSERT_TRUE(backend->wait_jobs(3));  // the decoder 0 left takes 5
    EXPECT_EQ(backend->jobs()[2].key, key(5));
    EXPECT_TRUE(cache->is_coming(key(5)));
    EXPECT_FALSE(cache->is_coming(key(1)));
    FakePicture out;
    EXPECT_EQ(cache->get(key(1), out, 10000), GetResult::missed) << "nobody waits for an abandoned decode";
    backend->next_band();
    ASSERT_TRUE(backend->wait_jobs(4));
    EXPECT_EQ(backend->cut_short(), (std::vector<CacheKey>{key(1)}));
    EXPECT_EQ(backend->jobs()[3].key, key(6));
    EXPECT_FALSE(cache->holds(key(1)));
    EXPECT_EQ(cache->counters().dropped, 1u);
    backend->release_all();
    ASSERT_TRUE(backend->wait_notes(5));  // 0, then 5, 6, 7, 4
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(keys_of(backend->jobs()), (std::set<CacheKey>{key(0), key(1), key(5), key(6), key(7), key(4)}));
    EXPECT_EQ(backend->jobs().size(), 6u);
    EXPECT_EQ(cache->counters().stores, 5u);
    EXPECT_EQ(backend->notes().size(), 5u) << "nothing is announced for the dropped decode";
}

TEST_F(PrefetchCacheTest, LetGoOfAFileWaitsForEveryDecoderOnIt) {
    pool(3);
    start();
    backend->hold();
    plan_of({{1, true, false}, {1, false, false}, {2, false, false}}, 1);  // both pictures of 1, and 2
    ASSERT_TRUE(backend->wait_jobs(3));
    std::atomic<bool> returned{false};
    auto let_go = std::async(std::launch::async, [&] {
        const bool done = cache->let_go_of_file(key(1).path, 10000);
        returned = true;
        return done;
    });
    backend->release(key(2));
    backend->release(key(1, true));
    ASSERT_TRUE(backend->wait_notes(2));
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(returned) << "returned while another decoder still read the file";
    backend->release(key(1));
    EXPECT_TRUE(let_go.get());
    EXPECT_TRUE(cache->holds(key(1)));
    EXPECT_TRUE(cache->holds(key(1, true)));
}

TEST_F(PrefetchCacheTest, StopAbandonsEveryDecodeInFlightAndJoinsEveryWorker) {
    pool(3);
    start();
    backend->hold();
    plan(0);
    ASSERT_TRUE(backend->wait_jobs(3));
    const auto jobs = backend->jobs();
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        cache->stop();
        stopped = true;
    });
    ASSERT_TRUE(eventually([&] { return !cache->is_coming(key(0)); }));  // stopping
    for (const auto& job : jobs) EXPECT_FALSE(job.still_wanted()) << "the codec may stop at once";
    EXPECT_FALSE(stopped);
    backend->release_all();
    stopper.join();
    EXPECT_EQ(backend->ends(), 3);
    EXPECT_EQ(backend->ended_on(), backend->begun_on()) << "each worker ends on the thread it began on";
    EXPECT_EQ(backend->begun_on().size(), 3u);
    EXPECT_TRUE(backend->notes().empty());
    EXPECT_EQ(cache->total_bytes(), 0u);
    EXPECT_FALSE(cache->decoding());
}

TEST_F(PrefetchCacheTest, PoolRunsWhileOneDecoderBeganAndStopsRunningWhenNoneDid) {
    struct Case { int failing; bool running; } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        pool(2);
        backend->fail_begin(c.failing);
        start();
        ASSERT_TRUE(backend->wait_begins(2));
        plan_of({{0, false, false}, {1, false, false}}, 0);
        if (c.running) {
            ASSERT_TRUE(backend->wait_notes(2)) << "the one decoder does all the work";
            EXPECT_TRUE(cache->holds(key(1)));
        } else {
            ASSERT_TRUE(eventually([&] { return !cache->is_coming(key(0)); }));
        }
    }
}


// The current picture's full-size record (200 bytes and a spare frame of 5,000) held beside its
// fitted one (100) while the view is back at fit.
TEST_F(PrefetchCacheTest, AHeldPictureLetsGoOfItsSpareThenOfItselfWhenTheBudgetIsShortAndIsNeverDecoded) {
    struct Case {
        std::uint64_t budget;
        std::uint64_t spare_after;
        bool held;
    } cases[] = {{10000, 5000, true}, {1000, 0, true}, {250, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        start(c.budget);
        FakePicture full = own(200);
        full.spare = std::make_shared<std::atomic<std::uint64_t>>(5000);
        cache->put(key(0), 0, own(100));
        cache->put(key(0, true), 0, full);
        plan_of({{0, true, false}, {0, false, false}}, 0, 1);  // at 1:1: wanted, kept whole past the budget
        EXPECT_EQ(full.spare->load(), 5000u);
        plan_of({{0, false, false}, {0, true, false, true}}, 0, 1);  // back at fit: held
        EXPECT_EQ(full.spare->load(), c.spare_after);
        EXPECT_EQ(cache->holds(key(0, true)), c.held);
        EXPECT_EQ(cache->is_coming(key(0, true)), c.held) << "a held picture gone is not decoded again";
        EXPECT_TRUE(cache->holds(key(0)));
        plan_of({{0, true, false}, {0, false, false}}, 0, 1);  // the next 1:1
        if (c.held) {
            FakePicture out;
            EXPECT_EQ(cache->get(key(0, true), out, 0), GetResult::hit);
        } else {
            ASSERT_TRUE(backend->wait_jobs(1));
            EXPECT_EQ(backend->jobs()[0].key, key(0, true)) << "wanted again, it is decoded again";
        }
        cache->stop();
        backend->release_all();
        pool(1);
    }
    // Held and not stored: never decoded.
    start();
    plan_of({{0, false, false}, {0, true, false, true}}, 0, 1);
    ASSERT_TRUE(backend->wait_notes(1));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(paths(backend->jobs()), (std::vector<std::wstring>{key(0).path}));
    EXPECT_FALSE(backend->jobs()[0].key.full);
    EXPECT_FALSE(cache->is_coming(key(0, true)));
}

// A huge current picture past the budget by itself (its codec frame behind its tiles): the next
// picture, evicted for it, is not decoded again beside it, and is once the current one is held.
TEST_F(PrefetchCacheTest, NoNeighbourDecodesBesideACurrentPicturePastTheBudgetByItself) {
    start(1000);
    backend->size(key(1), 100);
    FakePicture full = own(200);
    full.spare = std::make_shared<std::atomic<std::uint64_t>>(5000);
    cache->put(key(0), 0, own(100));
    cache->put(key(1), 1, own(100));
    cache->put(key(0, true), 0, full);
    plan_of({{0, true, false}, {0, false, false}, {1, false, false}}, 0, 2);
    EXPECT_FALSE(cache->holds(key(1)));
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(backend->jobs().empty()) << "1 would be evicted again at once";
    plan_of({{0, false, false}, {0, true, false, true}, {1, false, false}}, 0, 2);  // back at fit
    ASSERT_TRUE(backend->wait_notes(1));
    EXPECT_EQ(paths(backend->jobs()), (std::vector<std::wstring>{key(1).path}));
    EXPECT_TRUE(cache->holds(key(1)));
    EXPECT_TRUE(cache->holds(key(0, true)));
    EXPECT_EQ(full.spare->load(), 0u);
}

// 1:1 asked of a huge current picture while a neighbour decodes: the current picture's full-size
// decode will hold the whole picture (as much as its fitted decode held while it ran), past the
// budget by itself, so the neighbour stops at its next band and is decoded again back at fit.
// Beside a current picture within the budget it goes on.
TEST_F(PrefetchCacheTest, ANeighbourUnderWayStopsWhileTheCurrentPictureAtFullSizeIsPastTheBudget) {
    for (const bool huge : {true, false}) {
        SCOPED_TRACE(huge);
        pool(2);
        start(1000);
        backend->hold();
        backend->size(key(1), 100);
        backend->size(key(0, true), huge ? 5000 : 300);  // the whole picture
        FakePicture fitted = own(100);
        fitted.need = huge ? 5000 : 300;
        cache->put(key(0), 0, fitted);
        plan_of({{0, false, false}, {1, false, false}}, 0, 2);
        ASSERT_TRUE(backend->wait_jobs(1));
        plan_of({{0, true, false}, {0, false, false}, {1, false, false}}, 0, 2);  // 1:1
        ASSERT_TRUE(backend->wait_jobs(2));
        EXPECT_EQ(backend->jobs()[1].key, key(0, true));
        backend->next_band();
        if (!huge) {
            backend->release_all();
            ASSERT_TRUE(backend->wait_notes(2));
            EXPECT_TRUE(backend->cut_short().empty());
            EXPECT_TRUE(cache->holds(key(1)));
            EXPECT_TRUE(cache->holds(key(0, true)));
            continue;
        }
        ASSERT_TRUE(eventually([&] { return backend->cut_short() == std::vector<CacheKey>{key(1)}; }));
        backend->release(key(0, true));
        ASSERT_TRUE(backend->wait_notes(1));
        EXPECT_TRUE(cache->holds(key(0, true)));
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(backend->jobs().size(), 2u) << "1 is not decoded again beside the huge picture";
        EXPECT_TRUE(cache->is_coming(key(1)));
        plan_of({{0, false, false}, {0, true, false, true}, {1, false, false}}, 0, 2);  // back at fit
        backend->release_all();
        ASSERT_TRUE(backend->wait_jobs(3));
        EXPECT_EQ(backend->jobs()[2].key, key(1));
        ASSERT_TRUE(backend->wait_notes(2));
        EXPECT_TRUE(cache->holds(key(1)));
    }
}

}  // namespace
}  // namespace lx::core
