// Arbitrary bytes as a JPEG with a colour profile: the reader never reads outside the file, answers
// the same through the buffered source as directly, and a profile it finds is no longer than the
// file and never empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lx/core/readers/jpeg_icc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lx::core;
    MemoryByteSource direct(data, size);
    BufferedByteSource buffered(direct, 1024);
    std::vector<std::uint8_t> a, b;
    const JpegIccScan result = read_jpeg_icc_profile(buffered, a);
    if (result != read_jpeg_icc_profile(direct, b) || a != b) std::abort();
    if ((result == JpegIccScan::found) == a.empty() || a.size() > size) std::abort();
    return 0;
}
