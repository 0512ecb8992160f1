// The image cache and its worker under random traffic, with real decodes of a folder of pictures.
//
//   image_cache_stress_bench.exe <folder> [seconds = 20] [budget MB = 3]
//
// The window side (this thread: single-threaded apartment, its own imaging factory, a message-only
// window for the worker's notifications) moves through the folder in both directions and jumps, as the
// viewer does: a ready picture is shown at once, one that is coming is left to the worker's message,
// any other is taken with get (waiting for the worker's decode of it) or decoded here and put. It also
// zooms, changes the decode box and the monitor profile, peeks and asks what is coming at random, and
// now and then stops and restarts the worker. After every step it
// checks that the cache holds no more than the budget unless only the current picture's versions are
// left over it. A watchdog ends the run with code 3 when nothing moves for 30 s (a deadlock).
// Then it times cache hits, alone and while the worker decodes another picture. Figures go to
// standard output; the exit code is 0 when every check held.

#include "lx/core/view/viewport.h"
#include "src/win/decode/decode_image.h"
#include "src/win/decode/decode_requests.h"
#include "src/win/cache/image_cache.h"
#include "src/win/decode/imaging_factory.h"
#include "src/win/measure/start_clock.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using lx::core::CacheKey;
using lx::core::GetResult;
using lx::core::PixelSize;
using lx::win::DecodedImage;

constexpr std::int32_t boxes[] = {256, 512, 768};

using lx::win::qpc_ms;

struct Memory {
    std::uint64_t committed = 0;    // private bytes committed (the pagefile-backed share)
    std::uint64_t working_set = 0;
};

Memory memory_now() {
    PROCESS_MEMORY_COUNTERS pmc{};
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc))) return {};
    return {pmc.PagefileUsage, pmc.WorkingSetSize};
}

std::vector<std::wstring> list_pictures(const std::wstring& folder) {
    std::vector<std::wstring> paths;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return paths;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && found.cFileName[0] != L'.')
            paths.push_back(folder + L"\\" + found.cFileName);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The real worker backend, watched: how many decodes are under way right now.
class WatchedBackend final : public lx::core::PrefetchBackend<DecodedImage> {
public:
    bool begin() override { return real_.begin(); }
    DecodedImage decode(const lx::core::PrefetchJob& job) override {
        ++decoding;
        DecodedImage image = real_.decode(job);
        --decoding;
        ++decodes;
        return image;
    }
    DecodedImage failed(const lx::core::PrefetchJob& job, lx::core::DecodeFault fault) override {
        return real_.failed(job, fault);
    }
    void notify(const lx::core::NotifyTarget& target) override { real_.notify(target); }
    void end() override { real_.end(); }

    std::atomic<int> decoding{0};
    std::atomic<std::uint64_t> decodes{0};

private:
    lx::win::WicPrefetchBackend real_;
};

struct Window {
    HWND handle = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    std::uint64_t notes = 0;
    // True when a message of the worker arrived.
    bool pump() {
        const std::uint64_t before = notes;
        MSG msg;
        while (PeekMessageW(&msg, handle, 0, 0, PM_REMOVE)) {
            if (msg.message == lx::win::message_image_ready) ++notes;
        }
        return notes != before;
    }
    ~Window() { DestroyWindow(handle); }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: image_cache_stress_bench <folder> [seconds] [budget MB]\n");
        return 2;
    }
    const std::wstring folder = argv[1];
    const double seconds = argc > 2 ? std::max(1.0, _wtof(argv[2])) : 20.0;
    const std::uint64_t budget = (argc > 3 ? std::max(1, _wtoi(argv[3])) : 3) * 1048576ull;

    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
    Microsoft::WRL::ComPtr<IWICImagingFactory> factory;
    if (FAILED(lx::win::create_imaging_factory(factory))) return 2;
    const std::vector<std::wstring> paths = list_pictures(folder);
    if (paths.empty()) {
        std::fprintf(stderr, "no pictures in the folder\n");
        return 2;
    }
    const auto count = static_cast<std::int32_t>(paths.size());
    std::wstring profile;
    {
        HDC dc = GetDC(nullptr);
        wchar_t buffer[MAX_PATH] = {};
        DWORD size = MAX_PATH;
        if (GetICMProfileW(dc, &size, buffer)) profile = buffer;
        ReleaseDC(nullptr, dc);
    }

    Window window;
    auto owned = std::make_unique<WatchedBackend>();
    WatchedBackend& backend = *owned;
    lx::win::ImageCache cache(std::move(owned));
    std::int32_t box = boxes[1];
    auto start = [&] {
        return cache.start(window.handle, lx::win::message_image_ready, {box, box}, budget, true, 1, profile, 0);
    };

    std::atomic<std::uint64_t> progress{0};
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        std::uint64_t last = progress;
        for (int quiet = 0; !done; Sleep(100)) {
            const std::uint64_t now = progress;
            quiet = now == last ? quiet + 1 : 0;
            last = now;
            if (quiet > 300) {
                std::printf("stress: nothing moved for 30 s: deadlock\n");
                std::fflush(stdout);
                ExitProcess(3);
            }
        }
    });

    const Memory memory_before = memory_now();
    Memory memory_peak = memory_before;
    if (!start()) return 2;

    // The window's own decode of a picture it missed, as it shows pictures.
    auto decode_here = [&](const CacheKey& key) {
        DecodedImage image;
        image.result = lx::win::decode_image(factory.Get(), key.path,
                                             lx::win::show_request({true, 1, profile, 0}, {box, box}, key.full, {}),
                                             image, nullptr, nullptr);
        return image;
    };

    std::mt19937 rng(2024);
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    std::int32_t current = 0, direction = 1;
    bool zoomed = false;
    bool pending = false;  // a navigation waits for the worker's message
    std::uint64_t ops = 0, plans = 0, shows = 0, hits = 0, waited = 0, missed = 0, left_to_worker = 0,
                  box_changes = 0, profile_changes = 0, restarts = 0, over_budget_samples = 0, violations = 0,
                  peak_total = 0;
    DecodedImage shown;
    auto wanted = [&] { return CacheKey{paths[current], zoomed && !pending, false}; };
    auto update_plan = [&] {
        lx::core::PlanInputs in;
        in.current = current;
        in.count = count;
        in.direction = direction;
        in.prefetch = static_cast<std::int32_t>(rng() % 4);
        in.budget = budget;
        // Now and then the size is not known yet, and the plan asks for more than fits.
        in.expected_bytes = chance(30) ? 0 : lx::core::expected_picture_bytes(box, box, 0, 0, false);
        in.has_current = true;
        in.full_wish = zoomed;
        in.navigation_pending = pending;
        std::vector<lx::core::PlanItem> items;
        for (const auto& s : lx::core::build_plan(in)) items.push_back({{paths[s.index], s.full, false}, s.index});
        cache.set_plan(std::move(items), current, count, direction);
        ++plans;
    };
    // Takes the wanted picture from the cache, waiting for the worker's decode of it, or decodes it here.
    auto show = [&] {
        pending = false;
        ++shows;
        const CacheKey key = wanted();
        switch (cache.get(key, shown, 3000)) {
        case GetResult::hit: ++hits; break;
        case GetResult::waited: ++waited; break;
        case GetResult::missed:
            ++missed;
            shown = decode_here(key);
            cache.put(key, current, shown);
            break;
        }
        update_plan();
    };
    const double until = qpc_ms() + seconds * 1000.0;
    while (qpc_ms() < until) {
        ++ops;
        const int op = static_cast<int>(rng() % 100);
        if (op < 50) {  // a step or a jump; the picture is shown at once when ready, else when it arrives
            if (chance(10)) direction = -direction;
            current = chance(5) ? static_cast<std::int32_t>(rng() % count) : (current + direction + count) % count;
            DecodedImage ready;
            pending = false;
            if (chance(10) || cache.peek(wanted(), ready)) {
                show();  // as when a path is opened: wait for the worker's decode of it, if under way
            } else {
                pending = true;
                update_plan();
                if (cache.is_coming(wanted())) ++left_to_worker;
                else show();
            }
        } else if (op < 58) {  // zoom in or out: another version of the picture on screen
            zoomed = !zoomed;
            update_plan();
        } else if (op < 80) {
            DecodedImage seen;
            const CacheKey k{paths[rng() % count], chance(30), false};
            cache.peek(k, seen);
            cache.is_coming(k);
        } else if (op < 86) {
            box = boxes[rng() % 3];
            box_changes += cache.set_decode_box(box, box) ? 1 : 0;
            update_plan();
        } else if (op < 89) {
            profile_changes += cache.set_monitor_profile(chance(50) ? profile : std::wstring()) ? 1 : 0;
            update_plan();
        } else if (op < 98) {
            cache.set_measure_memory(chance(50));
            cache.set_measure_stages(chance(50));
            cache.set_notify_target(chance(90) ? window.handle : nullptr, lx::win::message_image_ready);
        } else if (chance(10)) {
            cache.stop();
            if (!start()) ++violations;
            ++restarts;
            update_plan();
        }
        // The worker's messages: a pending picture is shown once it is ready or no longer coming.
        if (window.pump() && pending) {
            DecodedImage ready;
            if (cache.peek(wanted(), ready) || !cache.is_coming(wanted())) show();
        }
        // Often the user waits for the picture, or looks at it for a moment.
        if (pending && chance(10)) {
            for (const double give_up = qpc_ms() + 200; pending && qpc_ms() < give_up;) {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_POSTMESSAGE);
                if (window.pump()) {
                    DecodedImage ready;
                    if (cache.peek(wanted(), ready) || !cache.is_coming(wanted())) show();
                }
            }
        } else if (chance(20)) {
            Sleep(rng() % 8);
        }
        const std::uint64_t total = cache.total_bytes();
        peak_total = std::max(peak_total, total);
        if (total > budget) {
            // Only the current picture's versions may stay over the budget.
            ++over_budget_samples;
            std::uint64_t current_bytes = 0;
            for (bool full : {false, true}) {
                DecodedImage mine;
                if (cache.peek({paths[current], full, false}, mine)) current_bytes += lx::win::charged_bytes(mine);
            }
            if (total > current_bytes) ++violations;
        }
        if (ops % 16 == 0) {
            const Memory m = memory_now();
            memory_peak.committed = std::max(memory_peak.committed, m.committed);
            memory_peak.working_set = std::max(memory_peak.working_set, m.working_set);
        }
        ++progress;
    }
    const auto counters = cache.counters();
    cache.stop();
    shown = DecodedImage{};
    window.pump();
    const std::uint64_t total_after_stop = cache.total_bytes();
    const Memory memory_after = memory_now();

    // Hits: a picture the window put, looked up again and again; then the same while the worker decodes
    // the largest picture of the folder at full size.
    std::size_t largest = 0;
    std::uint64_t largest_size = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        WIN32_FILE_ATTRIBUTE_DATA a;
        if (!GetFileAttributesExW(paths[i].c_str(), GetFileExInfoStandard, &a)) continue;
        const std::uint64_t size = (static_cast<std::uint64_t>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
        if (size > largest_size) largest = i, largest_size = size;
    }
    box = boxes[1];
    if (!start()) return 2;
    const CacheKey first{paths[largest == 0 ? 1 : 0], false, false};
    cache.put(first, 0, decode_here(first));
    cache.set_plan({{first, 0}}, 0, count, 1);
    DecodedImage out;
    struct Timing {
        std::vector<double> ns;
        std::uint64_t hits = 0;
        void add(double t, bool hit) { ns.push_back(t), hits += hit; }
        double at(double q) {
            if (ns.empty()) return 0;
            std::sort(ns.begin(), ns.end());
            return ns[std::min(ns.size() - 1, static_cast<std::size_t>(q * ns.size()))];
        }
        double mean() const {
            double sum = 0;
            for (double t : ns) sum += t;
            return ns.empty() ? 0 : sum / ns.size();
        }
    } idle, busy;
    auto timed_get = [&](Timing& into) {
        const double a = qpc_ms();
        const bool hit = cache.get(first, out, 3000) == GetResult::hit;
        into.add((qpc_ms() - a) * 1e6, hit);
    };
    for (int i = 0; i < 100000; ++i) timed_get(idle);

    const std::uint64_t decodes_before = backend.decodes;
    cache.set_plan({{first, 0}, {{paths[largest], true, false}, static_cast<std::int32_t>(largest)}}, 0, count, 1);
    for (const double give_up = qpc_ms() + 10000; backend.decoding == 0 && backend.decodes == decodes_before;) {
        if (qpc_ms() > give_up) break;
        Sleep(0);
    }
    const double t0 = qpc_ms();
    while (backend.decoding > 0) timed_get(busy);
    const double busy_ms = qpc_ms() - t0;
    cache.stop();
    done = true;
    watchdog.join();

    const auto mb = [](std::uint64_t b) { return static_cast<double>(b) / 1048576.0; };
    const auto u = [](std::uint64_t v) { return static_cast<unsigned long long>(v); };
    std::printf("stress: %zu pictures, %.0f s, %llu steps: %llu plans, %llu shows (%llu hits, %llu waited, %llu "
                "missed and decoded here), %llu left to the worker's message, %llu box and %llu profile changes, "
                "%llu restarts\n",
                paths.size(), seconds, u(ops), u(plans), u(shows), u(hits), u(waited), u(missed), u(left_to_worker),
                u(box_changes), u(profile_changes), u(restarts));
    std::printf("stress: worker %llu reads, %llu stores, %llu messages; evicted %llu outside the plan, %llu over "
                "budget\n",
                u(counters.reads), u(counters.stores), u(window.notes), u(counters.evicted_outside_plan),
                u(counters.evicted_over_budget));
    std::printf("stress: budget %.1f MB, cache peak %.1f MB, %llu samples over budget (current picture only), "
                "%llu violations, %.1f MB held after stop\n",
                mb(budget), mb(peak_total), u(over_budget_samples), u(violations), mb(total_after_stop));
    std::printf("stress: committed %.1f MB before, peak %.1f MB (+%.1f), %.1f MB after stop; working set %.1f MB "
                "before, peak %.1f MB (+%.1f)\n",
                mb(memory_before.committed), mb(memory_peak.committed),
                mb(memory_peak.committed - memory_before.committed), mb(memory_after.committed),
                mb(memory_before.working_set), mb(memory_peak.working_set),
                mb(memory_peak.working_set - memory_before.working_set));
    std::printf("hit: alone %zu gets, mean %.0f ns, median %.0f, 99%% %.0f, slowest %.0f ns\n", idle.ns.size(),
                idle.mean(), idle.at(0.5), idle.at(0.99), idle.at(1.0));
    std::printf("hit: while the worker decoded a full-size picture for %.0f ms: %zu gets, mean %.0f ns, median %.0f, "
                "99%% %.0f, slowest %.0f ns\n",
                busy_ms, busy.ns.size(), busy.mean(), busy.at(0.5), busy.at(0.99), busy.at(1.0));
    const bool ok = violations == 0 && total_after_stop == 0 && idle.hits == idle.ns.size() &&
                    busy.hits == busy.ns.size();
    std::printf("stress: %s\n", ok ? "passed" : "FAILED");
    CoUninitialize();
    return ok ? 0 : 1;
}
