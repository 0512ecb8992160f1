/*
 * Reads TIFF structure in layers: checked 16- and 32-bit fields, then the header, then one IFD
 * gathered into tag slots, then a walk over the tree of IFDs. Nothing is kept between calls, so
 * the byte order found by read_tiff_header has to be handed to the later ones. read_ifd_tags and
 * walk_ifds take stored offsets as absolute and so suit only a structure that starts the file;
 * ifd_value_offset takes a base for other cases.
 */
#include "lx/core/readers/tiff_reader.h"

#include <algorithm>

namespace lx::core {

bool read_u16(ByteSource& source, std::uint64_t offset, bool big_endian, std::uint16_t& value) {
    std::uint8_t b[2];
    if (!source.read_at(offset, 2, b)) return false;
    value = big_endian ? static_cast<std::uint16_t>(b[0] << 8 | b[1])
                       : static_cast<std::uint16_t>(b[1] << 8 | b[0]);
    return true;
}

bool read_u32(ByteSource& source, std::uint64_t offset, bool big_endian, std::uint32_t& value) {
    std::uint8_t b[4];
    if (!source.read_at(offset, 4, b)) return false;
    if (big_endian) {
        // Each byte is widened to 32 unsigned bits first: promoted to int, a top byte of 0x80 or
        // more would shift into the sign bit.
        value = std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
    } else {
        value = std::uint32_t{b[3]} << 24 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[1]} << 8 | b[0];
    }
    return true;
}

unsigned tiff_unit_size(std::uint16_t type) {
    switch (type) {
        case 3: case 8: return 2;
        case 4: case 9: case 11: case 13: return 4;
        case 5: case 10: case 12: return 8;
        // The types left in 1..13 are 1, 2, 6 and 7, with one byte per value. The 0 for other
        // types is what makes read_ifd_entries skip an entry.
        default: return type >= 1 && type <= 13 ? 1 : 0;
    }
}

bool read_tiff_header(ByteSource& source, std::uint64_t base, TiffHeader& header) {
    std::uint8_t mark[2];
    if (!source.read_at(base, 2, mark)) return false;
    bool big_endian;
    if (mark[0] == 'I' && mark[1] == 'I') {
        big_endian = false;
    } else if (mark[0] == 'M' && mark[1] == 'M') {
        big_endian = true;
    } else {
        return false;
    }
    std::uint16_t magic;
    if (!read_u16(source, base + 2, big_endian, magic)) return false;
    // Standard TIFF and the variants used by TIFF-based RAW formats.
    if (magic != 42 && magic != 0x0055 && magic != 0x4F52 && magic != 0x524F && magic != 0x5352) return false;
    std::uint32_t ifd0;
    // The header itself takes 8 bytes, so a smaller offset would point back into it.
    if (!read_u32(source, base + 4, big_endian, ifd0) || ifd0 < 8) return false;
    header.big_endian = big_endian;
    header.ifd0 = base + ifd0;
    return true;
}

namespace {

TagSlot* slot_for(IfdTags& tags, std::uint16_t tag) {
    switch (tag) {
        case 254: return &tags.new_subfile_type;
        case 256: return &tags.image_width;
        case 257: return &tags.image_length;
        case 259: return &tags.compression;
        case 273: return &tags.strip_offsets;
        case 274: return &tags.orientation;
        case 279: return &tags.strip_byte_counts;
        case 330: return &tags.sub_ifds;
        case 513: return &tags.jpeg_interchange_format;
        case 514: return &tags.jpeg_interchange_format_length;
        default: return nullptr;
    }
}

// Fills a slot from the entry: the value itself when it fits in the entry's 4 value bytes, else
// the absolute offset stored there.
void fill_slot(ByteSource& source, bool big_endian, const IfdEntry& entry, TagSlot& slot) {
    // Starting from an empty slot lets the last entry of a repeated tag win, with nothing left
    // over from the earlier one.
    slot = TagSlot{};
    slot.present = true;
    slot.type = entry.type;
    slot.count = entry.count;
    if (!entry.is_inline()) {
        // Only the place of the value is recorded here; slot.value stays 0.
        slot.present = ifd_value_offset(source, big_endian, 0, entry, slot.value_offset);
        return;
    }
    const std::uint64_t field = entry.offset + 8;
    slot.value_offset = field;
    slot.is_inline = true;
    bool ok;
    // Short values sit at the start of the 4-byte field in either byte order, so each is read by
    // its own width. Only the first is kept: two SHORTs fit inline, but value holds just the
    // first. A count of 0 is inline too, so users of a slot check the count.
    if (entry.unit == 2) {
        std::uint16_t v = 0;
        ok = read_u16(source, field, big_endian, v);
        slot.value = v;
    } else if (entry.unit == 4) {
        ok = read_u32(source, field, big_endian, slot.value);
    } else {
        std::uint8_t v = 0;
        ok = source.read_at(field, 1, &v);
        slot.value = v;
    }
    if (!ok) slot.present = false;
}

}  // namespace

bool ifd_value_offset(ByteSource& source, bool big_endian, std::uint64_t base, const IfdEntry& entry,
                      std::uint64_t& value_offset) {
    if (entry.is_inline()) {
        value_offset = entry.offset + 8;
        return true;
    }
    std::uint32_t stored;
    if (!read_u32(source, entry.offset + 8, big_endian, stored)) return false;
    value_offset = base + stored;
    return true;
}

bool read_ifd_tags(ByteSource& source, bool big_endian, std::uint64_t offset, IfdTags& tags) {
    tags = IfdTags{};
    const IfdRead read = read_ifd_entries(source, big_endian, offset, [&](const IfdEntry& entry) {
        if (TagSlot* slot = slot_for(tags, entry.tag); slot != nullptr) fill_slot(source, big_endian, entry, *slot);
    });
    // The visitor may have filled some slots before the read broke off; they are cleared so that
    // half a directory is not taken for a whole one.
    if (read != IfdRead::whole) {
        tags = IfdTags{};
        return false;
    }
    tags.next_ifd = next_ifd_link(source, big_endian, offset);
    return true;
}

std::uint32_t next_ifd_link(ByteSource& source, bool big_endian, std::uint64_t offset) {
    std::uint16_t n;
    std::uint32_t next;
    // The link follows the 2-byte count and the 12-byte entries: with 3 entries it lies at offset
    // + 2 + 36.
    if (!read_u16(source, offset, big_endian, n) || !read_u32(source, offset + 2 + 12 * std::uint64_t{n}, big_endian, next)) {
        return 0;
    }
    return next;
}

std::int32_t orientation_of_entry(ByteSource& source, bool big_endian, std::uint16_t type, std::uint32_t count,
                                  std::uint64_t value_offset) {
    if (count == 0) return 1;
    if (type == 3) {
        std::uint16_t first = 0;
        return read_u16(source, value_offset, big_endian, first) ? orientation_of_short(first) : 1;
    }
    std::uint32_t first = 0;
    if (type != 4 || !read_u32(source, value_offset, big_endian, first)) return 1;
    // A LONG is judged by all 32 bits: 65542 gives 1, where its low 16 bits alone would read as 6.
    return orientation_of_short(first);
}

std::int32_t orientation_of_slot(ByteSource& source, bool big_endian, const TagSlot& slot) {
    // The value is read again at value_offset, which fill_slot sets for inline and outlying values
    // alike.
    return slot.present ? orientation_of_entry(source, big_endian, slot.type, slot.count, slot.value_offset) : 1;
}

namespace {

bool single(const TagSlot& slot) { return slot.present && slot.count == 1; }

// An IFD still to be read. The depth counts SubIFD levels, not steps along next-IFD links.
struct PendingIfd {
    std::uint64_t offset;
    int depth;
};

}  // namespace

void walk_ifds(ByteSource& source, bool big_endian, std::uint64_t ifd0, IfdWalk& walk) {
    walk = IfdWalk{};
    // Only a successfully read IFD pushes (its next IFD and at most 32 SubIFDs), and at most 32
    // are read, so this bounds the stack.
    constexpr int stack_capacity = 1 + IfdWalk::max_ifds * (1 + IfdWalk::max_sub_ifds);
    // This comes to 1 + 32 * 33 = 1057 entries. They start uninitialized, and only those below
    // stack_size are read.
    std::array<PendingIfd, stack_capacity> stack;
    int stack_size = 0;
    std::array<std::uint64_t, IfdWalk::max_ifds> visited;
    int visited_count = 0;
    const std::uint64_t file_size = source.size();

    const auto push = [&](std::uint64_t offset, int depth) {
        if (stack_size < stack_capacity) stack[stack_size++] = PendingIfd{offset, depth};
    };
    const auto add_candidate = [&](std::uint64_t offset, std::uint64_t length) {
        // An IFD adds at most two candidates, so 32 IFDs cannot bring more than the 64 that fit.
        if (walk.candidate_count < IfdWalk::max_candidates) walk.candidates[walk.candidate_count++] = {offset, length};
    };

    push(ifd0, 0);
    while (stack_size > 0 && visited_count < IfdWalk::max_ifds) {
        const PendingIfd current = stack[--stack_size];
        if (current.offset == 0 || current.offset >= file_size) continue;
        if (std::find(visited.begin(), visited.begin() + visited_count, current.offset) !=
            visited.begin() + visited_count) {
            continue;
        }
        // Marked before it is read, so a damaged IFD also counts towards the limit and is not
        // tried twice. This is what ends a chain that links back to itself.
        visited[visited_count++] = current.offset;

        IfdTags tags;
        if (!read_ifd_tags(source, big_endian, current.offset, tags)) continue;

        if (single(tags.jpeg_interchange_format) && single(tags.jpeg_interchange_format_length) &&
            tags.jpeg_interchange_format_length.value != 0) {
            add_candidate(tags.jpeg_interchange_format.value, tags.jpeg_interchange_format_length.value);
        }
        // 6 and 7 are TIFF's two JPEG compressions. Only a single strip will do, since a JPEG
        // spread over several need not be one run of bytes.
        if (single(tags.compression) && (tags.compression.value == 6 || tags.compression.value == 7) &&
            single(tags.strip_offsets) && single(tags.strip_byte_counts) && tags.strip_byte_counts.value != 0) {
            add_candidate(tags.strip_offsets.value, tags.strip_byte_counts.value);
        }

        // A missing subfile type counts as full resolution; only a stored nonzero value rules the
        // size out.
        const bool reduced = single(tags.new_subfile_type) && tags.new_subfile_type.value != 0;
        if (!reduced && single(tags.image_width) && single(tags.image_length)) {
            const std::uint32_t w = tags.image_width.value;
            const std::uint32_t h = tags.image_length.value;
            const std::uint64_t stored_area =
                static_cast<std::uint64_t>(walk.sensor_width) * static_cast<std::uint64_t>(walk.sensor_height);
            // The limit of 65535 keeps both sides within int32. Width and height are replaced
            // together, so the pair always comes from one IFD, and the first of equal areas stays.
            if (w != 0 && h != 0 && w <= 65535 && h <= 65535 && std::uint64_t{w} * h > stored_area) {
                walk.sensor_width = static_cast<std::int32_t>(w);
                walk.sensor_height = static_cast<std::int32_t>(h);
            }
        }

        // A next IFD is a sibling and keeps the depth. Pushed before the SubIFDs, it is popped
        // after them, which sets the candidate order that find_raw_preview uses to settle equal
        // sizes.
        if (tags.next_ifd != 0) push(tags.next_ifd, current.depth);

        // IFDs at depths 0 to 3 push their SubIFDs; one at depth 4 is read, but its children are
        // not followed.
        if (current.depth < IfdWalk::max_depth && tags.sub_ifds.present && tags.sub_ifds.count != 0) {
            if (tags.sub_ifds.is_inline) {
                push(tags.sub_ifds.value, current.depth + 1);
            } else {
                const std::uint32_t n = std::min<std::uint32_t>(tags.sub_ifds.count, IfdWalk::max_sub_ifds);
                for (std::uint32_t j = 0; j < n; ++j) {
                    std::uint32_t child;
                    // A failed read ends the list, while the children already pushed are still
                    // visited.
                    if (!read_u32(source, tags.sub_ifds.value_offset + 4 * std::uint64_t{j}, big_endian, child)) break;
                    push(child, current.depth + 1);
                }
            }
        }
    }
}

}  // namespace lx::core
