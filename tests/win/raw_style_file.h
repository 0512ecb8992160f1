#pragma once
// Camera RAW-style files written by the tests: Wine has no RAW codec, but its TIFF codec reads a
// file built the way RAW files are, so the sensor road runs on it.

#include <cstdint>
#include <cstring>
#include <vector>

namespace lx::test {

inline void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A little-endian TIFF in the way camera RAW files are built: IFD0 holds the "sensor" picture
// (uncompressed blue RGB, which the system's TIFF codec can read) and, when given, points at an
// embedded JPEG preview through JPEGInterchangeFormat and its length.
inline std::vector<std::uint8_t> raw_style_file(std::uint16_t width, std::uint16_t height, std::uint16_t orientation,
                                                const std::vector<std::uint8_t>& preview) {
    struct Entry { std::uint16_t tag, type; std::uint32_t count, value; };
    const std::uint16_t entry_count = preview.empty() ? 11 : 13;
    const std::uint32_t ifd = 8;
    const std::uint32_t bits = ifd + 2 + 12 * entry_count + 4;
    const std::uint32_t strip = bits + 6;
    const std::uint32_t strip_bytes = static_cast<std::uint32_t>(width) * height * 3;
    const std::uint32_t jpeg = strip + strip_bytes;
    std::vector<Entry> entries = {
        {256, 3, 1, width},  {257, 3, 1, height}, {258, 3, 3, bits},  {259, 3, 1, 1},
        {262, 3, 1, 2},      {273, 4, 1, strip},  {274, 3, 1, orientation}, {277, 3, 1, 3},
        {278, 3, 1, height}, {279, 4, 1, strip_bytes}, {284, 3, 1, 1},
    };
    if (!preview.empty()) {
        entries.push_back({513, 4, 1, jpeg});
        entries.push_back({514, 4, 1, static_cast<std::uint32_t>(preview.size())});
    }
    std::vector<std::uint8_t> file(jpeg + preview.size(), 0);
    file[0] = 'I';
    file[1] = 'I';
    put16(file, 2, 42);
    put32(file, 4, ifd);
    put16(file, ifd, entry_count);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t at = ifd + 2 + 12 * i;
        put16(file, at, entries[i].tag);
        put16(file, at + 2, entries[i].type);
        put32(file, at + 4, entries[i].count);
        if (entries[i].type == 3 && entries[i].count == 1) put16(file, at + 8, static_cast<std::uint16_t>(entries[i].value));
        else put32(file, at + 8, entries[i].value);
    }
    for (int i = 0; i < 3; ++i) put16(file, bits + 2 * i, 8);
    for (std::uint32_t p = 0; p < strip_bytes; p += 3) file[strip + p + 2] = 0xFF;  // blue
    std::memcpy(file.data() + jpeg, preview.data(), preview.size());
    return file;
}

}  // namespace lx::test
