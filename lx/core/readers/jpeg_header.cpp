#include "lx/core/readers/jpeg_header.h"

#include "lx/core/readers/jpeg_markers.h"
#include "lx/core/readers/tiff_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace lx::core {
namespace {

constexpr std::uint16_t tag_jpeg_format = 0x0201;
constexpr std::uint16_t tag_jpeg_format_length = 0x0202;
constexpr std::uint16_t tag_mp_entry = 0xB002;
constexpr std::uint32_t mp_entry_bytes = 16;
// One refill of the reader's own buffer: a camera's EXIF block with its thumbnail, the MP index and
// the tables before the frame header usually fit in one or two.
constexpr std::uint64_t block_bytes = 32 * 1024;

constexpr char icc_identifier[12] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', '\0'};
// Marker and length field (4), identifier (12), sequence number and count (2).
constexpr std::uint32_t icc_header_bytes = 4 + 12 + 2;

enum class FrameStep { not_a_frame, measured, unusable };

// A frame header segment inside a JPEG that ends at `end`: SOF0, SOF1 and SOF2 give their size; the
// other frame kinds (lossless, hierarchical, arithmetic-coded) are beyond the system's JPEG codec.
FrameStep frame_step(ByteSource& source, const JpegSegment& segment, std::uint64_t end, JpegSize& size) {
    const std::uint8_t marker = segment.marker;
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
        std::uint8_t b[4];
        const std::uint64_t p = segment.offset;
        if (segment.length < 8 || end - p < 9 || !source.read_at(p + 5, 4, b)) return FrameStep::unusable;
        const std::int32_t height = b[0] << 8 | b[1];
        const std::int32_t width = b[2] << 8 | b[3];
        if (width == 0 || height == 0) return FrameStep::unusable;
        // The component count follows the width; a frame cut just before it is still measured.
        std::uint8_t components = 0;
        if (end - p < 10 || !source.read_at(p + 9, 1, &components)) components = 0;
        size = JpegSize{width, height, components};
        return FrameStep::measured;
    }
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        return FrameStep::unusable;
    }
    return FrameStep::not_a_frame;
}

struct Candidate {
    JpegPreviewKind kind;
    std::uint64_t offset;
    std::uint64_t length;
};

struct IccChunk {
    std::uint64_t offset = 0;  // of the chunk's data
    std::uint32_t length = 0;  // 0: not seen
};

// What the walk collects before anything is measured or joined: the previews can only be judged
// against the picture's frame, which comes after the segments that name them.
struct Walk {
    // IFD1's thumbnail in front, whichever segment comes first, then the MP index's entries.
    Candidate thumbnail{JpegPreviewKind::exif_thumbnail, 0, 0};
    std::array<Candidate, JpegHeader::max_mp_entries> large{};
    int large_count = 0;
    bool frame_seen = false;
    bool exif_seen = false;
    bool mpf_seen = false;
    std::array<IccChunk, 256> icc{};
    int icc_count = 0;  // the count the first ICC segment names
    bool icc_damaged = false;

};

// A SHORT or LONG value held in the entry itself.
bool read_inline_integer(ByteSource& source, bool big_endian, const IfdEntry& e, std::uint32_t& value) {
    if (e.type == 4) return read_u32(source, e.offset + 8, big_endian, value);
    std::uint16_t v;
    if (e.type != 3 || !read_u16(source, e.offset + 8, big_endian, v)) return false;
    value = v;
    return true;
}

// The capture facts of IFD0 and its Exif IFD, and the thumbnail IFD1 names.
void read_exif(ByteSource& source, std::uint64_t base, JpegHeader& header, Walk& walk) {
    if (!read_exif_capture(source, base, header.capture)) {
        header.capture_status = capture_broken_tiff;
        return;
    }
    header.capture_status = capture_tiff_read;
    header.orientation = header.capture.orientation;
    TiffHeader tiff;
    if (!read_tiff_header(source, base, tiff)) return;
    const std::uint32_t ifd1 = next_ifd_link(source, tiff.big_endian, tiff.ifd0);
    if (ifd1 == 0) return;
    std::uint32_t at = 0, length = 0;
    read_ifd_entries(source, tiff.big_endian, base + ifd1, [&](const IfdEntry& e) {
        if ((e.tag != tag_jpeg_format && e.tag != tag_jpeg_format_length) || e.count != 1) return;
        std::uint32_t value;
        if (read_inline_integer(source, tiff.big_endian, e, value)) (e.tag == tag_jpeg_format ? at : length) = value;
    });
    if (at != 0) walk.thumbnail = Candidate{JpegPreviewKind::exif_thumbnail, base + at, length};
}

// The MP type code (the low 24 bits of an entry's attribute) of the large-thumbnail class: 0x01xxxx
// with a non-zero class number. Bits 24..26 name the data format; 0 is JPEG.
bool is_large_thumbnail(std::uint32_t attribute) {
    const std::uint32_t format = attribute >> 24 & 0x7;
    const std::uint32_t type = attribute & 0xFFFFFF;
    return format == 0 && (type >> 16) == 0x01 && (type & 0xFFFF) != 0;
}

// The MP index IFD's entry list: 16 bytes per image (attribute, size, offset from the MP header's
// byte-order field, two dependent-image numbers). The first entry is the picture itself at offset 0.
void read_mp_index(ByteSource& source, std::uint64_t base, Walk& walk) {
    TiffHeader header;
    if (!read_tiff_header(source, base, header)) return;
    std::uint64_t list = 0;
    std::uint32_t list_bytes = 0;
    read_ifd_entries(source, header.big_endian, header.ifd0, [&](const IfdEntry& e) {
        if (e.tag != tag_mp_entry || e.type != 7 || e.count < mp_entry_bytes || e.count % mp_entry_bytes != 0) return;
        if (ifd_value_offset(source, header.big_endian, base, e, list)) list_bytes = e.count;
    });
    const std::uint32_t entries = std::min<std::uint32_t>(list_bytes / mp_entry_bytes, JpegHeader::max_mp_entries);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint64_t at = list + std::uint64_t{i} * mp_entry_bytes;
        std::uint32_t attribute, size, offset;
        if (!read_u32(source, at, header.big_endian, attribute) || !read_u32(source, at + 4, header.big_endian, size) ||
            !read_u32(source, at + 8, header.big_endian, offset)) {
            return;
        }
        if (offset != 0 && is_large_thumbnail(attribute))
            walk.large[static_cast<std::size_t>(walk.large_count++)] = Candidate{JpegPreviewKind::mpf_large, base + offset, size};
    }
}

// One APP2 "ICC_PROFILE\0" segment: its place in the sequence is noted, its data read later. The
// first inconsistent segment makes the profile damaged; the later ones are not looked at.
void note_icc_chunk(ByteSource& source, const JpegSegment& segment, Walk& walk) {
    std::uint8_t head[14];
    // The segment's bytes after the marker are its length; the header must fit inside them.
    if (walk.icc_damaged || segment.length + 2 < icc_header_bytes || !source.read_at(segment.offset + 4, 14, head) ||
        std::memcmp(head, icc_identifier, 12) != 0)
        return;
    const int sequence = head[12];
    const int named_count = head[13];
    const std::uint32_t data = segment.length + 2 - icc_header_bytes;
    if (walk.icc_count == 0) walk.icc_count = named_count;
    IccChunk& chunk = walk.icc[static_cast<std::size_t>(sequence)];
    if (named_count == 0 || named_count != walk.icc_count || sequence == 0 || sequence > walk.icc_count ||
        chunk.length != 0 || data == 0 || !range_inside(segment.offset + icc_header_bytes, data, source.size())) {
        walk.icc_damaged = true;
        return;
    }
    chunk = IccChunk{segment.offset + icc_header_bytes, data};
}

void join_icc_profile(ByteSource& source, const Walk& walk, JpegHeader& header) {
    if (walk.icc_count == 0 && !walk.icc_damaged) return;
    bool damaged = walk.icc_damaged;
    std::uint64_t total = 0;
    for (int i = 1; i <= walk.icc_count && !damaged; ++i) {
        if (walk.icc[static_cast<std::size_t>(i)].length == 0) damaged = true;
        total += walk.icc[static_cast<std::size_t>(i)].length;
    }
    header.icc = JpegIccScan::damaged;
    if (damaged) return;
    header.icc_profile.resize(static_cast<std::size_t>(total));
    std::uint64_t at = 0;
    for (int i = 1; i <= walk.icc_count; ++i) {
        const IccChunk& c = walk.icc[static_cast<std::size_t>(i)];
        if (!source.read_at(c.offset, c.length, header.icc_profile.data() + at)) {
            header.icc_profile.clear();
            return;
        }
        at += c.length;
    }
    header.icc = JpegIccScan::found;
}

// Keeps the candidates that are measurable JPEGs inside the file and smaller than the picture.
void measure_previews(ByteSource& source, const Walk& walk, JpegHeader& header) {
    const std::int64_t picture_area = std::int64_t{header.width} * header.height;
    const auto keep = [&](const Candidate& c) {
        JpegSize size;
        if (header.preview_count == JpegHeader::max_previews || c.offset == 0 || c.length == 0 ||
            !jpeg_frame_size(source, c.offset, c.length, size) || std::int64_t{size.width} * size.height >= picture_area)
            return;
        header.previews[static_cast<std::size_t>(header.preview_count++)] =
            JpegPreview{c.kind, c.offset, c.length, size.width, size.height};
    };
    keep(walk.thumbnail);
    for (int i = 0; i < walk.large_count; ++i) keep(walk.large[static_cast<std::size_t>(i)]);
}

}  // namespace

bool jpeg_frame_size(ByteSource& source, std::uint64_t offset, std::uint64_t length, JpegSize& size) {
    const std::uint64_t file_size = source.size();
    if (length < 4 || offset >= file_size || length > file_size - offset) return false;
    const std::uint64_t end = offset + length;  // cannot wrap: it is at most the file size
    std::uint8_t b[2];
    if (!source.read_at(offset, 2, b) || b[0] != 0xFF || b[1] != 0xD8) return false;
    bool found = false;
    walk_jpeg_markers(source, offset + 2, end, [&](const JpegSegment& segment) {
        const FrameStep step = frame_step(source, segment, end, size);
        found = step == FrameStep::measured;
        return step == FrameStep::not_a_frame ? MarkerStep::next : MarkerStep::stop;
    });
    return found;
}

JpegHeader read_jpeg_header(ByteSource& file, JpegHeaderRead what) {
    JpegHeader header;
    // The walk, the IFDs and the previews' headers read a few bytes at a time at scattered offsets:
    // the buffer turns them into block reads. It carries 64 KiB, too much for a worker's stack.
    const auto buffered = std::make_unique<BufferedByteSource>(file, block_bytes);
    ByteSource& source = *buffered;
    std::uint8_t soi[2];
    if (!source.read_at(0, 2, soi) || soi[0] != 0xFF || soi[1] != 0xD8) return header;
    header.jpeg = true;

    // The walk keeps its state out of the frame of the marker walk's callback; Walk holds the 256
    // profile slots.
    const auto walk = std::make_unique<Walk>();
    const std::uint64_t end = source.size();
    walk_jpeg_markers(source, 2, end, [&](const JpegSegment& segment) {
        std::uint8_t b[6];
        if (!walk->frame_seen) {
            JpegSize size;
            const FrameStep step = frame_step(source, segment, end, size);
            if (step != FrameStep::not_a_frame) walk->frame_seen = true;
            if (step == FrameStep::measured)
                header.width = size.width, header.height = size.height, header.components = size.components;
        }
        if (segment.marker == 0xE1 && !walk->exif_seen && segment.length >= 8 &&
            source.read_at(segment.offset + 4, 6, b) && std::memcmp(b, "Exif\0\0", 6) == 0) {
            walk->exif_seen = true;
            read_exif(source, segment.offset + 10, header, *walk);
        } else if (segment.marker == 0xE2) {
            if (!walk->mpf_seen && segment.length >= 6 && source.read_at(segment.offset + 4, 4, b) &&
                std::memcmp(b, "MPF\0", 4) == 0) {
                walk->mpf_seen = true;
                read_mp_index(source, segment.offset + 8, *walk);
            } else if (what == JpegHeaderRead::whole) {
                note_icc_chunk(source, segment, *walk);
            }
        }
        return MarkerStep::next;
    });

    if (what == JpegHeaderRead::facts) return header;
    if (header.width > 0) measure_previews(source, *walk, header);
    join_icc_profile(source, *walk, header);
    return header;
}

}  // namespace lx::core
