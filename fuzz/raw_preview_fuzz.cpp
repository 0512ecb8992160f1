// Arbitrary bytes as a camera RAW file (TIFF-based or RAF): the preview search never reads outside
// the file, answers the same through the buffered source as directly, and a preview it reports lies
// inside the file with a real size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lx/core/readers/raw_preview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lx::core;
    MemoryByteSource direct(data, size);
    BufferedByteSource buffered(direct, 1024);

    RawPreviewInfo a, b;
    const bool found = find_raw_preview(buffered, a);
    if (found != find_raw_preview(direct, b)) std::abort();
    if (!found) return 0;
    if (a.offset != b.offset || a.length != b.length || a.width != b.width || a.height != b.height ||
        a.orientation != b.orientation || a.sensor_width != b.sensor_width || a.sensor_height != b.sensor_height) {
        std::abort();
    }
    if (a.length == 0 || a.offset >= size || a.length > size - a.offset) std::abort();
    if (a.width <= 0 || a.height <= 0 || a.width > 65535 || a.height > 65535) std::abort();
    if (a.orientation < 1 || a.orientation > 8) std::abort();
    if (a.sensor_width < 0 || a.sensor_height < 0 || a.sensor_width > 65535 || a.sensor_height > 65535) std::abort();
    (void)preview_is_near_full(a);
    return 0;
}
