// A cache hit is a map lookup and one record copy, and it never waits on the worker: the second
// benchmark takes the same hits while the worker is held inside the decode of another picture.
// The record is shaped like the decoded-picture record: two counted references, the stage timings
// and the memory record.

#include "lx/core/decode/decode_memory.h"
#include "lx/core/cache/prefetch_cache.h"
#include "lx/core/measure/timing_probe.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace lx::core;

struct Record {
    std::shared_ptr<int> source;
    std::shared_ptr<const std::vector<std::uint8_t>> pixels;
    std::int32_t width = 0, height = 0, orientation = 1, page_count = 1, bit_depth = 8;
    bool wide_pixels = false;
    std::int32_t result = 0;
    DecodeMemory memory;
    TimingProbe stages;
};

std::uint64_t charged_bytes(const Record& r) { return decoded_bytes(r.width, r.height, r.wide_pixels); }

class GatedBackend final : public PrefetchBackend<Record> {
public:
    bool begin() override { return true; }
    Record decode(const PrefetchJob&) override {
        std::unique_lock lock(m_);
        decoding_ = true;
        cv_.notify_all();
        cv_.wait(lock, [&] { return open_; });
        return Record{std::make_shared<int>(1), nullptr, 1920, 1080};
    }
    Record failed(const PrefetchJob&, DecodeFault) override {
        Record r;
        r.result = -2147418113;  // E_UNEXPECTED
        return r;
    }
    void notify(const NotifyTarget&) override {}
    void end() override {}
    void wait_decoding() {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return decoding_; });
    }
    void open() {
        std::lock_guard lock(m_);
        open_ = true;
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool decoding_ = false;
    bool open_ = false;
};

CacheKey key(int i) { return {L"C:\\Users\\사용자\\Pictures\\2024 여름 여행\\IMG_" + std::to_wstring(1000 + i) + L".JPG"}; }

// A cache holding `cached` pictures around index 0 of a large folder, all in the plan.
void fill(PrefetchCache<Record>& cache, int cached) {
    std::vector<PlanItem> plan;
    for (int i = 0; i < cached; ++i) plan.push_back({key(i), i});
    plan.push_back({key(cached), cached});  // one more that only the worker can deliver
    for (int i = 0; i < cached; ++i) {
        Record r{std::make_shared<int>(i), nullptr, 1920, 1080};
        r.memory.file_name = "IMG_" + std::to_string(1000 + i) + ".JPG";
        cache.put(key(i), i, r);
    }
    cache.set_plan(std::move(plan), 0, 1000, 1);
}

void hits(benchmark::State& state, PrefetchCache<Record>& cache, int cached) {
    Record out;
    int i = 0;
    for (auto _ : state) {
        if (cache.get(key(i), out, 3000) != GetResult::hit) state.SkipWithError("not a hit");
        benchmark::DoNotOptimize(out.source);
        i = i + 1 == cached ? 0 : i + 1;
    }
}

void BM_CacheHit(benchmark::State& state) {
    const int cached = static_cast<int>(state.range(0));
    auto backend = std::make_unique<GatedBackend>();
    backend->open();
    PrefetchCache<Record> cache(std::move(backend));
    CacheSettings s;
    s.budget = UINT64_MAX;
    cache.start({}, s);
    fill(cache, cached);
    hits(state, cache, cached);
}
BENCHMARK(BM_CacheHit)->Arg(4)->Arg(64);

void BM_CacheHitWhileWorkerDecodes(benchmark::State& state) {
    const int cached = static_cast<int>(state.range(0));
    auto owned = std::make_unique<GatedBackend>();
    GatedBackend& backend = *owned;
    PrefetchCache<Record> cache(std::move(owned));
    CacheSettings s;
    s.budget = UINT64_MAX;
    cache.start({}, s);
    fill(cache, cached);
    backend.wait_decoding();  // the worker now sits in the decode of the one missing picture
    hits(state, cache, cached);
    backend.open();
}
BENCHMARK(BM_CacheHitWhileWorkerDecodes)->Arg(4)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
