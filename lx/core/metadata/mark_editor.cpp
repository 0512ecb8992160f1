/*
 * Reads and rewrites the rating mark and the orientation held in JPEG and TIFF bytes, and the mark
 * in an XMP sidecar. JPEG work starts with read_layout, which finds the EXIF and XMP segments in
 * one walk; an EXIF payload is itself a TIFF structure, so both formats share the directory
 * helpers. A rating is taken from XMP first and from EXIF when XMP gives none, so the mark editors
 * write both. Editors build a new array, and the JPEG and TIFF ones read it back before reporting
 * it as edited.
 */
#include "lx/core/metadata/mark_editor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "lx/core/metadata/xmp_rating.h"
#include "lx/core/readers/jpeg_header.h"
#include "lx/core/readers/jpeg_markers.h"
#include "lx/core/readers/tiff_reader.h"

namespace lx::core {
namespace {

constexpr std::uint8_t exif_id[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::size_t xmp_id_size = sizeof(xmp_namespace);  // with its terminating zero
constexpr std::uint16_t tag_rating = 0x4746;
constexpr std::uint16_t tag_rating_percent = 0x4749;
constexpr std::uint16_t tag_xmp = 700;
constexpr std::uint16_t type_byte = 1;
constexpr std::uint16_t type_short = 3;
constexpr std::uint16_t type_undefined = 7;
constexpr std::size_t max_app1_payload = 65533;  // the length field counts itself
constexpr std::uint32_t max_ifd_entries = 512;

using Bytes = std::span<const std::uint8_t>;

// There is no bounds check here, so callers must have made sure that both bytes exist. The bytes
// 01 02 read as 0x0102 when big and as 0x0201 otherwise.
std::uint16_t get16(Bytes b, std::size_t at, bool big) {
    return big ? static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]) : static_cast<std::uint16_t>(b[at + 1] << 8 | b[at]);
}
std::uint32_t get32(Bytes b, std::size_t at, bool big) {
    const std::uint32_t hi = get16(b, at, big), lo = get16(b, at + 2, big);
    return big ? hi << 16 | lo : lo << 16 | hi;
}
// Overwrites two bytes that must already be there; append16 grows the vector first and then calls
// this.
void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v, bool big) {
    out[at] = static_cast<std::uint8_t>(big ? v >> 8 : v);
    out[at + 1] = static_cast<std::uint8_t>(big ? v : v >> 8);
}
void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v, bool big) {
    put16(out, at, static_cast<std::uint16_t>(big ? v >> 16 : v), big);
    put16(out, at + 2, static_cast<std::uint16_t>(big ? v : v >> 16), big);
}
void append16(std::vector<std::uint8_t>& out, std::uint16_t v, bool big) {
    out.resize(out.size() + 2);
    put16(out, out.size() - 2, v, big);
}
void append32(std::vector<std::uint8_t>& out, std::uint32_t v, bool big) {
    out.resize(out.size() + 4);
    put32(out, out.size() - 4, v, big);
}

// One IFD entry's twelve bytes, kept as stored so that a rewritten directory copies it exactly.
struct RawEntry {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    // Tag at 0, type at 2, count at 4, and at 8 the value or its offset, in the structure's own
    // byte order. append_ifd writes these bytes and uses the decoded tag only for sorting, so the
    // fields and the bytes must be changed together.
    std::array<std::uint8_t, 12> bytes{};
};

struct RawIfd {
    std::vector<RawEntry> entries;
    std::uint32_t next = 0;  // as stored
};

// A TIFF structure's header: byte order, the classic magic number, IFD0's offset.
struct Header {
    bool big = false;
    std::uint32_t ifd0 = 0;
};

bool read_header(Bytes t, Header& header) {
    if (t.size() < 8) return false;
    if (t[0] == 'I' && t[1] == 'I') header.big = false;
    else if (t[0] == 'M' && t[1] == 'M') header.big = true;
    else return false;
    if (get16(t, 2, header.big) != 42) return false;
    header.ifd0 = get32(t, 4, header.big);
    // An offset below 8 would place the directory inside the header itself.
    return header.ifd0 >= 8 && header.ifd0 < t.size();
}

// The whole directory at `offset`, inside `t`, with 1..512 entries; false otherwise.
bool read_raw_ifd(Bytes t, std::uint64_t offset, bool big, RawIfd& ifd) {
    if (offset + 2 > t.size()) return false;
    const std::uint32_t n = get16(t, offset, big);
    // The two count bytes, twelve per entry and the four-byte next offset must all fit: 2 entries
    // need 2 + 24 + 4 = 30 bytes. The sum is made in 64 bits, so a 32-bit offset near its limit
    // cannot wrap past the test.
    if (n < 1 || n > max_ifd_entries || offset + 2 + 12ull * n + 4 > t.size()) return false;
    ifd.entries.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::size_t at = offset + 2 + 12 * i;
        RawEntry& e = ifd.entries[i];
        std::memcpy(e.bytes.data(), t.data() + at, 12);
        e.tag = get16(t, at, big);
        e.type = get16(t, at + 2, big);
        e.count = get32(t, at + 4, big);
    }
    ifd.next = get32(t, offset + 2 + 12 * n, big);
    return true;
}

// The first entry wins when a tag is repeated. The pointer leads into ifd.entries and is valid
// only until that vector changes.
const RawEntry* find_entry(const RawIfd& ifd, std::uint16_t tag) {
    for (const RawEntry& e : ifd.entries) if (e.tag == tag) return &e;
    return nullptr;
}

// One SHORT fits in the entry's value field, so its value sits at byte 8 and can be read or
// overwritten without following an offset.
bool inline_short(const RawEntry* e) { return e != nullptr && e->type == type_short && e->count == 1; }

std::optional<PictureMark> exif_mark_of(const RawIfd& ifd, bool big) {
    const RawEntry* e = find_entry(ifd, tag_rating);
    if (!inline_short(e)) return std::nullopt;
    const std::uint16_t v = get16(Bytes(e->bytes), 8, big);
    if (v < 1 || v > 5) return std::nullopt;  // 0 is "unrated"
    return PictureMark{v};
}

// Builds the twelve bytes in the target's byte order, the two bytes after the value staying zero.
// Tag 274 with value 6 in little-endian order becomes 12 01 03 00 01 00 00 00 06 00 00 00.
RawEntry short_entry(std::uint16_t tag, std::uint16_t value, bool big) {
    std::vector<std::uint8_t> b(12, 0);
    put16(b, 0, tag, big);
    put16(b, 2, type_short, big);
    put32(b, 4, 1, big);
    put16(b, 8, value, big);
    RawEntry e{tag, type_short, 1, {}};
    std::copy(b.begin(), b.end(), e.bytes.begin());
    return e;
}

// Appends `ifd` (word-aligned) to `out`; its offset.
std::uint32_t append_ifd(std::vector<std::uint8_t>& out, RawIfd ifd, bool big) {
    // TIFF wants directory entries in ascending tag order, and callers add theirs at the end of
    // the list. The stable sort keeps repeated tags in their stored order.
    std::stable_sort(ifd.entries.begin(), ifd.entries.end(),
                     [](const RawEntry& a, const RawEntry& b) { return a.tag < b.tag; });
    if (out.size() % 2 != 0) out.push_back(0);
    const auto at = static_cast<std::uint32_t>(out.size());
    append16(out, static_cast<std::uint16_t>(ifd.entries.size()), big);
    for (const RawEntry& e : ifd.entries) out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    // Carrying the next offset over keeps any directories chained after this one reachable from
    // the new copy.
    append32(out, ifd.next, big);
    return at;
}

struct ShortTag {
    std::uint16_t tag = 0;
    std::uint16_t value = 0;
};

// IFD0's `tags` set in a copy `out` of the TIFF structure whose IFD0 is `ifd`: in place when every
// one is there as a single SHORT, else in a new IFD0 at the end that holds them in place of any
// entries of those tags, the header repointed to it. False when the new IFD0 would hold too many
// entries or would not be addressable.
bool set_short_tags(std::vector<std::uint8_t>& out, const Header& header, RawIfd ifd, std::span<const ShortTag> tags) {
    const bool in_place = std::all_of(tags.begin(), tags.end(), [&](const ShortTag& t) { return inline_short(find_entry(ifd, t.tag)); });
    if (in_place) {
        for (const ShortTag& t : tags) {
            // The position in the list is also the position in the file, because read_raw_ifd
            // keeps the stored order. For index 3 the value lies at ifd0 + 2 + 36 + 8. This needs
            // an out whose directory still stands where ifd was read.
            const auto index = static_cast<std::size_t>(find_entry(ifd, t.tag) - ifd.entries.data());
            put16(out, header.ifd0 + 2 + 12 * index + 8, t.value, header.big);
        }
        return true;
    }
    // Entries of these tags go whatever their type or count, so the new directory does not end up
    // with two entries for one tag.
    std::erase_if(ifd.entries, [&](const RawEntry& e) {
        return std::any_of(tags.begin(), tags.end(), [&](const ShortTag& t) { return t.tag == e.tag; });
    });
    for (const ShortTag& t : tags) ifd.entries.push_back(short_entry(t.tag, t.value, header.big));
    // The last 8 covers the four-byte next offset and the padding byte append_ifd may add. The
    // test comes before anything is appended, so a refusal leaves out as it was.
    if (ifd.entries.size() > max_ifd_entries || out.size() + 2 + 12 * ifd.entries.size() + 8 > 0xFFFFFFFFull) return false;
    const std::uint32_t at = append_ifd(out, std::move(ifd), header.big);
    // Offset 4 holds the header's IFD0 field. The old directory stays in the bytes, but the header
    // no longer leads to it.
    put32(out, 4, at, header.big);
    return true;
}

// The rating tags for `mark`; none to write when the mark has no EXIF value and the tags are absent.
std::vector<ShortTag> rating_tags(const RawIfd& ifd, PictureMark mark) {
    const ExifRating target = exif_rating_of(mark);
    // A cleared mark writes zeros over existing rating tags instead of removing them, which lets
    // set_short_tags work in place. If only one of the two tags exists, both are still returned,
    // and that leads to a new directory.
    if (target.rating == 0 && find_entry(ifd, tag_rating) == nullptr && find_entry(ifd, tag_rating_percent) == nullptr) {
        return {};
    }
    return {{tag_rating, target.rating}, {tag_rating_percent, target.percent}};
}

bool set_rating_tags(std::vector<std::uint8_t>& out, const Header& header, RawIfd ifd, PictureMark mark) {
    const std::vector<ShortTag> tags = rating_tags(ifd, mark);
    // No tags to write counts as success, with out unchanged.
    return tags.empty() || set_short_tags(out, header, std::move(ifd), tags);
}

std::vector<std::uint8_t> new_exif_block(PictureMark mark) {
    // A little-endian header whose IFD0 offset is 8, just past itself. append_ifd must therefore
    // add the directory straight after these eight bytes; their even number means it puts no
    // padding in between.
    std::vector<std::uint8_t> t = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const ExifRating target = exif_rating_of(mark);
    RawIfd ifd;
    ifd.entries = {short_entry(tag_rating, target.rating, false), short_entry(tag_rating_percent, target.percent, false)};
    append_ifd(t, std::move(ifd), false);
    return t;
}

std::string_view as_text(Bytes b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

// The segments of a JPEG's header that the mark concerns, from one walk.
struct JpegLayout {
    bool jpeg = false;
    bool reaches_scan = false;  // the walk ended at the scan data, past every segment
    std::optional<JpegSegment> exif, xmp;
    std::optional<std::uint64_t> first_frame;  // the first SOFn's offset
    std::uint64_t after_app0 = 2;              // where a new segment goes: past the leading APP0s
    std::vector<std::uint8_t> exif_payload, xmp_payload;  // after their identifiers
};

// C4, C8 and CC lie in the SOF range but are not frame headers: they are the Huffman tables, a
// reserved marker and the arithmetic coding conditions.
bool frame_marker(std::uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

JpegLayout read_layout(ByteSource& source) {
    JpegLayout layout;
    std::uint8_t soi[2];
    if (!source.read_at(0, 2, soi) || soi[0] != 0xFF || soi[1] != 0xD8) return layout;
    layout.jpeg = true;
    bool leading = true;
    std::uint64_t next = 2;
    walk_jpeg_markers(source, 2, source.size(), [&](const JpegSegment& s) {
        // An APP0 counts as leading only while it begins exactly where the previous one ended. One
        // at offset 2 with length 16 moves after_app0 to 20, since the length leaves out the two
        // marker bytes. The first other segment ends the run, so a later APP0 cannot move the
        // insertion point.
        if (leading && s.marker == 0xE0 && s.offset == layout.after_app0) layout.after_app0 = s.offset + 2 + s.length;
        else leading = false;
        if (frame_marker(s.marker) && !layout.first_frame) layout.first_frame = s.offset;
        // The length counts its own two bytes, so 8 is the least that can hold the six-byte EXIF
        // identifier.
        if (s.marker == 0xE1 && s.length >= 2 + 6) {
            std::uint8_t id[xmp_id_size] = {};
            // A segment shorter than the XMP identifier is read only to its end, so the read does
            // not run into the next segment; the EXIF test still works because at least six bytes
            // were asked for.
            const std::size_t id_size = std::min<std::size_t>(s.length - 2, xmp_id_size);
            if (source.read_at(s.offset + 4, id_size, id)) {
                // Only the first EXIF and the first XMP segment are taken; later ones are left out
                // of the layout and are copied through unchanged by an edit.
                if (!layout.exif && std::memcmp(id, exif_id, 6) == 0) {
                    layout.exif = s;
                    layout.exif_payload.resize(s.length - 2 - 6);
                    // The content starts 10 bytes in: two for the marker, two for the length and
                    // six for the identifier. A failed read leaves an empty payload with the
                    // segment still set, which the editors treat as a reason to refuse.
                    if (!source.read_at(s.offset + 10, layout.exif_payload.size(), layout.exif_payload.data())) {
                        layout.exif_payload.clear();
                    }
                } else if (!layout.xmp && id_size == xmp_id_size && std::memcmp(id, xmp_namespace, xmp_id_size) == 0) {
                    layout.xmp = s;
                    layout.xmp_payload.resize(s.length - 2 - xmp_id_size);
                    if (!source.read_at(s.offset + 4 + xmp_id_size, layout.xmp_payload.size(),
                                        layout.xmp_payload.data())) {
                        layout.xmp_payload.clear();
                    }
                }
            }
        }
        // Remembers where the last visited segment ended, which is where the check after the walk
        // looks for the scan marker.
        next = s.offset + 2 + s.length;
        return MarkerStep::next;
    });
    // The walk must have ended at the scan's marker right after the last segment (fill bytes aside):
    // a file whose segments end anywhere else is not one the editor rewrites.
    std::uint8_t b[2];
    while (source.read_at(next, 2, b) && b[0] == 0xFF && b[1] == 0xFF) ++next;
    layout.reaches_scan = source.read_at(next, 2, b) && b[0] == 0xFF && b[1] == 0xDA;
    return layout;
}

std::optional<PictureMark> exif_block_mark(Bytes block) {
    Header header;
    RawIfd ifd;
    if (!read_header(block, header) || !read_raw_ifd(block, header.ifd0, header.big, ifd)) return std::nullopt;
    return exif_mark_of(ifd, header.big);
}

// An XMP segment without a readable rating does not end the search; the EXIF rating is then used.
std::optional<PictureMark> layout_mark(const JpegLayout& layout) {
    if (layout.xmp) {
        if (auto mark = read_xmp_rating(as_text(layout.xmp_payload))) return mark;
    }
    if (layout.exif) return exif_block_mark(layout.exif_payload);
    return std::nullopt;
}

void append_segment(std::vector<std::uint8_t>& out, Bytes id, Bytes payload) {
    // The length covers itself, the identifier and the payload, and is stored high byte first
    // whatever byte order the payload uses. A 6-byte identifier with 100 payload bytes gives 108,
    // stored as 00 6C. Callers must have checked max_app1_payload, or the value would not fit in
    // two bytes.
    const std::size_t length = 2 + id.size() + payload.size();
    out.push_back(0xFF);
    out.push_back(0xE1);
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), id.begin(), id.end());
    out.insert(out.end(), payload.begin(), payload.end());
}

bool reads_back(ByteSource& written, PictureMark mark) {
    const JpegLayout layout = read_layout(written);
    // A missing mark does not equal a given one, so an unrated mark must also be found as a value.
    // exif_mark_of gives nothing for 0, so that value has to come from the XMP packet.
    return layout.reaches_scan && layout_mark(layout) == mark;
}

MarkEdit refused(MarkEditStatus status) { return MarkEdit{status, {}, {}}; }

// The packet of a TIFF's XMP tag, when it lies wholly in the file.
std::optional<Bytes> tiff_xmp(Bytes file, const RawIfd& ifd, bool big) {
    const RawEntry* e = find_entry(ifd, tag_xmp);
    if (e == nullptr || (e->type != type_byte && e->type != type_undefined)) return std::nullopt;
    // Up to four bytes are stored in the entry itself, beyond that the field is an offset. The
    // result borrows from ifd here and from the file below, so it must be used before the entries
    // are changed or moved.
    if (e->count <= 4) return Bytes(e->bytes).subspan(8, e->count);
    const std::uint32_t at = get32(Bytes(e->bytes), 8, big);
    if (!range_inside(at, e->count, file.size())) return std::nullopt;
    return file.subspan(at, e->count);
}

std::optional<PictureMark> tiff_mark(Bytes file) {
    Header header;
    RawIfd ifd;
    if (!read_header(file, header) || !read_raw_ifd(file, header.ifd0, header.big, ifd)) return std::nullopt;
    if (const auto packet = tiff_xmp(file, ifd, header.big)) {
        if (auto mark = read_xmp_rating(as_text(*packet))) return mark;
    }
    return exif_mark_of(ifd, header.big);
}

}  // namespace

MarkRoad mark_road(FormatFamily family) {
    switch (family) {
        case FormatFamily::jpeg: return MarkRoad::jpeg;
        case FormatFamily::tiff: return MarkRoad::tiff;
        case FormatFamily::camera_raw: return MarkRoad::sidecar;
        default: return MarkRoad::none;
    }
}

std::wstring sidecar_path_of(const std::wstring& path) {
    const std::size_t name = path.find_last_of(L"\\/");
    const std::size_t dot = path.rfind(L'.');
    // A dot counts as the start of an extension only inside the last path component and not as its
    // first character after a separator. So dir\pic.nef gives dir\pic.xmp, dir.v2\pic gives
    // dir.v2\pic.xmp and dir\.pic gives dir\.pic.xmp.
    const std::size_t stem_end = dot != std::wstring::npos && (name == std::wstring::npos || dot > name + 1) ? dot : path.size();
    return path.substr(0, stem_end) + L".xmp";
}

std::optional<PictureMark> read_jpeg_mark(ByteSource& source) {
    const JpegLayout layout = read_layout(source);
    return layout.jpeg ? layout_mark(layout) : std::nullopt;
}

std::optional<PictureMark> read_tiff_mark(ByteSource& source) {
    // Only the header, IFD0 and its XMP packet are read, within the bounds of one IFD and one packet.
    std::uint8_t head[8];
    if (!source.read_at(0, 8, head)) return std::nullopt;
    Header header;
    if (head[0] != head[1] || (head[0] != 'I' && head[0] != 'M')) return std::nullopt;
    header.big = head[0] == 'M';
    if (get16(Bytes(head), 2, header.big) != 42) return std::nullopt;
    header.ifd0 = get32(Bytes(head), 4, header.big);
    std::uint8_t count_bytes[2];
    if (!source.read_at(header.ifd0, 2, count_bytes)) return std::nullopt;
    const std::uint32_t n = get16(Bytes(count_bytes), 0, header.big);
    if (n < 1 || n > max_ifd_entries) return std::nullopt;
    // The entry limit keeps this buffer at 2 + 12 * 512 + 4 = 6150 bytes or less.
    std::vector<std::uint8_t> dir(2 + 12 * n + 4);
    if (!source.read_at(header.ifd0, dir.size(), dir.data())) return std::nullopt;
    RawIfd ifd;
    // The buffer holds just the directory, so it is parsed at offset 0. Offsets inside its entries
    // still refer to the whole source.
    if (!read_raw_ifd(dir, 0, header.big, ifd)) return std::nullopt;
    // The count comes from the file, so a bound of 16 MiB is put on it before the buffer is
    // allocated. A packet outside these limits, or one that cannot be read, leaves the EXIF rating
    // to decide.
    if (const RawEntry* e = find_entry(ifd, tag_xmp);
        e != nullptr && (e->type == type_byte || e->type == type_undefined) && e->count > 4 && e->count <= (16u << 20)) {
        std::vector<std::uint8_t> packet(e->count);
        if (source.read_at(get32(Bytes(e->bytes), 8, header.big), e->count, packet.data())) {
            if (auto mark = read_xmp_rating(as_text(packet))) return mark;
        }
    }
    return exif_mark_of(ifd, header.big);
}

std::optional<PictureMark> read_sidecar_mark(std::span<const std::uint8_t> sidecar) {
    return read_xmp_rating(as_text(sidecar));
}

// Edits by replacing or inserting whole APP1 segments: the new EXIF and XMP contents are made
// first, then spliced into a copy of the file, and the copy is read again. Each refusal returns a
// result without bytes.
MarkEdit edit_jpeg_mark(std::span<const std::uint8_t> file, PictureMark mark) {
    MemoryByteSource source(file.data(), file.size());
    JpegLayout layout = read_layout(source);
    if (!layout.jpeg) return refused(MarkEditStatus::not_readable);
    // Only segments before the coded picture are touched, so everything from the frame header on
    // stays as it was.
    if (!layout.reaches_scan || !layout.first_frame) return refused(MarkEditStatus::unusual_layout);
    if ((layout.exif && layout.exif->offset > *layout.first_frame) ||
        (layout.xmp && layout.xmp->offset > *layout.first_frame) || layout.after_app0 > *layout.first_frame) {
        return refused(MarkEditStatus::unusual_layout);
    }
    // An empty payload means either a failed read or a segment with nothing after its identifier.
    // For EXIF both are refused; an XMP segment of exactly the identifier's length goes on as
    // empty text.
    if ((layout.exif && layout.exif_payload.empty()) || (layout.xmp && layout.xmp_payload.empty() && layout.xmp->length > 2 + xmp_id_size)) {
        return refused(MarkEditStatus::unusual_layout);
    }
    MarkEdit edit;
    edit.before = layout_mark(layout).value_or(PictureMark{});

    // Stays unset when the file has no EXIF segment and the mark has no EXIF value, and then no
    // EXIF segment is added.
    std::optional<std::vector<std::uint8_t>> exif;
    if (layout.exif) {
        Header header;
        RawIfd ifd;
        if (!read_header(layout.exif_payload, header) || !read_raw_ifd(layout.exif_payload, header.ifd0, header.big, ifd)) {
            return refused(MarkEditStatus::unusual_layout);
        }
        // The payload is copied whole and changed inside the copy, so offsets within the EXIF
        // structure keep their meaning.
        exif = layout.exif_payload;
        if (!set_rating_tags(*exif, header, std::move(ifd), mark)) return refused(MarkEditStatus::unusual_layout);
    } else if (exif_rating_of(mark).rating != 0) {
        exif = new_exif_block(mark);
    }
    std::string packet;
    if (layout.xmp) {
        auto set = set_xmp_rating(as_text(layout.xmp_payload), mark);
        if (!set) return refused(MarkEditStatus::unusual_layout);
        packet = std::move(*set);
    } else {
        packet = new_xmp_packet(mark);
    }
    // The identifier shares the segment with the content, which leaves an EXIF block 65533 - 6 =
    // 65527 bytes. EXIF can outgrow this when a new directory is appended to an already large
    // block.
    if ((exif && 6 + exif->size() > max_app1_payload) || xmp_id_size + packet.size() > max_app1_payload) {
        return refused(MarkEditStatus::no_room);
    }

    std::vector<std::uint8_t> exif_segment, xmp_segment;
    if (exif) append_segment(exif_segment, Bytes(exif_id), *exif);
    append_segment(xmp_segment, Bytes(reinterpret_cast<const std::uint8_t*>(xmp_namespace), xmp_id_size),
                   Bytes(reinterpret_cast<const std::uint8_t*>(packet.data()), packet.size()));

    // Replacements and insertions in file order: [offset, offset + removed) becomes `bytes`.
    struct Piece {
        std::uint64_t offset;
        std::uint64_t removed;
        const std::vector<std::uint8_t>* bytes;
    };
    std::vector<Piece> pieces;
    // A present segment is replaced where it stands. A new EXIF segment goes after the leading
    // APP0s, and a new XMP segment goes right behind the existing EXIF one or to that same
    // insertion point.
    if (layout.exif) pieces.push_back({layout.exif->offset, 2ull + layout.exif->length, &exif_segment});
    else if (exif) pieces.push_back({layout.after_app0, 0, &exif_segment});
    if (layout.xmp) pieces.push_back({layout.xmp->offset, 2ull + layout.xmp->length, &xmp_segment});
    else if (layout.exif) pieces.push_back({layout.exif->offset + 2 + layout.exif->length, 0, &xmp_segment});
    else pieces.push_back({layout.after_app0, 0, &xmp_segment});
    // Two pieces can share an offset, and the stable sort then keeps EXIF first. If XMP already
    // sits at 20 and EXIF is inserted at 20, the insertion must come first: after the replacement,
    // at would be past 20 and the next copy would run from a later position to an earlier one.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.offset < b.offset; });

    edit.bytes.reserve(file.size() + exif_segment.size() + xmp_segment.size());
    std::uint64_t at = 0;
    for (const Piece& piece : pieces) {
        // Copies the untouched bytes between the previous piece and this one. A piece at 20 that
        // removes 100 copies up to 20, adds its own bytes and goes on from 120.
        edit.bytes.insert(edit.bytes.end(), file.begin() + at, file.begin() + piece.offset);
        edit.bytes.insert(edit.bytes.end(), piece.bytes->begin(), piece.bytes->end());
        at = piece.offset + piece.removed;
    }
    edit.bytes.insert(edit.bytes.end(), file.begin() + at, file.end());
    // The file's own reader must find the mark written, else the layout held something the walk
    // took otherwise, and the walk must still reach the scan (a file whose header walk ends near the
    // walk's bound would be edited once and refused the next time).
    if (MemoryByteSource written(edit.bytes.data(), edit.bytes.size()); !reads_back(written, mark)) {
        return refused(MarkEditStatus::unusual_layout);
    }
    edit.status = MarkEditStatus::edited;
    return edit;
}

MarkEdit edit_tiff_mark(std::span<const std::uint8_t> file, PictureMark mark) {
    Header header;
    RawIfd ifd;
    if (!read_header(file, header)) return refused(MarkEditStatus::not_readable);
    // A bad header means the bytes are not a TIFF this code can read, while a directory it cannot
    // take whole is reported as a layout it will not rewrite.
    if (!read_raw_ifd(file, header.ifd0, header.big, ifd)) return refused(MarkEditStatus::unusual_layout);
    MarkEdit edit;
    edit.before = tiff_mark(file).value_or(PictureMark{});
    std::string packet;
    // The old packet borrows from file or from ifd, so the new text is made here, before the
    // entries below are erased.
    if (const auto old = tiff_xmp(file, ifd, header.big)) {
        auto set = set_xmp_rating(as_text(*old), mark);
        if (!set) return refused(MarkEditStatus::unusual_layout);
        packet = std::move(*set);
    } else if (find_entry(ifd, tag_xmp) != nullptr) {
        return refused(MarkEditStatus::unusual_layout);  // an XMP tag that points outside the file
    } else {
        packet = new_xmp_packet(mark);
    }
    // The classic append: the image data, the old directory and everything it points at stay where
    // they are; a new IFD0 at the end names the new packet and the rating tags.
    edit.bytes.assign(file.begin(), file.end());
    // Padding to an even length places the packet on a word boundary.
    if (edit.bytes.size() % 2 != 0) edit.bytes.push_back(0);
    const std::uint64_t packet_at = edit.bytes.size();
    edit.bytes.insert(edit.bytes.end(), packet.begin(), packet.end());
    // The 3 stands for the entries that may be added, XMP and two rating tags, and the 8 for the
    // next offset and a padding byte. Past this test the offsets and sizes below fit their 32-bit
    // fields.
    if (packet_at + packet.size() + 2 + 12ull * (ifd.entries.size() + 3) + 8 > 0xFFFFFFFFull) {
        return refused(MarkEditStatus::no_room);
    }
    // The old XMP entry goes first, so that the new directory names only the new packet.
    std::erase_if(ifd.entries, [](const RawEntry& e) { return e.tag == tag_xmp; });
    {
        std::vector<std::uint8_t> b(12, 0);
        put16(b, 0, tag_xmp, header.big);
        put16(b, 2, type_byte, header.big);
        put32(b, 4, static_cast<std::uint32_t>(packet.size()), header.big);
        put32(b, 8, static_cast<std::uint32_t>(packet_at), header.big);
        RawEntry e{tag_xmp, type_byte, static_cast<std::uint32_t>(packet.size()), {}};
        std::copy(b.begin(), b.end(), e.bytes.begin());
        ifd.entries.push_back(e);
    }
    const ExifRating target = exif_rating_of(mark);
    // The same rule as in rating_tags, applied to the list itself because a new directory is
    // written here in any case. Present tags are set to zero for a cleared mark, and absent ones
    // are not created for it.
    const bool had_tags = find_entry(ifd, tag_rating) != nullptr || find_entry(ifd, tag_rating_percent) != nullptr;
    if (target.rating != 0 || had_tags) {
        std::erase_if(ifd.entries, [](const RawEntry& e) { return e.tag == tag_rating || e.tag == tag_rating_percent; });
        ifd.entries.push_back(short_entry(tag_rating, target.rating, header.big));
        ifd.entries.push_back(short_entry(tag_rating_percent, target.percent, header.big));
    }
    // read_raw_ifd takes no directory above this limit, so the result could not be read again: 510
    // other entries plus XMP and two rating tags make 513 and are refused.
    if (ifd.entries.size() > max_ifd_entries) return refused(MarkEditStatus::unusual_layout);
    const std::uint32_t ifd_at = append_ifd(edit.bytes, std::move(ifd), header.big);
    put32(edit.bytes, 4, ifd_at, header.big);
    if (MemoryByteSource written(edit.bytes.data(), edit.bytes.size()); read_tiff_mark(written) != mark) {
        return refused(MarkEditStatus::unusual_layout);
    }
    edit.status = MarkEditStatus::edited;
    return edit;
}

MarkEdit edit_sidecar_mark(std::span<const std::uint8_t> sidecar, PictureMark mark) {
    MarkEdit edit;
    std::string text;
    // An empty sidecar gets a fresh packet, and before keeps its default value. Existing text is
    // changed through set_xmp_rating, and nothing is returned for saving if that fails.
    if (sidecar.empty()) {
        text = new_xmp_packet(mark);
    } else {
        edit.before = read_sidecar_mark(sidecar).value_or(PictureMark{});
        auto set = set_xmp_rating(as_text(sidecar), mark);
        if (!set) return refused(MarkEditStatus::unusual_layout);
        text = std::move(*set);
    }
    edit.bytes.assign(text.begin(), text.end());
    edit.status = MarkEditStatus::edited;
    return edit;
}

namespace {

constexpr std::uint16_t tag_orientation = 274;

// Gives 1, the upright orientation, when the tag is missing, its type has no known size or its
// value cannot be located. The entry is rebuilt in the TIFF reader's form so that the value is
// interpreted by the reader's own functions.
std::int32_t stored_orientation(Bytes t, const Header& header, const RawIfd& ifd) {
    MemoryByteSource source(t.data(), t.size());
    const RawEntry* e = find_entry(ifd, tag_orientation);
    if (e == nullptr) return 1;
    std::uint64_t value_offset = 0;
    IfdEntry entry;
    // The entry's place in the list gives its place in the bytes, so ifd must still be in the
    // order in which it was read.
    entry.offset = header.ifd0 + 2 + 12 * static_cast<std::uint64_t>(e - ifd.entries.data());
    entry.tag = e->tag;
    entry.type = e->type;
    entry.count = e->count;
    entry.unit = tiff_unit_size(e->type);
    if (entry.unit == 0 || !ifd_value_offset(source, header.big, 0, entry, value_offset)) return 1;
    return orientation_of_entry(source, header.big, e->type, e->count, value_offset);
}

TurnEdit refused_turn(MarkEditStatus status) { return TurnEdit{status, {}, 1}; }

}  // namespace

TurnEdit edit_jpeg_orientation(std::span<const std::uint8_t> file, std::int32_t orientation) {
    // EXIF defines orientations 1 to 8; testing this first also means the later cast to 16 bits
    // keeps the value.
    if (orientation < 1 || orientation > 8) return refused_turn(MarkEditStatus::unusual_layout);
    MemoryByteSource source(file.data(), file.size());
    const JpegLayout layout = read_layout(source);
    if (!layout.jpeg) return refused_turn(MarkEditStatus::not_readable);
    // Only the EXIF segment matters for a turn, so XMP is not examined and its bytes are copied as
    // they are.
    if (!layout.reaches_scan || !layout.first_frame || layout.after_app0 > *layout.first_frame ||
        (layout.exif && (layout.exif->offset > *layout.first_frame || layout.exif_payload.empty()))) {
        return refused_turn(MarkEditStatus::unusual_layout);
    }
    TurnEdit edit;
    const ShortTag tag{tag_orientation, static_cast<std::uint16_t>(orientation)};
    std::vector<std::uint8_t> exif;
    if (layout.exif) {
        Header header;
        RawIfd ifd;
        if (!read_header(layout.exif_payload, header) || !read_raw_ifd(layout.exif_payload, header.ifd0, header.big, ifd)) {
            return refused_turn(MarkEditStatus::unusual_layout);
        }
        edit.before = stored_orientation(layout.exif_payload, header, ifd);
        exif = layout.exif_payload;
        if (!set_short_tags(exif, header, std::move(ifd), std::span(&tag, 1))) return refused_turn(MarkEditStatus::unusual_layout);
    } else {
        // The smallest block that can hold the tag: 8 header bytes, then 2 for the count, 12 for
        // the entry and 4 for the next offset, 26 in all.
        exif = {'I', 'I', 42, 0, 8, 0, 0, 0};
        RawIfd ifd;
        ifd.entries = {short_entry(tag_orientation, tag.value, false)};
        append_ifd(exif, std::move(ifd), false);
    }
    if (6 + exif.size() > max_app1_payload) return refused_turn(MarkEditStatus::no_room);
    std::vector<std::uint8_t> segment;
    append_segment(segment, Bytes(exif_id), exif);
    const std::uint64_t at = layout.exif ? layout.exif->offset : layout.after_app0;
    // Zero turns the splice below into a plain insertion; otherwise the two marker bytes are added
    // to the stored length to cover the whole old segment.
    const std::uint64_t removed = layout.exif ? 2ull + layout.exif->length : 0;
    edit.bytes.reserve(file.size() + segment.size());
    edit.bytes.insert(edit.bytes.end(), file.begin(), file.begin() + at);
    edit.bytes.insert(edit.bytes.end(), segment.begin(), segment.end());
    edit.bytes.insert(edit.bytes.end(), file.begin() + at + removed, file.end());
    MemoryByteSource written(edit.bytes.data(), edit.bytes.size());
    // The orientation is checked through read_jpeg_header instead of this walk's own EXIF parsing,
    // so the two must agree before the edit is accepted.
    if (!read_layout(written).reaches_scan || read_jpeg_header(written, JpegHeaderRead::facts).orientation != orientation) {
        return refused_turn(MarkEditStatus::unusual_layout);
    }
    edit.status = MarkEditStatus::edited;
    return edit;
}

TurnEdit edit_tiff_orientation(std::span<const std::uint8_t> file, std::int32_t orientation) {
    if (orientation < 1 || orientation > 8) return refused_turn(MarkEditStatus::unusual_layout);
    Header header;
    RawIfd ifd;
    if (!read_header(file, header)) return refused_turn(MarkEditStatus::not_readable);
    if (!read_raw_ifd(file, header.ifd0, header.big, ifd)) return refused_turn(MarkEditStatus::unusual_layout);
    TurnEdit edit;
    edit.before = stored_orientation(file, header, ifd);
    edit.bytes.assign(file.begin(), file.end());
    const ShortTag tag{tag_orientation, static_cast<std::uint16_t>(orientation)};
    // An orientation stored as a single SHORT is overwritten in place and the size stays the same.
    // Otherwise a new directory is added at the end, and image data and old offsets stay where
    // they are.
    if (!set_short_tags(edit.bytes, header, std::move(ifd), std::span(&tag, 1))) return refused_turn(MarkEditStatus::no_room);
    MemoryByteSource written(edit.bytes.data(), edit.bytes.size());
    IfdTags tags;
    TiffHeader check;
    // Reads the result through the TIFF reader's own path, starting from the header, so a
    // repointed IFD0 is followed as well.
    if (!read_tiff_header(written, 0, check) || !read_ifd_tags(written, check.big_endian, check.ifd0, tags) ||
        orientation_of_slot(written, check.big_endian, tags.orientation) != orientation) {
        return refused_turn(MarkEditStatus::unusual_layout);
    }
    edit.status = MarkEditStatus::edited;
    return edit;
}

std::optional<std::uint64_t> jpeg_frame_offset(std::span<const std::uint8_t> file) {
    MemoryByteSource source(file.data(), file.size());
    // Empty when the bytes do not start as a JPEG or the walk met no frame header.
    return read_layout(source).first_frame;
}

}  // namespace lx::core
