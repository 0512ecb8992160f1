#include "lx/core/jpeg_frame_size.h"

namespace lx::core {

bool jpeg_frame_size(ByteSource& source, std::uint64_t offset, std::uint64_t length, JpegSize& size) {
    const std::uint64_t file_size = source.size();
    if (length < 4 || offset >= file_size || length > file_size - offset) return false;
    const std::uint64_t end = offset + length;  // cannot wrap: it is at most the file size
    std::uint8_t b[5];
    if (!source.read_at(offset, 2, b) || b[0] != 0xFF || b[1] != 0xD8) return false;

    std::uint64_t p = offset + 2;
    for (int step = 0; step < 1024 && p + 2 <= end; ++step) {
        if (!source.read_at(p, 2, b)) return false;
        const std::uint8_t marker = b[1];
        if (b[0] != 0xFF || marker == 0xFF) {  // not a marker, or a fill byte
            p += 1;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length field
            p += 2;
            continue;
        }
        if (marker == 0xD9) return false;  // end of image before any frame
        if (p + 4 > end || !source.read_at(p + 2, 2, b)) return false;
        const std::uint32_t s = std::uint32_t{b[0]} << 8 | b[1];
        if (s < 2) return false;
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            if (s < 8 || p + 9 > end || !source.read_at(p + 5, 4, b)) return false;
            const std::int32_t height = b[0] << 8 | b[1];
            const std::int32_t width = b[2] << 8 | b[3];
            if (width == 0 || height == 0) return false;
            size = JpegSize{width, height};
            return true;
        }
        // Lossless, hierarchical and arithmetic-coded frames are beyond the system's JPEG codec.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) return false;
        if (marker == 0xDA) return false;  // scan data before any frame header
        p += s + 2;
    }
    return false;
}

}  // namespace lx::core
