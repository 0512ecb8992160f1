// Arbitrary bytes as a camera JPEG: the preview search never reads outside the file, answers the
// same through the buffered source as directly, and every preview it reports lies inside the file,
// has a real size and is smaller than the picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lx/core/readers/jpeg_preview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lx::core;
    MemoryByteSource direct(data, size);
    BufferedByteSource buffered(direct, 1024);

    JpegPreviews a, b;
    const JpegPreviewScan result = find_jpeg_previews(buffered, a);
    if (result != find_jpeg_previews(direct, b) || a.count != b.count) std::abort();
    if ((result == JpegPreviewScan::found) != (a.count > 0)) std::abort();
    if (a.count < 0 || a.count > JpegPreviews::max_previews || a.orientation < 1 || a.orientation > 8) std::abort();
    for (int i = 0; i < a.count; ++i) {
        const JpegPreview& p = a.previews[static_cast<std::size_t>(i)];
        const JpegPreview& q = b.previews[static_cast<std::size_t>(i)];
        if (p.offset != q.offset || p.length != q.length || p.width != q.width || p.height != q.height) std::abort();
        if (p.offset == 0 || p.length == 0 || p.offset >= size || p.length > size - p.offset) std::abort();
        if (p.width <= 0 || p.height <= 0 ||
            std::int64_t{p.width} * p.height >= std::int64_t{a.width} * a.height) {
            std::abort();
        }
    }
    return 0;
}
