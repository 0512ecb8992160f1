#pragma once
// The one walk over a JPEG's marker segments before the scan data, shared by the header record's
// reader and the frame-size reader of embedded previews. Every length comes from the file, so the
// walk is bounded by its range and by a number of steps.

#include "lx/core/readers/byte_source.h"

#include <cstdint>

namespace lx::core {

// A marker segment with a length field.
struct JpegSegment {
    std::uint8_t marker = 0;
    std::uint64_t offset = 0;  // of the marker's 0xFF byte
    std::uint32_t length = 0;  // the length field: the segment's bytes after the marker, at least 2
};

enum class MarkerStep { next, stop };

constexpr int max_jpeg_marker_steps = 1024;

// Walks the markers in [begin, end), `begin` standing just past the start-of-image marker, and
// calls `visit(const JpegSegment&)` for each segment with a length field until it returns
// MarkerStep::stop. Fill bytes, stray bytes and the markers without a length (SOI, TEM, RST0-7)
// are stepped over. True when `visit` stopped the walk; false at the end of the image, at the
// scan data, at a length below 2 or one that cannot be read, at `end`, or after 1024 steps.
template <typename Visit>
bool walk_jpeg_markers(ByteSource& source, std::uint64_t begin, std::uint64_t end, Visit&& visit) {
    std::uint64_t p = begin;
    std::uint8_t b[2];
    for (int step = 0; step < max_jpeg_marker_steps && p <= end && end - p >= 2; ++step) {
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
        if (marker == 0xD9 || marker == 0xDA) return false;  // end of image, or scan data
        if (end - p < 4 || !source.read_at(p + 2, 2, b)) return false;
        const std::uint32_t length = std::uint32_t{b[0]} << 8 | b[1];
        if (length < 2) return false;
        if (visit(JpegSegment{marker, p, length}) == MarkerStep::stop) return true;
        p += length + 2;
    }
    return false;
}

}  // namespace lx::core
