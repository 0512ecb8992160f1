#include "lx/core/files/clipboard_bytes.h"

#include <algorithm>
#include <new>

namespace lx::core {
namespace {

constexpr std::size_t drop_files_header = 20;  // offset of names, point (x, y), non-client flag, wide flag
constexpr std::int64_t band_bytes = 1 << 20;

template <std::size_t N>
void put32(std::array<std::uint8_t, N>& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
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
    bytes[0] = static_cast<std::uint8_t>(drop_files_header);
    bytes[16] = 1;  // wide names
    for (std::size_t i = 0; i < path.size(); ++i) {
        put16(bytes, drop_files_header + i * 2, static_cast<std::uint16_t>(path[i]));
    }
    return bytes;
}

DibLayout dib_layout(PixelSize file_size, std::int32_t orientation) {
    if (!file_size.valid()) return {};
    DibLayout layout;
    layout.size = oriented_size(file_size, sanitize_orientation(orientation));
    layout.row_bytes = static_cast<std::uint64_t>(layout.size.width) * 4;
    layout.image_bytes = layout.row_bytes * static_cast<std::uint64_t>(layout.size.height);
    layout.total_bytes = dib_header_bytes + layout.image_bytes;
    return layout;
}

std::array<std::uint8_t, dib_header_bytes> dib_header(const DibLayout& layout) {
    std::array<std::uint8_t, dib_header_bytes> header{};
    put32(header, 0, dib_header_bytes);
    put32(header, 4, static_cast<std::uint32_t>(layout.size.width));
    put32(header, 8, static_cast<std::uint32_t>(layout.size.height));  // positive: bottom-up
    header[12] = 1;                                                    // planes
    header[14] = 32;                                                   // bits a pixel; compression 0 (none)
    put32(header, 20, static_cast<std::uint32_t>(layout.image_bytes));
    return header;
}

DibPlacement dib_placement(PixelSize file_size, std::int32_t orientation) {
    const std::int64_t w = file_size.width;
    const std::int64_t h = file_size.height;
    // Upright (u, v) of the file's (x, y) for each orientation, then stored row (upright height −
    // 1 − v): the offset is linear in x and y.
    switch (sanitize_orientation(orientation)) {
        case 2: return {h * w - 1, -1, -w};          // (w−1−x, y)
        case 3: return {w - 1, -1, w};               // (w−1−x, h−1−y)
        case 4: return {0, 1, w};                    // (x, h−1−y)
        case 5: return {(w - 1) * h, -h, 1};         // (y, x), upright h wide
        case 6: return {w * h - 1, -h, -1};          // (h−1−y, x)
        case 7: return {h - 1, h, -1};               // (h−1−y, w−1−x)
        case 8: return {0, h, 1};                    // (y, w−1−x)
        default: return {(h - 1) * w, 1, -w};        // (x, y)
    }
}

std::int32_t dib_band_rows(std::int32_t width) {
    if (width <= 0) return 1;
    return static_cast<std::int32_t>(std::max<std::int64_t>(1, band_bytes / (static_cast<std::int64_t>(width) * 4)));
}

DibFill fill_dib(std::span<std::uint32_t> pixels, PixelSize file_size, std::int32_t orientation,
                 std::int32_t band_rows, const DibRowCopier& copy) {
    if (!file_size.valid() || band_rows < 1) return DibFill::stopped;
    const std::int64_t w = file_size.width;
    const std::int64_t h = file_size.height;
    if (static_cast<std::uint64_t>(pixels.size()) != static_cast<std::uint64_t>(w * h)) return DibFill::stopped;
    const DibPlacement place = dib_placement(file_size, orientation);
    const auto width = static_cast<std::size_t>(w);
    std::vector<std::uint32_t> band;
    if (!place.keeps_rows()) {
        try {
            band.resize(width * static_cast<std::size_t>(std::min<std::int64_t>(band_rows, h)));
        } catch (const std::bad_alloc&) {
            return DibFill::no_memory;
        }
    }
    for (std::int64_t y0 = 0; y0 < h; y0 += band_rows) {
        const std::int64_t rows = std::min<std::int64_t>(band_rows, h - y0);
        if (place.keeps_rows()) {
            // The band's stored rows are adjacent: the lowest-stored is its last file row when the
            // rows go bottom-up, and a mirrored row starts at its last file pixel.
            const std::int64_t low_row = place.step_y < 0 ? y0 + rows - 1 : y0;
            const std::int64_t start = place.first + low_row * place.step_y + (place.step_x < 0 ? 1 - w : 0);
            std::uint32_t* block = pixels.data() + start;
            if (!copy(static_cast<std::int32_t>(y0), static_cast<std::int32_t>(rows), block)) return DibFill::stopped;
            if (place.step_y < 0) {
                for (std::int64_t a = 0, b = rows - 1; a < b; ++a, --b)
                    std::swap_ranges(block + a * w, block + (a + 1) * w, block + b * w);
            }
            if (place.step_x < 0) {
                for (std::int64_t r = 0; r < rows; ++r) std::reverse(block + r * w, block + (r + 1) * w);
            }
        } else {
            if (!copy(static_cast<std::int32_t>(y0), static_cast<std::int32_t>(rows), band.data())) return DibFill::stopped;
            for (std::int64_t r = 0; r < rows; ++r) {
                const std::uint32_t* from = band.data() + r * w;
                std::int64_t at = place.first + (y0 + r) * place.step_y;
                for (std::int64_t x = 0; x < w; ++x, at += place.step_x) pixels[static_cast<std::size_t>(at)] = from[x];
            }
        }
    }
    return DibFill::done;
}

}  // namespace lx::core
