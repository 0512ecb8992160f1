#include "lx/core/files/clipboard_bytes.h"

#include <cstring>

namespace lx::core {
namespace {

constexpr std::size_t drop_files_header = 20;  // offset of names, point (x, y), non-client flag, wide flag
constexpr std::size_t bitmap_info_header = 40;

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

void put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

std::vector<std::uint8_t> drop_files_bytes(std::wstring_view path) {
    if (path.empty()) return {};
    // The path, its zero and the zero that ends the list, two bytes each.
    std::vector<std::uint8_t> bytes(drop_files_header + (path.size() + 2) * 2, 0);
    put32(bytes, 0, static_cast<std::uint32_t>(drop_files_header));
    put32(bytes, 16, 1);  // wide names
    for (std::size_t i = 0; i < path.size(); ++i) {
        put16(bytes, drop_files_header + i * 2, static_cast<std::uint16_t>(path[i]));
    }
    return bytes;
}

std::vector<std::uint8_t> dib_bytes(std::span<const std::uint32_t> upright, PixelSize size) {
    if (!size.valid()) return {};
    const auto width = static_cast<std::uint64_t>(size.width);
    const auto height = static_cast<std::uint64_t>(size.height);
    if (upright.size() != width * height) return {};
    const std::uint64_t pixel_bytes = width * height * 4;
    if (pixel_bytes > 0x7FFFFFFFu - bitmap_info_header) return {};
    std::vector<std::uint8_t> bytes(bitmap_info_header + static_cast<std::size_t>(pixel_bytes), 0);
    put32(bytes, 0, static_cast<std::uint32_t>(bitmap_info_header));
    put32(bytes, 4, static_cast<std::uint32_t>(size.width));
    put32(bytes, 8, static_cast<std::uint32_t>(size.height));  // positive: bottom-up
    put16(bytes, 12, 1);                                         // planes
    put16(bytes, 14, 32);                                        // bits per pixel; compression 0 (none)
    put32(bytes, 20, static_cast<std::uint32_t>(pixel_bytes));
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
    for (std::uint64_t y = 0; y < height; ++y) {
        const std::uint32_t* row = upright.data() + (height - 1 - y) * width;
        std::memcpy(bytes.data() + bitmap_info_header + static_cast<std::size_t>(y) * row_bytes, row, row_bytes);
    }
    return bytes;
}

}  // namespace lx::core
