/*
 * Finds an embedded JPEG's pixel size by checking its start marker, then walking its segments
 * until a frame header settles the result.
 */
#include "lx/core/readers/jpeg_frame_size.h"

#include "lx/core/readers/jpeg_markers.h"

namespace lx::core {

bool jpeg_frame_size(ByteSource& source, std::uint64_t offset, std::uint64_t length, JpegSize& size) {
    const std::uint64_t file_size = source.size();
    // Testing the offset first keeps the subtraction from wrapping below zero.
    if (length < 4 || offset >= file_size || length > file_size - offset) return false;
    const std::uint64_t end = offset + length;  // cannot wrap: it is at most the file size
    std::uint8_t b[4];
    if (!source.read_at(offset, 2, b) || b[0] != 0xFF || b[1] != 0xD8) return false;

    bool found = false;
    walk_jpeg_markers(source, offset + 2, end, [&](const JpegSegment& segment) {
        const std::uint8_t marker = segment.marker;
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            const std::uint64_t p = segment.offset;
            if (segment.length < 8 || end - p < 9 || !source.read_at(p + 5, 4, b)) return MarkerStep::stop;
            // Marker, length and precision fill bytes 0 to 4, so height comes first: 04 38 07 80
            // gives 1080 high, 1920 wide.
            const std::int32_t height = b[0] << 8 | b[1];
            const std::int32_t width = b[2] << 8 | b[3];
            if (width == 0 || height == 0) return MarkerStep::stop;
            size = JpegSize{width, height};
            found = true;
            return MarkerStep::stop;
        }
        // Lossless, hierarchical and arithmetic-coded frames are beyond the system's JPEG codec.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            return MarkerStep::stop;
        }
        // 0xC4, 0xC8 and 0xCC lie in the frame range but are no frame headers, so the walk
        // continues past them.
        return MarkerStep::next;
    });
    return found;
}

}  // namespace lx::core
