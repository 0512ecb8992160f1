// Sorting a large folder's names in natural order, as the folder list does after a scan.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <random>
#include <string>
#include <vector>

#include "lx/core/files/natural_order.h"
#include "lx/core/files/natural_sort.h"

namespace {

// Names in the shapes cameras, phones and people give them, shuffled as a directory returns them.
std::vector<std::wstring> folder_names(std::size_t count) {
    std::mt19937 random(7);
    std::vector<std::wstring> names;
    names.reserve(count);
    wchar_t buffer[64];
    for (std::size_t i = 0; names.size() < count; ++i) {
        const auto n = static_cast<unsigned>(i);
        switch (i % 5) {
            case 0: std::swprintf(buffer, 64, L"IMG_%04u.JPG", n / 5); break;
            case 1: std::swprintf(buffer, 64, L"DSC%05u.jpg", n); break;
            case 2: std::swprintf(buffer, 64, L"사진 %u.png", n); break;
            case 3:
                std::swprintf(buffer, 64, L"%u-%02u-%02u %02u.%02u.%02u.jpg", 2000 + n / 20000, 1 + n % 12,
                              1 + n % 28, n % 24, n % 60, (n / 60) % 60);
                break;
            default: std::swprintf(buffer, 64, L"holiday (%u) - Copy.tif", n); break;
        }
        names.emplace_back(buffer);
    }
    std::shuffle(names.begin(), names.end(), random);
    return names;
}

// The folder list's sort.
void BM_NaturalSort(benchmark::State& state) {
    const auto names = folder_names(static_cast<std::size_t>(state.range(0)));
    // Copying the names stays outside the measured time. From the second round on, the copies'
    // characters lie scattered in memory (assignment reuses the buffers of the sorted copy), the
    // harder case for a sort that must read every name.
    std::vector<std::wstring> copy;
    for (auto _ : state) {
        state.PauseTiming();
        copy = names;
        state.ResumeTiming();
        lx::core::natural_sort(copy);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NaturalSort)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same order through a comparison sort, for reference.
void BM_CompareSort(benchmark::State& state) {
    const auto names = folder_names(static_cast<std::size_t>(state.range(0)));
    std::vector<std::wstring> copy;
    for (auto _ : state) {
        state.PauseTiming();
        copy = names;
        state.ResumeTiming();
        std::sort(copy.begin(), copy.end(), lx::core::NaturalLess{});
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CompareSort)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_NaturalCompare(benchmark::State& state) {
    const auto names = folder_names(1024);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lx::core::natural_compare(names[i & 1023], names[(i + 1) & 1023]));
        ++i;
    }
}
BENCHMARK(BM_NaturalCompare);

}  // namespace

BENCHMARK_MAIN();
