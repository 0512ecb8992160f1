// How much of a 50 MB RAW-style file the preview search reads, and how long it takes: it should
// touch only the header, the IFD entries and the JPEG headers of the candidates.
// Counters: file_reads (reads that reach the file) and file_bytes (bytes they read), per search.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "lx/core/byte_source.h"
#include "lx/core/raw_preview.h"
#include "tests/core/fixture_bytes.h"

namespace {

namespace fs = std::filesystem;

// Positional reads of an open file, as the program's file source does on Windows.
class PosixFileSource final : public lx::core::ByteSource {
public:
    explicit PosixFileSource(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY)) {
        if (fd_ >= 0) size_ = static_cast<std::uint64_t>(::lseek(fd_, 0, SEEK_END));
    }
    ~PosixFileSource() override {
        if (fd_ >= 0) ::close(fd_);
    }
    bool read_at(std::uint64_t offset, std::uint64_t count, std::uint8_t* destination) override {
        ++reads;
        if (destination == nullptr || fd_ < 0) return false;
        if (count == 0) return true;
        if (!lx::core::range_inside(offset, count, size_)) return false;
        bytes += count;
        return ::pread(fd_, destination, count, static_cast<off_t>(offset)) == static_cast<ssize_t>(count);
    }
    std::uint64_t size() override { return size_; }

    std::uint64_t reads = 0;
    std::uint64_t bytes = 0;

private:
    int fd_;
    std::uint64_t size_ = 0;
};

// A RAW-style file of about 50 MB in a temporary folder, removed at exit.
class RawFile {
public:
    RawFile() {
        dir_ = fs::temp_directory_path() / ("vesk_raw_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        path = dir_ / "big.dng";
        // A 3 MB full-size preview and 47 MB of sensor data.
        const auto raw = lx::fixture::raw_style_file(false, 6000, 4000, 6024, 4020, 6, 3u << 20, 47u << 20);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(raw.bytes.data()), static_cast<std::streamsize>(raw.bytes.size()));
        size = raw.bytes.size();
    }
    ~RawFile() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    fs::path path;
    std::uint64_t size = 0;

private:
    fs::path dir_;
};

void BM_FindRawPreview(benchmark::State& state) {
    static RawFile file;
    PosixFileSource source(file.path);
    std::uint64_t searches = 0;
    for (auto _ : state) {
        // As at every call site: a fresh 1 KiB-chunk buffer over the file for each search.
        lx::core::BufferedByteSource buffered(source, 1024);
        lx::core::RawPreviewInfo preview;
        const bool found = lx::core::find_raw_preview(buffered, preview);
        benchmark::DoNotOptimize(found);
        if (!found || preview.width != 6000) state.SkipWithError("the preview was not found");
        ++searches;
    }
    state.counters["file_MB"] = static_cast<double>(file.size) / (1 << 20);
    state.counters["file_reads"] = static_cast<double>(source.reads) / static_cast<double>(searches);
    state.counters["file_bytes"] = static_cast<double>(source.bytes) / static_cast<double>(searches);
}
BENCHMARK(BM_FindRawPreview)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
