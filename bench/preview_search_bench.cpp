// How much of a file the preview searches read, and how long they take: of a 50 MB RAW-style file
// only the header, the IFD entries and the JPEG headers of the candidates; of a camera-style 14 MB
// JPEG with an EXIF thumbnail and a Multi-Picture large preview at its end, only the segments before
// the scan, the IFDs and the previews' headers, in one walk of the header that also gives the
// profile and the capture facts. The JPEG search runs for every picture the window shows before it
// decodes, so it must cost well under a millisecond.
// Counters: file_reads (reads that reach the file) and file_bytes (bytes they read), per search.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "lx/core/readers/byte_source.h"
#include "lx/core/readers/jpeg_header.h"
#include "lx/core/readers/raw_preview.h"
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
// A file of the given bytes in a temporary folder, removed at exit.
class BenchFile {
public:
    BenchFile(const char* name, const lx::fixture::Bytes& bytes) {
        dir_ = fs::temp_directory_path() / ("vesk_preview_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        path = dir_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        size = bytes.size();
    }
    ~BenchFile() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    fs::path path;
    std::uint64_t size = 0;

private:
    fs::path dir_;
};

void BM_FindRawPreview(benchmark::State& state) {
    // A 3 MB full-size preview and 47 MB of sensor data.
    static BenchFile file("big.dng", lx::fixture::raw_style_file(false, 6000, 4000, 6024, 4020, 6, 3u << 20, 47u << 20).bytes);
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

void BM_ReadJpegHeader(benchmark::State& state) {
    using namespace lx::fixture;
    // 13 MB of scan data, a 600 KB large preview after it, a 10 KB thumbnail in the EXIF block.
    static BenchFile file(
        "camera.jpg",
        with_mp_index(jpeg(6000, 4000, 0xC0, exif_with_thumbnail(false, jpeg(160, 107, 0xC0, {}, 10u << 10), 6), 13u << 20),
                      {{kMpPrimary, {}}, {kMpLargeFullHd, jpeg(1920, 1280, 0xC0, {}, 600u << 10)}}));
    PosixFileSource source(file.path);
    std::uint64_t searches = 0;
    for (auto _ : state) {
        // As the window's search does: the file itself, which the reader buffers in its own blocks.
        const lx::core::JpegHeader header = lx::core::read_jpeg_header(source);
        benchmark::DoNotOptimize(header.preview_count);
        if (header.preview_count != 2 || header.orientation != 6) state.SkipWithError("the previews were not found");
        ++searches;
    }
    state.counters["file_MB"] = static_cast<double>(file.size) / (1 << 20);
    state.counters["file_reads"] = static_cast<double>(source.reads) / static_cast<double>(searches);
    state.counters["file_bytes"] = static_cast<double>(source.bytes) / static_cast<double>(searches);
}
BENCHMARK(BM_ReadJpegHeader)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
