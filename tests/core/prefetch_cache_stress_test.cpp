// The cache and its worker under random traffic for a bounded time: plan changes in both directions,
// zooms, box and profile changes, gets, puts, lookups, files let go of, stops and restarts from a window
// thread, with three decoders, while a second thread reads the counters and the total. Decodes take random short times and
// sometimes fail or throw. Checks: no deadlock (a watchdog aborts when nothing moves), no decode of a
// file let go of starts before the next plan, the cache's total never exceeds the
// budget beyond the current picture's versions, the pictures alive at any moment stay within what the
// cache may hold plus those in flight, and nothing is alive after the stop. Run it under the
// native-tsan preset for data races. VESK_STRESS_SECONDS sets the duration (default 1.5).

#include "lx/core/cache/prefetch_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <random>
#include <string>
#include <thread>

namespace lx::core {
namespace {

using namespace std::chrono_literals;

// Pixels the stress pictures stand for; counts the bytes alive across all threads.
struct Payload {
    // Adding to the atomic returns the new sum, so now is the number of bytes alive just after
    // this payload joined. The loop then raises peak to it: a failed exchange reloads seen, and
    // the loop ends once another thread has recorded as much or more.
    explicit Payload(std::uint64_t b) : bytes(b) {
        const auto now = live += static_cast<std::int64_t>(b);
        std::int64_t seen = peak.load();
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
    }
    // Takes off what the constructor added. Pictures share their payload through a shared_ptr, so
    // the copies of one picture count its bytes once, until the last copy goes.
    ~Payload() { live -= static_cast<std::int64_t>(bytes); }
    std::uint64_t bytes;
    static inline std::atomic<std::int64_t> live{0};
    static inline std::atomic<std::int64_t> peak{0};
};

struct StressPicture {
    std::int32_t result = 0;
    std::uint64_t bytes = 0;
    std::int32_t box_width = 0;
    std::shared_ptr<Payload> payload;
};

std::uint64_t charged_bytes(const StressPicture& p) { return p.result < 0 ? 0 : p.bytes; }

constexpr int pictures = 200;
constexpr std::uint64_t full_bytes = 2000000;  // the largest picture
constexpr std::uint64_t budget = 3000000;
constexpr std::int32_t boxes[] = {640, 1280, 1920};

CacheKey key_of(int index, bool full) { return {L"C:\\stress\\" + std::to_wstring(index) + L".jpg", full, false}; }

int index_of(const std::wstring& path) {
    // Undoes key_of: stoi stops at the dot, so 17.jpg after the last backslash gives 17.
    return std::stoi(path.substr(path.rfind(L'\\') + 1));
}

// Depends on nothing but its arguments, so the worker and the window charge the same for one key
// and box. Index 5 in the 1280 box gives 100000 + 5 * 50000 + 128000 = 478000.
std::uint64_t bytes_of(int index, bool full, std::int32_t box) {
    if (full) return full_bytes;
    return 100000 + static_cast<std::uint64_t>(index % 7) * 50000 + static_cast<std::uint64_t>(box) * 100;
}

StressPicture make_picture(const PrefetchJob& job, bool fails) {
    StressPicture p;
    p.box_width = job.box_width;
    if (fails) {
        // A failure keeps bytes at 0 and has no payload, so it changes neither the cache's charge
        // nor the live count.
        p.result = -2147467259;
        return p;
    }
    p.bytes = bytes_of(index_of(job.key.path), job.key.full, job.box_width);
    p.payload = std::make_shared<Payload>(p.bytes);
    return p;
}

class RandomBackend final : public PrefetchBackend<StressPicture> {
public:
    bool begin() override { return true; }
    StressPicture decode(const PrefetchJob& job) override {
        {
            std::lock_guard lock(m);
            if (job.key.path == let_go) ++let_go_decodes;
        }
        thread_local std::mt19937 rng(12345);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 300));
        if (index_of(job.key.path) % 23 == 11) throw std::bad_alloc();  // a decode that runs out of memory
        return make_picture(job, index_of(job.key.path) % 23 == 5);
    }
    StressPicture failed(const PrefetchJob& job, DecodeFault) override { return make_picture(job, true); }
    void notify(const NotifyTarget&) override { ++notes; }
    void end() override {}
    // The file the window let go of since its last plan; empty: none.
    void set_let_go(const std::wstring& path) {
        std::lock_guard lock(m);
        let_go = path;
    }
    std::atomic<std::uint64_t> notes{0};
    std::atomic<std::uint64_t> let_go_decodes{0};

private:
    std::mutex m;
    std::wstring let_go;
};

double stress_seconds() {
    const char* s = std::getenv("VESK_STRESS_SECONDS");
    return s ? std::max(0.1, std::atof(s)) : 1.5;
}

TEST(PrefetchCacheStress, RandomTrafficKeepsTheBudgetAndEndsClean) {
    auto owned = std::make_unique<RandomBackend>();
    RandomBackend& backend = *owned;
    auto cache = std::make_unique<PrefetchCache<StressPicture>>(std::move(owned), 3);  // a pool, as on Windows
    const std::uint64_t allowance = 3 * full_bytes;  // the current picture's versions stay over budget
    const std::int64_t live_bound = static_cast<std::int64_t>(2 * (budget + allowance) + 4 * full_bytes);

    CacheSettings settings;
    settings.box_width = boxes[0];
    settings.box_height = boxes[0];
    settings.budget = budget;
    ASSERT_TRUE(cache->start({1, 0x8001}, settings));

    std::atomic<bool> done{false};
    std::atomic<std::uint64_t> progress{0};
    std::atomic<std::uint64_t> total_over{0};
    std::atomic<std::uint64_t> peak_total{0};
    auto check_total = [&](std::uint64_t total) {
        if (total > budget + allowance) ++total_over;
        std::uint64_t seen = peak_total.load();
        while (total > seen && !peak_total.compare_exchange_weak(seen, total)) {
        }
    };
    std::thread watchdog([&] {
        std::uint64_t last = progress;
        for (int quiet = 0; !done; std::this_thread::sleep_for(100ms)) {
            const std::uint64_t now = progress;
            quiet = now == last ? quiet + 1 : 0;
            last = now;
            if (quiet > 300) {
                std::fprintf(stderr, "stress: nothing moved for 30 s; the cache is deadlocked\n");
                std::abort();
            }
        }
    });
    std::thread reader([&] {
        while (!done) {
            const auto c = cache->counters();
            EXPECT_TRUE(c.valid);
            check_total(cache->total_bytes());
            std::this_thread::yield();
        }
    });

    std::mt19937 rng(2024);
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    std::int32_t current = 0;
    std::int32_t direction = 1;
    std::int32_t box = boxes[0];
    bool zoomed = false;
    std::uint64_t ops = 0, plans = 0, gets = 0, hits = 0, waited = 0, missed = 0, restarts = 0, box_changes = 0,
                  profile_changes = 0, let_gos = 0;
    StressPicture shown;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(stress_seconds());
    while (std::chrono::steady_clock::now() < until) {
        ++ops;
        const int op = static_cast<int>(rng() % 100);
        if (op < 55) {  // navigate, re-plan, show
            if (chance(10)) direction = -direction;
            current = chance(5) ? static_cast<std::int32_t>(rng() % pictures)
                                : (current + direction + pictures) % pictures;
            if (chance(10)) zoomed = !zoomed;
            PlanInputs in;
            in.current = current;
            in.count = pictures;
            in.direction = direction;
            in.prefetch = static_cast<std::int32_t>(rng() % 5);
            in.budget = budget;
            in.expected_bytes = bytes_of(0, false, box);
            in.has_current = true;
            in.full_wish = zoomed;
            in.navigation_pending = chance(20);
            std::vector<PlanItem> items;
            for (const auto& s : build_plan(in)) items.push_back({key_of(s.index, s.full), s.index});
            backend.set_let_go(L"");
            cache->set_plan(std::move(items), current, pictures, direction);
            ++plans;
            const CacheKey wanted = key_of(current, zoomed && chance(50));
            ++gets;
            switch (cache->get(wanted, shown, 3000)) {
            case GetResult::hit: ++hits; break;
            case GetResult::waited: ++waited; break;
            case GetResult::missed: {
                ++missed;
                PrefetchJob job;
                job.key = wanted;
                job.box_width = box;
                shown = make_picture(job, false);
                cache->put(wanted, current, shown);
                break;
            }
            }
            // A viewer looks at the picture for a moment: the worker catches up now and then.
            if (chance(50)) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 600));
        } else if (op < 80) {
            StressPicture seen;
            const CacheKey k = key_of(static_cast<int>(rng() % pictures), chance(30));
            cache->peek(k, seen);
            cache->is_coming(k);
        } else if (op < 86) {
            box = boxes[rng() % 3];
            box_changes += cache->set_decode_box(box, box) ? 1 : 0;
        } else if (op < 89) {
            profile_changes += cache->set_monitor_profile(chance(50) ? L"a.icm" : L"b.icm") ? 1 : 0;
        } else if (op < 92) {
            // A file command on the picture shown or one near it, which the worker may be decoding.
            const int index = (current + static_cast<int>(rng() % 3) + pictures) % pictures;
            const std::wstring path = key_of(index, false).path;
            ++let_gos;
            if (cache->let_go_of_file(path, static_cast<int>(rng() % 3))) backend.set_let_go(path);
        } else if (op < 98) {
            cache->set_measure_memory(chance(50));
            cache->set_measure_stages(chance(50));
            cache->set_notify_target({chance(90) ? 1u : 0u, 0x8001});
        } else if (chance(5)) {
            backend.set_let_go(L"");
            cache->stop();
            settings.box_width = settings.box_height = box;
            ASSERT_TRUE(cache->start({1, 0x8001}, settings));
            ++restarts;
        }
        check_total(cache->total_bytes());
        ++progress;
    }
    const auto counters = cache->counters();
    cache->stop();
    done = true;
    reader.join();
    watchdog.join();
    shown = StressPicture{};

    std::printf("stress: %.1f s, %llu operations: %llu plans, %llu gets (%llu hits, %llu waited, %llu missed), "
                "%llu box and %llu profile changes, %llu files let go of, %llu restarts\n"
                "stress: workers %llu reads, %llu stores, %llu notes, %llu dropped; evicted %llu outside the plan, "
                "%llu over budget\nstress: budget %llu, peak total %llu, peak alive %lld (bound %lld), alive after stop %lld\n",
                stress_seconds(), (unsigned long long)ops, (unsigned long long)plans, (unsigned long long)gets,
                (unsigned long long)hits, (unsigned long long)waited, (unsigned long long)missed,
                (unsigned long long)box_changes, (unsigned long long)profile_changes, (unsigned long long)let_gos,
                (unsigned long long)restarts,
                (unsigned long long)counters.reads, (unsigned long long)counters.stores,
                (unsigned long long)backend.notes.load(), (unsigned long long)counters.dropped,
                (unsigned long long)counters.evicted_outside_plan,
                (unsigned long long)counters.evicted_over_budget, (unsigned long long)budget,
                (unsigned long long)peak_total.load(), (long long)Payload::peak.load(), (long long)live_bound,
                (long long)Payload::live.load());
    EXPECT_EQ(total_over, 0u);
    EXPECT_EQ(backend.let_go_decodes.load(), 0u);
    EXPECT_LE(Payload::peak.load(), live_bound);
    EXPECT_EQ(Payload::live.load(), 0);
    EXPECT_GT(counters.stores, 0u);
    EXPECT_GT(waited + hits, 0u);
}

}  // namespace
}  // namespace lx::core
