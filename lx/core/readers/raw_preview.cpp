/*
 * Picks the embedded JPEG with the largest pixel area as the preview of a RAW file. Candidates
 * come from the IFD walk when the file starts with a TIFF header, else from two fixed fields of a
 * RAF header. Both routes fill the same IfdWalk, so one loop measures the candidates by their JPEG
 * frame headers, not by what a directory says of them.
 */
#include "lx/core/readers/raw_preview.h"

#include "lx/core/readers/jpeg_header.h"
#include "lx/core/readers/tiff_reader.h"

#include <cstring>

namespace lx::core {

namespace {

// The fixed RAF header names its JPEG preview by offset and length, big-endian, at bytes 84 and 88.
bool raf_candidate(ByteSource& source, PreviewCandidate& candidate) {
    std::uint8_t magic[15];
    if (!source.read_at(0, sizeof magic, magic) || std::memcmp(magic, "FUJIFILMCCD-RAW", sizeof magic) != 0) {
        return false;
    }
    std::uint32_t offset, length;
    if (!read_u32(source, 84, true, offset) || !read_u32(source, 88, true, length) || length == 0) return false;
    candidate = PreviewCandidate{offset, length};
    return true;
}

}  // namespace

bool find_raw_preview(ByteSource& source, RawPreviewInfo& preview) {
    preview = RawPreviewInfo{};
    IfdWalk walk;
    TiffHeader header;
    if (read_tiff_header(source, 0, header)) {
        IfdTags ifd0;
        if (read_ifd_tags(source, header.big_endian, header.ifd0, ifd0))
            preview.orientation = orientation_of_slot(source, header.big_endian, ifd0.orientation);
        walk_ifds(source, header.big_endian, header.ifd0, walk);
    } else if (raf_candidate(source, walk.candidates[0])) {
        // raf_candidate wrote slot 0 itself, so the count is set by hand. The sensor size stays 0
        // on this route, and preview_is_near_full then answers false.
        walk.candidate_count = 1;
    } else {
        return false;
    }

    const PreviewCandidate* best = nullptr;
    JpegSize best_size;
    std::uint64_t best_area = 0;
    for (int i = 0; i < walk.candidate_count; ++i) {
        const PreviewCandidate& c = walk.candidates[i];
        JpegSize size;
        if (c.length == 0 || !jpeg_frame_size(source, c.offset, c.length, size)) continue;
        const std::uint64_t area = static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height);
        if (best == nullptr || area > best_area) {  // the first of equal sizes stays
            best = &c;
            best_size = size;
            best_area = area;
        }
    }
    if (best == nullptr) return false;
    preview.offset = best->offset;
    preview.length = best->length;
    preview.width = best_size.width;
    preview.height = best_size.height;
    preview.sensor_width = walk.sensor_width;
    preview.sensor_height = walk.sensor_height;
    return true;
}

bool preview_is_near_full(const RawPreviewInfo& p) {
    if (p.length == 0 || p.width <= 0 || p.height <= 0 || p.sensor_width <= 0 || p.sensor_height <= 0) return false;
    // Four fifths in whole numbers: against a sensor width of 6000, 4800 * 5 = 24000 passes and
    // 4799 * 5 = 23995 does not. The 64-bit products cannot overflow.
    return std::int64_t{p.width} * 5 >= std::int64_t{p.sensor_width} * 4 &&
           std::int64_t{p.height} * 5 >= std::int64_t{p.sensor_height} * 4;
}

}  // namespace lx::core
