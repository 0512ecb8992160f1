#pragma once
// The picture's pixel size and depth as its header states them, read by the program's own readers
// before any codec is asked to decode it, so that a picture whose decode the platform cannot hold
// (decode_limits.h) is refused with words instead of handed to a codec that may fault on it.
//
// One reader per format, picked by the file's first bytes (format_signature.h), never by its name:
// PNG's IHDR, GIF's logical screen and first image descriptor, BMP's core or info header, TIFF's
// IFD0 and JPEG's frame header (read_jpeg_header). Each reads only the few bytes it needs; every
// field comes from the file, so every read is checked and the GIF walk is bounded.

#include "lx/core/files/format_table.h"
#include "lx/core/readers/byte_source.h"

#include <cstdint>
#include <optional>

namespace lx::core {

struct PictureHeader {
    FormatFamily family = FormatFamily::none;
    // Both at least 1. A BMP stored top-down says so by a negative height: its rows are counted.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // One pixel as the codec delivers it: channels × bits per channel as stored (a palette picture's
    // index, 8 for a GIF).
    std::uint32_t bits_per_pixel = 0;
    std::uint32_t bits_per_channel = 8;
};

// Sub-blocks walked past in a GIF's extensions before its first image descriptor.
inline constexpr int max_gif_header_blocks = 4096;

// What the header of the picture at the start of `source` states; nullopt when the bytes begin no
// format of the five, or its header is cut short, names a zero side, or holds values its format
// does not define (the codec then decides, as without this reader). May throw std::bad_alloc.
std::optional<PictureHeader> read_picture_header(ByteSource& source);

}  // namespace lx::core
