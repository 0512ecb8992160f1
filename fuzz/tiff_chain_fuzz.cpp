// Arbitrary bytes as a TIFF: the directory chain check never reads outside the file, stops within
// its page bound, answers the same through the buffered source as directly, and calls a chain sound
// only for a TIFF with at least one page and an upright-or-turned orientation in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lx/core/readers/tiff_chain.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lx::core;
    MemoryByteSource direct(data, size);
    BufferedByteSource buffered(direct, 1024);
    const TiffChain a = read_tiff_chain(buffered);
    const TiffChain b = read_tiff_chain(direct);
    if (a.tiff != b.tiff || a.sound != b.sound || a.pages != b.pages || a.orientation != b.orientation) std::abort();
    if (a.pages < 0 || a.pages > tiff_chain_max_pages) std::abort();
    if (a.orientation < 1 || a.orientation > 8) std::abort();
    if (!a.tiff && (a.sound || a.pages != 0)) std::abort();
    if (a.sound && a.pages < 1) std::abort();
    return 0;
}
