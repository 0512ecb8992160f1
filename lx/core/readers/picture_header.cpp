#include "lx/core/readers/picture_header.h"

#include "lx/core/files/format_signature.h"
#include "lx/core/readers/jpeg_header.h"
#include "lx/core/readers/tiff_reader.h"

#include <algorithm>
#include <array>
#include <memory>

namespace lx::core {
namespace {

std::uint32_t be32(const std::uint8_t* b) {
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}
std::uint32_t le16(const std::uint8_t* b) { return b[0] | (std::uint32_t{b[1]} << 8); }
std::uint32_t le32(const std::uint8_t* b) { return le16(b) | (le16(b + 2) << 16); }

std::optional<PictureHeader> sized(FormatFamily family, std::uint32_t width, std::uint32_t height,
                                   std::uint32_t bits_per_pixel, std::uint32_t bits_per_channel) {
    if (width == 0 || height == 0) return std::nullopt;
    return PictureHeader{family, width, height, bits_per_pixel, bits_per_channel};
}

// IHDR is the first chunk: length 13 at byte 8, its type at 12, width and height at 16 and 20, bit
// depth and colour type at 24 and 25. Only the depths PNG defines for each colour type count.
std::optional<PictureHeader> png_header(ByteSource& source) {
    std::uint8_t b[26];
    if (!source.read_at(0, sizeof b, b) || be32(b + 8) != 13 || !std::equal(b + 12, b + 16, "IHDR")) return std::nullopt;
    const std::uint32_t width = be32(b + 16), height = be32(b + 20), depth = b[24], colour = b[25];
    // PNG keeps both sides below 2^31.
    if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return std::nullopt;
    const bool eight_or_sixteen = depth == 8 || depth == 16;
    std::uint32_t channels = 0;
    switch (colour) {
        case 0: channels = depth == 1 || depth == 2 || depth == 4 || eight_or_sixteen ? 1 : 0; break;
        case 2: channels = eight_or_sixteen ? 3 : 0; break;
        case 3: channels = depth == 1 || depth == 2 || depth == 4 || depth == 8 ? 1 : 0; break;
        case 4: channels = eight_or_sixteen ? 2 : 0; break;
        case 6: channels = eight_or_sixteen ? 4 : 0; break;
        default: break;
    }
    if (channels == 0) return std::nullopt;
    return sized(FormatFamily::png, width, height, channels * depth, colour == 3 ? 8 : std::max<std::uint32_t>(depth, 8));
}

// The logical screen (bytes 6..9) is the canvas every frame is drawn on; the first image
// descriptor may reach past it, and the frame's rectangle is what the codec decodes. Extensions
// before it are skipped sub-block by sub-block, at most max_gif_header_blocks of them.
std::optional<PictureHeader> gif_header(ByteSource& source) {
    std::uint8_t b[13];
    if (!source.read_at(0, sizeof b, b)) return std::nullopt;
    std::uint32_t width = le16(b + 6), height = le16(b + 8);
    std::uint64_t at = 13;
    if (b[10] & 0x80) at += 3u << ((b[10] & 0x07) + 1);  // the global colour table
    for (int blocks = 0; blocks < max_gif_header_blocks;) {
        std::uint8_t introducer;
        if (!source.read_at(at, 1, &introducer)) break;
        if (introducer == 0x2C) {
            std::uint8_t d[8];
            if (!source.read_at(at + 1, sizeof d, d)) break;
            width = std::max(width, le16(d) + le16(d + 4));
            height = std::max(height, le16(d + 2) + le16(d + 6));
            break;
        }
        if (introducer != 0x21) break;  // the trailer, or bytes that are no block
        at += 2;                         // the introducer and the label
        std::uint8_t length = 1;
        while (length != 0 && ++blocks <= max_gif_header_blocks) {
            if (!source.read_at(at, 1, &length)) return sized(FormatFamily::gif, width, height, 8, 8);
            at += 1 + std::uint64_t{length};
        }
    }
    return sized(FormatFamily::gif, width, height, 8, 8);
}

// After the 14-byte file header: BITMAPCOREHEADER (12 bytes: 16-bit sides) or one of the longer
// headers (32-bit signed sides; a negative height stores the rows top-down). The bit counts are
// those a BMP defines; 0 (a JPEG or PNG inside) is the codec's to judge.
std::optional<PictureHeader> bmp_header(ByteSource& source) {
    std::uint8_t b[30];
    if (!source.read_at(0, 18, b)) return std::nullopt;
    const std::uint32_t header = le32(b + 14);
    std::int64_t width, height;
    std::uint32_t bits;
    if (header == 12) {
        if (!source.read_at(18, 8, b + 18)) return std::nullopt;
        width = le16(b + 18), height = le16(b + 20), bits = le16(b + 24);
    } else {
        if (!source.read_at(18, 12, b + 18)) return std::nullopt;
        width = static_cast<std::int32_t>(le32(b + 18));
        height = static_cast<std::int32_t>(le32(b + 22));
        bits = le16(b + 28);
    }
    if (height < 0) height = -height;  // in 64 bits, so that INT32_MIN turns too
    switch (bits) {
        case 1: case 2: case 4: case 8: case 16: case 24: case 32: case 64: break;
        default: return std::nullopt;
    }
    if (width <= 0) return std::nullopt;
    return sized(FormatFamily::bmp, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), bits,
                 bits == 64 ? 16 : 8);
}

// A SHORT or LONG value of an entry: inline for one value, its first value at the stored offset
// otherwise (BitsPerSample carries one per sample).
bool first_integer(ByteSource& source, bool big_endian, const IfdEntry& e, std::uint32_t& value) {
    if (e.count == 0 || (e.type != 3 && e.type != 4)) return false;
    std::uint64_t at = 0;
    if (!ifd_value_offset(source, big_endian, 0, e, at)) return false;
    if (e.type == 4) return read_u32(source, at, big_endian, value);
    std::uint16_t v;
    if (!read_u16(source, at, big_endian, v)) return false;
    value = v;
    return true;
}

// IFD0's ImageWidth (256), ImageLength (257), BitsPerSample (258, 1 when absent) and
// SamplesPerPixel (277, 1 when absent). Depths beyond 64 bits a sample or 16 samples are no TIFF a
// codec reads.
std::optional<PictureHeader> tiff_header(ByteSource& source) {
    TiffHeader tiff;
    if (!read_tiff_header(source, 0, tiff)) return std::nullopt;
    std::uint32_t width = 0, height = 0, bits = 1, samples = 1;
    const IfdRead read = read_ifd_entries(source, tiff.big_endian, tiff.ifd0, [&](const IfdEntry& e) {
        std::uint32_t value;
        if (!first_integer(source, tiff.big_endian, e, value)) return;
        switch (e.tag) {
            case 256: width = value; break;
            case 257: height = value; break;
            case 258: bits = value; break;
            case 277: samples = value; break;
            default: break;
        }
    });
    if (read == IfdRead::bad_count || bits == 0 || bits > 64 || samples == 0 || samples > 16) return std::nullopt;
    return sized(FormatFamily::tiff, width, height, bits * samples, std::max<std::uint32_t>(bits, 8));
}

// The frame header's sides and component count; the codec delivers 8 bits a component.
std::optional<PictureHeader> jpeg_header(ByteSource& source) {
    const JpegHeader header = read_jpeg_header(source, JpegHeaderRead::facts);
    if (header.width <= 0 || header.height <= 0) return std::nullopt;
    const std::uint32_t components = header.components >= 1 && header.components <= 4 ? header.components : 3;
    return sized(FormatFamily::jpeg, static_cast<std::uint32_t>(header.width), static_cast<std::uint32_t>(header.height),
                 8 * components, 8);
}

}  // namespace

std::optional<PictureHeader> read_picture_header(ByteSource& file) {
    std::array<std::uint8_t, format_signature_bytes> head{};
    const std::uint64_t count = std::min<std::uint64_t>(file.size(), head.size());
    if (!file.read_at(0, count, head.data())) return std::nullopt;
    const FormatFamily family = format_family_of_bytes(std::span(head.data(), static_cast<std::size_t>(count)));
    // The JPEG reader buffers its own reads.
    if (family == FormatFamily::jpeg) return jpeg_header(file);
    // The GIF walk and the IFD's entries read a few bytes at a time; the buffer is too large for a
    // worker's stack.
    const auto buffered = std::make_unique<BufferedByteSource>(file, 1024);
    switch (family) {
        case FormatFamily::png: return png_header(*buffered);
        case FormatFamily::gif: return gif_header(*buffered);
        case FormatFamily::bmp: return bmp_header(*buffered);
        case FormatFamily::tiff: return tiff_header(*buffered);
        default: return std::nullopt;
    }
}

}  // namespace lx::core
