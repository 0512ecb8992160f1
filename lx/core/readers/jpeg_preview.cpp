#include "lx/core/readers/jpeg_preview.h"

#include "lx/core/readers/jpeg_frame_size.h"
#include "lx/core/readers/jpeg_markers.h"
#include "lx/core/readers/tiff_reader.h"

#include <algorithm>
#include <cstring>

namespace lx::core {

namespace {

constexpr std::uint16_t tag_orientation = 0x0112;
constexpr std::uint16_t tag_jpeg_format = 0x0201;
constexpr std::uint16_t tag_jpeg_format_length = 0x0202;
constexpr std::uint16_t tag_mp_entry = 0xB002;
constexpr std::uint32_t mp_entry_bytes = 16;

// Where the EXIF and MPF structures start: just past "Exif\0\0" and just past "MPF\0", each at its
// TIFF-style byte-order field. 0 when the file has none.
struct Structures {
    std::uint64_t exif = 0;
    std::uint64_t mpf = 0;
};

Structures find_structures(ByteSource& source) {
    Structures s;
    walk_jpeg_markers(source, 2, source.size(), [&](const JpegSegment& segment) {
        std::uint8_t b[6];
        if (s.exif == 0 && segment.marker == 0xE1 && segment.length >= 8 && source.read_at(segment.offset + 4, 6, b) &&
            std::memcmp(b, "Exif\0\0", 6) == 0) {
            s.exif = segment.offset + 10;
        } else if (s.mpf == 0 && segment.marker == 0xE2 && segment.length >= 6 &&
                   source.read_at(segment.offset + 4, 4, b) && std::memcmp(b, "MPF\0", 4) == 0) {
            s.mpf = segment.offset + 8;
        }
        return s.exif != 0 && s.mpf != 0 ? MarkerStep::stop : MarkerStep::next;
    });
    return s;
}

// Keeps a candidate that is a measurable JPEG inside the file, not the picture itself.
void add_candidate(ByteSource& source, JpegPreviewKind kind, std::uint64_t offset, std::uint64_t length,
                   JpegPreviews& out) {
    if (out.count == JpegPreviews::max_previews || offset == 0 || length == 0) return;
    JpegSize size;
    if (!jpeg_frame_size(source, offset, length, size)) return;
    const std::int64_t area = std::int64_t{size.width} * size.height;
    if (area >= std::int64_t{out.width} * out.height) return;
    out.previews[static_cast<std::size_t>(out.count++)] = JpegPreview{kind, offset, length, size.width, size.height};
}

// A SHORT or LONG value held in the entry itself.
bool read_inline_integer(ByteSource& source, bool big_endian, const IfdEntry& e, std::uint32_t& value) {
    if (e.type == 4) return read_u32(source, e.offset + 8, big_endian, value);
    std::uint16_t v;
    if (e.type != 3 || !read_u16(source, e.offset + 8, big_endian, v)) return false;
    value = v;
    return true;
}

// The orientation from IFD0 and the thumbnail named by IFD1.
void read_exif(ByteSource& source, std::uint64_t base, JpegPreviews& out) {
    TiffHeader header;
    if (!read_tiff_header(source, base, header)) return;
    read_ifd_entries(source, header.big_endian, header.ifd0, [&](const IfdEntry& e) {
        std::uint32_t v;
        if (e.tag == tag_orientation && e.count == 1 && read_inline_integer(source, header.big_endian, e, v) && v >= 1 &&
            v <= 8) {
            out.orientation = static_cast<std::int32_t>(v);
        }
    });
    const std::uint32_t ifd1 = next_ifd_link(source, header.big_endian, header.ifd0);
    if (ifd1 == 0) return;
    std::uint32_t at = 0, length = 0;
    read_ifd_entries(source, header.big_endian, base + ifd1, [&](const IfdEntry& e) {
        if ((e.tag != tag_jpeg_format && e.tag != tag_jpeg_format_length) || e.count != 1) return;
        std::uint32_t value;
        if (read_inline_integer(source, header.big_endian, e, value)) (e.tag == tag_jpeg_format ? at : length) = value;
    });
    if (at != 0) add_candidate(source, JpegPreviewKind::exif_thumbnail, base + at, length, out);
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
void read_mp_index(ByteSource& source, std::uint64_t base, JpegPreviews& out) {
    TiffHeader header;
    if (!read_tiff_header(source, base, header)) return;
    std::uint64_t list = 0;
    std::uint32_t list_bytes = 0;
    read_ifd_entries(source, header.big_endian, header.ifd0, [&](const IfdEntry& e) {
        if (e.tag != tag_mp_entry || e.type != 7 || e.count < mp_entry_bytes || e.count % mp_entry_bytes != 0) return;
        if (ifd_value_offset(source, header.big_endian, base, e, list)) list_bytes = e.count;
    });
    const std::uint32_t entries = std::min<std::uint32_t>(list_bytes / mp_entry_bytes, JpegPreviews::max_mp_entries);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint64_t at = list + std::uint64_t{i} * mp_entry_bytes;
        std::uint32_t attribute, size, offset;
        if (!read_u32(source, at, header.big_endian, attribute) || !read_u32(source, at + 4, header.big_endian, size) ||
            !read_u32(source, at + 8, header.big_endian, offset)) {
            return;
        }
        if (offset != 0 && is_large_thumbnail(attribute)) {
            add_candidate(source, JpegPreviewKind::mpf_large, base + offset, size, out);
        }
    }
}

}  // namespace

JpegPreviewScan find_jpeg_previews(ByteSource& source, JpegPreviews& previews) {
    previews = JpegPreviews{};
    std::uint8_t soi[2];
    if (!source.read_at(0, 2, soi) || soi[0] != 0xFF || soi[1] != 0xD8) return JpegPreviewScan::not_jpeg;
    JpegSize size;
    if (!jpeg_frame_size(source, 0, source.size(), size)) return JpegPreviewScan::no_frame;
    previews.width = size.width;
    previews.height = size.height;

    const Structures s = find_structures(source);
    if (s.exif != 0) read_exif(source, s.exif, previews);
    if (s.mpf != 0) read_mp_index(source, s.mpf, previews);
    return previews.count > 0 ? JpegPreviewScan::found : JpegPreviewScan::none;
}

}  // namespace lx::core
