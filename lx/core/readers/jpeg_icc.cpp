/*
 * Rebuilds a JPEG's ICC profile in two passes. The marker walk checks each ICC segment and records
 * where its data lies, without copying anything. Only once every number from 1 to the named count
 * has a chunk is the buffer sized and the data read in sequence order, so segments may come in any
 * order in the file.
 */
#include "lx/core/readers/jpeg_icc.h"

#include "lx/core/readers/jpeg_markers.h"

#include <array>
#include <cstring>

namespace lx::core {
namespace {

constexpr char icc_identifier[12] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', '\0'};
// Marker and length field (4), identifier (12), sequence number and count (2).
constexpr std::uint32_t icc_header_bytes = 4 + 12 + 2;

struct Chunk {
    std::uint64_t offset = 0;  // of the chunk's data
    std::uint32_t length = 0;  // 0: not seen
};

}  // namespace

JpegIccScan read_jpeg_icc_profile(ByteSource& source, std::vector<std::uint8_t>& profile) {
    profile.clear();
    std::uint8_t soi[2];
    if (!source.read_at(0, 2, soi) || soi[0] != 0xFF || soi[1] != 0xD8) return JpegIccScan::none;

    // Indexed by the sequence byte itself, which reaches 255, so 256 slots suffice and slot 0
    // stays unused.
    std::array<Chunk, 256> chunks{};
    int count = 0;  // the count the first segment names
    bool damaged = false;
    walk_jpeg_markers(source, 2, source.size(), [&](const JpegSegment& segment) {
        std::uint8_t head[14];
        // The segment's bytes after the marker are its length; the header must fit inside them.
        if (segment.marker != 0xE2 || segment.length + 2 < icc_header_bytes ||
            !source.read_at(segment.offset + 4, 14, head) || std::memcmp(head, icc_identifier, 12) != 0)
            return MarkerStep::next;
        const int sequence = head[12];
        const int named_count = head[13];
        // Cannot wrap, since shorter segments were passed over above. A length field of 16 gives
        // 16 + 2 - 18 = 0 bytes, which counts as damage below.
        const std::uint32_t data = segment.length + 2 - icc_header_bytes;
        if (count == 0) count = named_count;
        if (named_count == 0 || named_count != count || sequence == 0 || sequence > count ||
            chunks[static_cast<std::size_t>(sequence)].length != 0 || data == 0 ||
            !range_inside(segment.offset + icc_header_bytes, data, source.size())) {
            damaged = true;
            return MarkerStep::stop;
        }
        chunks[static_cast<std::size_t>(sequence)] = Chunk{segment.offset + icc_header_bytes, data};
        return MarkerStep::next;
    });
    // A first segment naming a count of 0 leaves `count` at 0 but sets `damaged`, so it is not
    // reported as none.
    if (count == 0 && !damaged) return JpegIccScan::none;
    std::uint64_t total = 0;
    for (int i = 1; i <= count && !damaged; ++i) {
        if (chunks[static_cast<std::size_t>(i)].length == 0) damaged = true;
        total += chunks[static_cast<std::size_t>(i)].length;
    }
    if (damaged) return JpegIccScan::damaged;

    profile.resize(static_cast<std::size_t>(total));
    std::uint64_t at = 0;
    for (int i = 1; i <= count; ++i) {
        const Chunk& c = chunks[static_cast<std::size_t>(i)];
        if (!source.read_at(c.offset, c.length, profile.data() + at)) {
            // Earlier chunks may already be copied, and a partial profile must not reach the
            // caller.
            profile.clear();
            return JpegIccScan::damaged;
        }
        at += c.length;
    }
    return JpegIccScan::found;
}

}  // namespace lx::core
