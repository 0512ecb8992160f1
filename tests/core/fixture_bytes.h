#pragma once
// Writers for the small files the parser tests, fuzz seeds and benchmarks need: TIFF structures
// (RAW-style, with thumbnails and SubIFD previews), RAF headers, JPEG headers with or without an
// APP1 EXIF block, GIF block sequences, and PNG files of any stated size. Each writes only what the
// readers look at; picture data is filler.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace lx::fixture {

using Bytes = std::vector<std::uint8_t>;

class ByteWriter {
public:
    explicit ByteWriter(bool big_endian = false) : big_endian_(big_endian) {}

    Bytes bytes;

    std::uint32_t here() const { return static_cast<std::uint32_t>(bytes.size()); }
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v) {
        if (big_endian_) {
            u8(static_cast<std::uint8_t>(v >> 8));
            u8(static_cast<std::uint8_t>(v));
        } else {
            u8(static_cast<std::uint8_t>(v));
            u8(static_cast<std::uint8_t>(v >> 8));
        }
    }
    void u32(std::uint32_t v) {
        if (big_endian_) {
            u16(static_cast<std::uint16_t>(v >> 16));
            u16(static_cast<std::uint16_t>(v));
        } else {
            u16(static_cast<std::uint16_t>(v));
            u16(static_cast<std::uint16_t>(v >> 16));
        }
    }
    void raw(const Bytes& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
    void text(std::string_view s) {
        for (char c : s) bytes.push_back(static_cast<std::uint8_t>(c));
    }
    void fill(std::size_t n, std::uint8_t v = 0) { bytes.insert(bytes.end(), n, v); }
    void pad_to(std::size_t n) {
        if (bytes.size() < n) fill(n - bytes.size());
    }
    void put_u32(std::size_t at, std::uint32_t v) {
        ByteWriter w(big_endian_);
        w.u32(v);
        std::memcpy(bytes.data() + at, w.bytes.data(), 4);
    }
    bool big_endian() const { return big_endian_; }

private:
    bool big_endian_;
};

// TIFF field types
constexpr std::uint16_t kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kSRational = 10;

struct Entry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::uint32_t value;  // the inline value (a single SHORT or BYTE goes first in the field) or an offset
};

// A TIFF structure built front to back. Values that do not fit in an entry go in first with
// data(); IFDs refer to them by the offsets returned. Offsets are from the structure's start.
class TiffWriter {
public:
    explicit TiffWriter(bool big_endian = false, std::uint16_t magic = 42) : w(big_endian) {
        w.text(big_endian ? "MM" : "II");
        w.u16(magic);
        w.u32(0);  // IFD0, set by first_ifd()
    }

    ByteWriter w;

    std::uint32_t data(const Bytes& b) {
        if (w.here() % 2) w.u8(0);  // word alignment, as TIFF asks
        const std::uint32_t at = w.here();
        w.raw(b);
        return at;
    }
    std::uint32_t text(std::string_view s) {
        Bytes b(s.begin(), s.end());
        b.push_back(0);
        return data(b);
    }
    // The value field whose four bytes, written in this structure's order, are `s` and zeros:
    // how values of up to 4 bytes (a short text with its terminator) are stored inline.
    std::uint32_t packed(std::string_view s) const {
        std::uint8_t b[4] = {};
        std::memcpy(b, s.data(), s.size() < 4 ? s.size() : 4);
        return w.big_endian() ? std::uint32_t{b[0]} << 24 | b[1] << 16 | b[2] << 8 | b[3]
                              : std::uint32_t{b[3]} << 24 | b[2] << 16 | b[1] << 8 | b[0];
    }
    std::uint32_t rational(std::uint32_t num, std::uint32_t den) {
        ByteWriter v(w.big_endian());
        v.u32(num);
        v.u32(den);
        return data(v.bytes);
    }
    std::uint32_t longs(std::initializer_list<std::uint32_t> values) {
        ByteWriter v(w.big_endian());
        for (std::uint32_t x : values) v.u32(x);
        return data(v.bytes);
    }

    // Writes an IFD at the end and returns its offset.
    std::uint32_t ifd(const std::vector<Entry>& entries, std::uint32_t next = 0) {
        if (w.here() % 2) w.u8(0);
        const std::uint32_t at = w.here();
        w.u16(static_cast<std::uint16_t>(entries.size()));
        for (const Entry& e : entries) {
            w.u16(e.tag);
            w.u16(e.type);
            w.u32(e.count);
            if ((e.type == kShort || e.type == 8) && e.count == 1) {
                w.u16(static_cast<std::uint16_t>(e.value));
                w.u16(0);
            } else if ((e.type == kByte || e.type == 6 || e.type == 7) && e.count == 1) {
                w.u8(static_cast<std::uint8_t>(e.value));
                w.fill(3);
            } else {
                w.u32(e.value);
            }
        }
        w.u32(next);
        return at;
    }
    void first_ifd(std::uint32_t offset) { w.put_u32(4, offset); }
    // Rewrites the next-IFD link of the IFD at `ifd_offset` that has `entry_count` entries.
    void link(std::uint32_t ifd_offset, std::uint32_t entry_count, std::uint32_t next) {
        w.put_u32(ifd_offset + 2 + 12 * entry_count, next);
    }
    Bytes bytes() const { return w.bytes; }
};

// A JPEG stream up to its frame header and a little filler scan: SOI, an APP0 segment, a DQT
// segment, the frame header with the given marker (C0 baseline, C2 progressive, C3 lossless...),
// SOS, filler, EOI. `extra` segments (already framed) go right after SOI.
inline Bytes jpeg(std::uint16_t width, std::uint16_t height, std::uint8_t sof = 0xC0, const Bytes& extra = {},
                  std::size_t filler = 64) {
    ByteWriter j(true);
    j.u8(0xFF), j.u8(0xD8);
    j.raw(extra);
    j.u8(0xFF), j.u8(0xE0), j.u16(16), j.text("JFIF"), j.u8(0), j.u16(0x0101), j.u8(0), j.u16(1), j.u16(1),
        j.u8(0), j.u8(0);
    j.u8(0xFF), j.u8(0xDB), j.u16(67), j.u8(0), j.fill(64, 1);
    j.u8(0xFF), j.u8(sof), j.u16(17), j.u8(8), j.u16(height), j.u16(width), j.u8(3);
    for (std::uint8_t c = 1; c <= 3; ++c) j.u8(c), j.u8(0x11), j.u8(0);
    j.u8(0xFF), j.u8(0xDA), j.u16(12), j.u8(3), j.fill(9, 0);
    for (std::size_t i = 0; i < filler; ++i) j.u8(static_cast<std::uint8_t>(i * 37 % 255));
    j.u8(0xFF), j.u8(0xD9);
    return j.bytes;
}

// A RAW-style TIFF file: a 160 x 120 thumbnail named by IFD0 (which also holds the orientation),
// and two SubIFDs: a full-size JPEG preview stored as one strip, and the sensor data coded as
// lossless JPEG (as DNG stores it), followed by `sensor_bytes` of filler.
struct RawStyleFile {
    Bytes bytes;
    std::uint32_t thumbnail_offset, thumbnail_length, preview_offset, preview_length;
    std::uint32_t preview_length_field;  // where the preview IFD's StripByteCounts value lies
};

inline RawStyleFile raw_style_file(bool big_endian, std::uint16_t preview_w, std::uint16_t preview_h,
                                   std::uint32_t sensor_w, std::uint32_t sensor_h, std::uint16_t orientation = 6,
                                   std::size_t preview_bytes = 64, std::size_t sensor_bytes = 64) {
    TiffWriter t(big_endian, 42);
    const Bytes thumb = jpeg(160, 120);
    const Bytes preview = jpeg(preview_w, preview_h, 0xC0, {}, preview_bytes);
    const Bytes sensor = jpeg(static_cast<std::uint16_t>(sensor_w), static_cast<std::uint16_t>(sensor_h), 0xC3, {},
                              sensor_bytes);
    RawStyleFile r{};
    r.thumbnail_offset = t.data(thumb);
    r.thumbnail_length = static_cast<std::uint32_t>(thumb.size());
    r.preview_offset = t.data(preview);
    r.preview_length = static_cast<std::uint32_t>(preview.size());
    const std::uint32_t sensor_at = t.data(sensor);
    const std::uint32_t preview_ifd = t.ifd({{254, kLong, 1, 1}, {256, kShort, 1, preview_w}, {257, kShort, 1, preview_h},
                                             {259, kShort, 1, 7}, {273, kLong, 1, r.preview_offset},
                                             {279, kLong, 1, r.preview_length}});
    r.preview_length_field = preview_ifd + 2 + 12 * 5 + 8;
    const std::uint32_t sensor_ifd = t.ifd({{254, kLong, 1, 0}, {256, kLong, 1, sensor_w}, {257, kLong, 1, sensor_h},
                                            {259, kShort, 1, 7}, {273, kLong, 1, sensor_at},
                                            {279, kLong, 1, static_cast<std::uint32_t>(sensor.size())}});
    const std::uint32_t children = t.longs({preview_ifd, sensor_ifd});
    t.first_ifd(t.ifd({{254, kLong, 1, 1}, {256, kShort, 1, 160}, {257, kShort, 1, 120}, {274, kShort, 1, orientation},
                       {330, kLong, 2, children}, {513, kLong, 1, r.thumbnail_offset},
                       {514, kLong, 1, r.thumbnail_length}}));
    r.bytes = t.bytes();
    return r;
}

// An APP2 segment carrying one piece of an ICC profile: its sequence number (from 1), the number
// of pieces, the piece's data.
inline Bytes icc_segment(std::uint8_t sequence, std::uint8_t count, const Bytes& data) {
    ByteWriter s(true);
    s.u8(0xFF), s.u8(0xE2), s.u16(static_cast<std::uint16_t>(2 + 12 + 2 + data.size()));
    s.text(std::string_view("ICC_PROFILE\0", 12)), s.u8(sequence), s.u8(count);
    s.raw(data);
    return s.bytes;
}

// An APP1 segment carrying "Exif\0\0" and the given TIFF structure.
inline Bytes exif_segment(const Bytes& tiff) {
    ByteWriter s(true);
    s.u8(0xFF), s.u8(0xE1), s.u16(static_cast<std::uint16_t>(2 + 6 + tiff.size())), s.text(std::string_view("Exif\0\0", 6));
    s.raw(tiff);
    return s.bytes;
}

// An APP1 EXIF block whose IFD1 names a thumbnail stored inside the block, and IFD0 the orientation.
inline Bytes exif_with_thumbnail(bool big_endian, const Bytes& thumbnail, std::uint16_t orientation = 1) {
    TiffWriter t(big_endian);
    const std::uint32_t at = t.data(thumbnail);
    const std::uint32_t ifd1 = t.ifd({{513, kLong, 1, at}, {514, kLong, 1, static_cast<std::uint32_t>(thumbnail.size())}});
    t.first_ifd(t.ifd({{0x0112, kShort, 1, orientation}}, ifd1));
    return exif_segment(t.bytes());
}

// MP image attributes: the primary image, and the large-thumbnail classes a camera writes.
constexpr std::uint32_t kMpPrimary = 0x20030000, kMpLargeVga = 0x00010001, kMpLargeFullHd = 0x00010002,
                        kMpUndefined = 0x00000000;

struct MpImage {
    std::uint32_t attribute;
    Bytes jpeg;  // empty for the primary image (offset 0, size left to the caller)
};

// A JPEG carrying a Multi-Picture index after its own picture: APP2 "MPF\0" with the MP index IFD;
// each further image is appended after the primary image, with its offset counted from the MP
// header's byte-order field. `picture` is the primary JPEG without the APP2 segment; the segment
// goes right after its SOI.
inline Bytes with_mp_index(const Bytes& picture, const std::vector<MpImage>& images, bool big_endian = true) {
    const std::uint32_t n = static_cast<std::uint32_t>(images.size());
    // Segment: marker(2) length(2) "MPF\0"(4) header(8) IFD: count(2) 3 entries(36) next(4), then the entry list.
    const std::uint32_t header_to_list = 8 + 2 + 36 + 4;
    const std::uint32_t segment_bytes = 8 + header_to_list + 16 * n;
    const std::uint32_t header_in_file = 2 + 8;  // SOI, then the segment's marker, length and "MPF\0"
    std::uint32_t next = static_cast<std::uint32_t>(picture.size()) + segment_bytes - header_in_file;
    ByteWriter s(big_endian);
    s.bytes = {0xFF, 0xE2, static_cast<std::uint8_t>((segment_bytes - 2) >> 8), static_cast<std::uint8_t>(segment_bytes - 2)};
    s.text(std::string_view("MPF\0", 4));
    s.text(big_endian ? "MM" : "II"), s.u16(42), s.u32(8);
    s.u16(3);
    s.u16(0xB000), s.u16(7), s.u32(4), s.text("0100");
    s.u16(0xB001), s.u16(kLong), s.u32(1), s.u32(n);
    s.u16(0xB002), s.u16(7), s.u32(16 * n), s.u32(header_to_list);
    s.u32(0);
    for (const MpImage& image : images) {
        s.u32(image.attribute);
        s.u32(static_cast<std::uint32_t>(image.jpeg.empty() ? picture.size() + segment_bytes : image.jpeg.size()));
        s.u32(image.jpeg.empty() ? 0 : next);
        s.u16(0), s.u16(0);
        next += static_cast<std::uint32_t>(image.jpeg.size());
    }
    Bytes file(picture.begin(), picture.begin() + 2);
    file.insert(file.end(), s.bytes.begin(), s.bytes.end());
    file.insert(file.end(), picture.begin() + 2, picture.end());
    for (const MpImage& image : images) file.insert(file.end(), image.jpeg.begin(), image.jpeg.end());
    return file;
}

// A RAF file: the fixed header naming the JPEG preview at offset 84 (offset) and 88 (length).
inline Bytes raf(const Bytes& preview, std::uint32_t preview_offset = 148) {
    ByteWriter r(true);
    r.text("FUJIFILMCCD-RAW 0201FF383501");
    r.pad_to(84);
    r.u32(preview_offset);
    r.u32(static_cast<std::uint32_t>(preview.size()));
    r.pad_to(preview_offset);
    r.raw(preview);
    return r.bytes;
}

// GIF blocks, little-endian, written in the order called.
class GifWriter {
public:
    // Header and logical screen; `table_bits` > 0 adds a global colour table of 2^table_bits colours.
    GifWriter(std::uint16_t width, std::uint16_t height, int table_bits = 1) : w(false) {
        w.text("GIF89a");
        w.u16(width);
        w.u16(height);
        w.u8(static_cast<std::uint8_t>(table_bits > 0 ? 0x80 | (table_bits - 1) : 0));
        w.u8(0), w.u8(0);
        if (table_bits > 0) w.fill(3u << table_bits, 0x40);
    }

    ByteWriter w;

    // Graphic control: delay in hundredths, disposal method as stored (0..3 used: 2 background, 3 previous).
    GifWriter& control(std::uint16_t delay, int method = 0, bool transparent = false) {
        w.u8(0x21), w.u8(0xF9), w.u8(4);
        w.u8(static_cast<std::uint8_t>(method << 2 | (transparent ? 1 : 0)));
        w.u16(delay);
        w.u8(0), w.u8(0);
        return *this;
    }
    GifWriter& loop(std::uint16_t count) {
        w.u8(0x21), w.u8(0xFF), w.u8(11), w.text("NETSCAPE2.0");
        w.u8(3), w.u8(1), w.u16(count), w.u8(0);
        return *this;
    }
    GifWriter& comment(std::string_view text) {
        w.u8(0x21), w.u8(0xFE), w.u8(static_cast<std::uint8_t>(text.size())), w.text(text), w.u8(0);
        return *this;
    }
    // An image with `data_bytes` of filler image data in sub-blocks of at most 255 bytes.
    GifWriter& image(std::uint16_t left, std::uint16_t top, std::uint16_t width, std::uint16_t height,
                     int local_table_bits = 0, std::size_t data_bytes = 4) {
        w.u8(0x2C), w.u16(left), w.u16(top), w.u16(width), w.u16(height);
        w.u8(static_cast<std::uint8_t>(local_table_bits > 0 ? 0x80 | (local_table_bits - 1) : 0));
        if (local_table_bits > 0) w.fill(3u << local_table_bits, 0x20);
        w.u8(2);  // LZW minimum code size
        while (data_bytes > 0) {
            const std::size_t n = data_bytes < 255 ? data_bytes : 255;
            w.u8(static_cast<std::uint8_t>(n));
            w.fill(n, 0x55);
            data_bytes -= n;
        }
        w.u8(0);
        return *this;
    }
    Bytes done() {
        Bytes b = w.bytes;
        b.push_back(0x3B);
        return b;
    }
};

// The CRC-32 of PNG's chunks (the polynomial 0xEDB88320, bit by bit).
inline std::uint32_t png_crc(const std::uint8_t* data, std::size_t length, std::uint32_t crc = 0xFFFFFFFFu) {
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

// A PNG that a codec accepts as far as its header: the signature, IHDR for `width` × `height` at
// `depth` bits of colour type `colour`, one IDAT holding the first `rows` rows (filter 0, zero
// bytes; none for 0) in stored deflate blocks, and IEND, every chunk with its CRC. A picture of any size costs
// only its first rows, so a reader or a decode chain that refuses it by its header never meets the
// missing rest.
inline Bytes png_file(std::uint32_t width, std::uint32_t height, std::uint8_t depth = 8, std::uint8_t colour = 2,
                      std::uint32_t rows = 1) {
    const std::uint32_t channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    const std::size_t row_bytes = 1 + (std::size_t{width} * channels * depth + 7) / 8;
    const Bytes raw(row_bytes * rows, 0);
    ByteWriter z(true);
    z.u8(0x78), z.u8(0x01);
    std::size_t at = 0;
    do {  // at least one block: no rows is one empty block
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        z.u8(at + n == raw.size() ? 1 : 0);
        z.u8(static_cast<std::uint8_t>(n)), z.u8(static_cast<std::uint8_t>(n >> 8));
        z.u8(static_cast<std::uint8_t>(~n)), z.u8(static_cast<std::uint8_t>(~n >> 8));
        z.bytes.insert(z.bytes.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                       raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;  // Adler-32 of the rows
    for (const std::uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
    z.u32(b << 16 | a);

    ByteWriter png(true);
    png.text("\x89PNG\r\n\x1A\n");
    const auto chunk = [&png](std::string_view type, const Bytes& data) {
        png.u32(static_cast<std::uint32_t>(data.size()));
        const std::size_t start = png.bytes.size();
        png.text(type);
        png.raw(data);
        png.u32(png_crc(png.bytes.data() + start, png.bytes.size() - start) ^ 0xFFFFFFFFu);
    };
    ByteWriter ihdr(true);
    ihdr.u32(width), ihdr.u32(height), ihdr.u8(depth), ihdr.u8(colour), ihdr.u8(0), ihdr.u8(0), ihdr.u8(0);
    chunk("IHDR", ihdr.bytes);
    chunk("IDAT", z.bytes);
    chunk("IEND", {});
    return png.bytes;
}

}  // namespace lx::fixture
