#pragma once
// The TIFF structure of camera RAW files as the preview search reads it: the header, the entries
// of one IFD that matter for previews and sensor size, and a bounded walk over the IFD tree.
// Every offset comes from the file, so every read is checked and every count is capped.

#include "lx/core/readers/byte_source.h"

#include <array>
#include <cstdint>

namespace lx::core {

// Big-endian ("MM") or little-endian ("II") 16- and 32-bit fields; false when not wholly inside.
bool read_u16(ByteSource& source, std::uint64_t offset, bool big_endian, std::uint16_t& value);
bool read_u32(ByteSource& source, std::uint64_t offset, bool big_endian, std::uint32_t& value);

// Bytes per value of a TIFF field type; 0 for a type outside 1..13 (such entries are ignored).
unsigned tiff_unit_size(std::uint16_t type);

struct TiffHeader {
    bool big_endian = false;
    std::uint64_t ifd0 = 0;  // absolute offset of IFD0: base + the stored offset
};

// A TIFF header at `base`: byte order mark, one of the magic numbers of TIFF and its RAW variants,
// and an IFD0 offset of at least 8.
bool read_tiff_header(ByteSource& source, std::uint64_t base, TiffHeader& header);

// One IFD entry of a known field type (1..13).
struct IfdEntry {
    std::uint64_t offset = 0;  // absolute offset of the entry's 12 bytes
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    unsigned unit = 0;  // bytes per value, from the type
    // The value lies in the entry's own 4 value bytes.
    bool is_inline() const { return std::uint64_t{count} * unit <= 4; }
};

enum class IfdRead {
    whole,        // every entry was read
    bad_count,    // the entry count is unreadable or outside 1..512: nothing was read
    cut_short,    // an entry's tag, type or count could not be read: the entries before it were
};

// Reads the IFD at absolute `offset` and calls `visit(const IfdEntry&)` for each entry of a known
// type, in file order.
template <typename Visit>
IfdRead read_ifd_entries(ByteSource& source, bool big_endian, std::uint64_t offset, Visit&& visit);

// Where an entry's value lies: its own value bytes when the value fits in them, else the stored
// offset, which counts from `base`, the start of the TIFF structure (the start of the file for a
// TIFF-based file, just past "Exif\0\0" for a JPEG's EXIF block). False when the stored offset
// cannot be read.
bool ifd_value_offset(ByteSource& source, bool big_endian, std::uint64_t base, const IfdEntry& entry,
                      std::uint64_t& value_offset);

// The stored next-IFD link of the IFD at absolute `offset` (relative to its structure's start, as
// stored); 0 when there is none or it cannot be read.
std::uint32_t next_ifd_link(ByteSource& source, bool big_endian, std::uint64_t offset);

struct TagSlot {
    bool present = false;
    std::uint16_t type = 0;
    std::uint32_t value = 0;         // filled only for inline values
    std::uint32_t count = 0;
    std::uint64_t value_offset = 0;  // absolute file offset of the value
    bool is_inline = false;          // the value lies in the entry itself
};

struct IfdTags {
    TagSlot new_subfile_type;                // 254
    TagSlot image_width;                     // 256
    TagSlot image_length;                    // 257
    TagSlot compression;                     // 259
    TagSlot strip_offsets;                   // 273
    TagSlot orientation;                     // 274
    TagSlot strip_byte_counts;               // 279
    TagSlot sub_ifds;                        // 330
    TagSlot jpeg_interchange_format;         // 513
    TagSlot jpeg_interchange_format_length;  // 514
    std::uint64_t next_ifd = 0;              // 0 when there is none or it cannot be read
};

// Reads the IFD at absolute `offset` (1..512 entries) of a TIFF structure that starts the file, so
// that its offsets are absolute. False, with `tags` emptied, when the entry count is out of range or
// an entry's tag, type or count cannot be read.
bool read_ifd_tags(ByteSource& source, bool big_endian, std::uint64_t offset, IfdTags& tags);

// The EXIF Orientation tag (274, in IFD0), as every reader of it in the program takes it: the
// picture's own decode, the stand-in preview search, the capture facts, the RAW preview search and
// the TIFF chain check all follow this one rule, so that a preview and its picture are never turned
// differently. The entry counts only when its type is SHORT (or LONG, which some writers use and the
// capture facts always took), its count is at least 1 and its first value, read where the entry says
// it lies, is 1..8. Anything else gives 1 (upright): another type (a BYTE, a text), a count of 0, a
// value of 0 or above 8, a value stored past the file's end. The system codec's metadata reader
// agrees: it hands over a single SHORT as VT_UI2, which `orientation_of_short` takes, and anything
// else in another form (Wine's TIFF codec: two SHORTs as a vector, a LONG as VT_UI4; its JPEG codec
// nothing at all), which the program leaves to this rule.
constexpr std::uint16_t tiff_tag_orientation = 274;
constexpr std::int32_t orientation_of_short(std::uint32_t value) {
    return value >= 1 && value <= 8 ? static_cast<std::int32_t>(value) : 1;
}
// The rule for an entry of `type` and `count` whose value lies at absolute `value_offset`.
std::int32_t orientation_of_entry(ByteSource& source, bool big_endian, std::uint16_t type, std::uint32_t count,
                                  std::uint64_t value_offset);
// The same for a slot of read_ifd_tags; 1 when the tag is absent.
std::int32_t orientation_of_slot(ByteSource& source, bool big_endian, const TagSlot& slot);

struct PreviewCandidate {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

struct IfdWalk {
    static constexpr int max_ifds = 32;
    static constexpr int max_candidates = 64;
    static constexpr int max_sub_ifds = 32;
    static constexpr int max_depth = 4;

    std::array<PreviewCandidate, max_candidates> candidates{};
    int candidate_count = 0;
    std::int32_t sensor_width = 0;  // largest full-resolution image declared; 0 x 0 when none
    std::int32_t sensor_height = 0;
};

// Visits at most 32 distinct IFDs reachable from `ifd0` through next-IFD links and SubIFDs (depth
// below 4), collecting embedded-JPEG candidates and the sensor size. Allocates nothing.
void walk_ifds(ByteSource& source, bool big_endian, std::uint64_t ifd0, IfdWalk& walk);

template <typename Visit>
IfdRead read_ifd_entries(ByteSource& source, bool big_endian, std::uint64_t offset, Visit&& visit) {
    std::uint16_t n;
    // The offset check keeps offset + entries from wrapping for any caller-given offset.
    if (offset >= source.size() || !read_u16(source, offset, big_endian, n) || n < 1 || n > 512) {
        return IfdRead::bad_count;
    }
    for (std::uint64_t i = 0; i < n; ++i) {
        IfdEntry e;
        e.offset = offset + 2 + 12 * i;
        if (!read_u16(source, e.offset, big_endian, e.tag) || !read_u16(source, e.offset + 2, big_endian, e.type) ||
            !read_u32(source, e.offset + 4, big_endian, e.count)) {
            return IfdRead::cut_short;
        }
        e.unit = tiff_unit_size(e.type);
        if (e.unit != 0) visit(static_cast<const IfdEntry&>(e));
    }
    return IfdRead::whole;
}

}  // namespace lx::core
