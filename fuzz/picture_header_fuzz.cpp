// Arbitrary bytes as the start of a picture: the header readers (under the fuzzer's address
// sanitizer) answer the same through a buffered source as directly, and give either nothing or a
// size of at least 1 × 1 within its format's range and a depth it defines; the decode limits over
// any answer never wrap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lx/core/decode/decode_limits.h"
#include "lx/core/readers/picture_header.h"

namespace {

using namespace lx::core;

bool same(const std::optional<PictureHeader>& a, const std::optional<PictureHeader>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->family == b->family && a->width == b->width && a->height == b->height &&
                  a->bits_per_pixel == b->bits_per_pixel && a->bits_per_channel == b->bits_per_channel);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryByteSource direct(data, size);
    BufferedByteSource buffered(direct, 1024);
    const std::optional<PictureHeader> a = read_picture_header(direct);
    if (!same(a, read_picture_header(buffered))) std::abort();
    if (!a) return 0;
    if (a->width == 0 || a->height == 0 || a->bits_per_pixel == 0 || a->bits_per_pixel > 64 * 16 ||
        a->bits_per_channel < 8 || a->bits_per_channel > 64)
        std::abort();
    switch (a->family) {
        case FormatFamily::png:
            if (a->width > 0x7FFFFFFFu || a->height > 0x7FFFFFFFu) std::abort();
            break;
        case FormatFamily::gif:
        case FormatFamily::jpeg:
            if (a->width > 131070 || a->height > 131070) std::abort();
            break;
        case FormatFamily::bmp:
        case FormatFamily::tiff: break;
        default: std::abort();
    }
    const FullDecodeBytes bytes = full_decode_bytes(*a, 0);
    if (bytes.chain < std::uint64_t{a->width} || bytes.codec == 0) std::abort();
    (void)decode_refusal(*a, 1, 1);
    return 0;
}
