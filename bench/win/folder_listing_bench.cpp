// Opening a folder, timed: reading its names and filling the folder list (extension filter and
// natural order), repeated several times. Prints the figures; it asserts nothing.
// Usage: folder_listing_bench <folder> [rounds]

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lx/core/files/file_list.h"
#include "src/win/files/folder_scan.h"
#include "src/win/measure/start_clock.h"

namespace {

using lx::win::qpc_ms;

struct Figures {
    std::vector<double> samples;
    void add(double ms) { samples.push_back(ms); }
    double min() const { return *std::min_element(samples.begin(), samples.end()); }
    double median() {
        std::sort(samples.begin(), samples.end());
        return samples[samples.size() / 2];
    }
    double max() const { return *std::max_element(samples.begin(), samples.end()); }
};

// User and kernel time of this process so far, in milliseconds: unlike the clock, it does not
// grow while other programs hold the processor.
double cpu_ms() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0.0;
    const auto ticks = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) / 10000.0;
}

void print(const char* what, Figures& f) {
    std::printf("  %-22s min %7.2f ms   median %7.2f ms   max %7.2f ms\n", what, f.min(), f.median(), f.max());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: folder_listing_bench <folder> [rounds]\n");
        return 2;
    }
    const std::wstring folder = argv[1];
    const int rounds = argc > 2 ? std::max(1, _wtoi(argv[2])) : 20;

    Figures listing, filling, total;
    std::size_t found = 0;
    std::size_t listed = 0;
    const double cpu_start = cpu_ms();
    for (int round = 0; round < rounds; ++round) {
        const double start = qpc_ms();
        std::vector<lx::core::ListedFile> files = lx::win::list_files(folder).value_or(std::vector<lx::core::ListedFile>{});
        const double read = qpc_ms();
        found = files.size();
        lx::core::FileList list;
        list.assign(folder, std::move(files));
        const double end = qpc_ms();
        listed = static_cast<std::size_t>(list.size());
        listing.add(read - start);
        filling.add(end - read);
        total.add(end - start);
    }
    const double cpu_per_round = (cpu_ms() - cpu_start) / rounds;
    std::printf("Folder listing: %zu names read, %zu pictures listed, %d rounds\n", found, listed, rounds);
    print("read the directory", listing);
    print("filter and sort", filling);
    print("total", total);
    std::printf("  %-22s mean %7.2f ms of processor time per round\n", "processor", cpu_per_round);
    return found == 0 ? 1 : 0;
}
