// Arbitrary small pictures, orientations and band heights: the bitmap the clipboard gets band by
// band holds exactly the upright picture, bottom row first, every pixel written once, and the copier
// is asked for every file row once, in order. Input: width, height, orientation and band height
// (one byte each, kept small), then pixel values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lx/core/decode/pixel_ops.h"
#include "lx/core/files/clipboard_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const lx::core::PixelSize file{1 + data[0] % 48, 1 + data[1] % 48};
    const std::int32_t orientation = data[2] % 10;
    const std::int32_t band = data[3] % 50;
    const auto count = static_cast<std::size_t>(file.width) * static_cast<std::size_t>(file.height);
    std::vector<std::uint32_t> pixels(count);
    for (std::size_t i = 0; i < count; ++i) pixels[i] = static_cast<std::uint32_t>(i) ^ (4 + i < size ? data[4 + i] << 24 : 0);

    const lx::core::DibLayout layout = lx::core::dib_layout(file, orientation);
    if (!layout.fits() || layout.image_bytes != count * 4) std::abort();
    std::vector<std::uint32_t> stored(count, 0xA5A5A5A5u);
    std::int32_t next_row = 0;
    const lx::core::DibFill filled =
        lx::core::fill_dib(stored, file, orientation, band, [&](std::int32_t first, std::int32_t rows, std::uint32_t* into) {
            if (first != next_row || rows < 1 || first + rows > file.height) std::abort();
            next_row += rows;
            std::memcpy(into, pixels.data() + static_cast<std::size_t>(first) * file.width,
                        static_cast<std::size_t>(rows) * file.width * 4);
            return true;
        });
    if (band < 1) {
        if (filled != lx::core::DibFill::stopped || next_row != 0) std::abort();
        return 0;
    }
    if (filled != lx::core::DibFill::done || next_row != file.height) std::abort();
    std::vector<std::uint32_t> upright(count);
    lx::core::orient_pixels(pixels, file, orientation, upright);
    const std::size_t w = static_cast<std::size_t>(layout.size.width);
    const std::size_t h = static_cast<std::size_t>(layout.size.height);
    for (std::size_t y = 0; y < h; ++y) {
        if (std::memcmp(stored.data() + (h - 1 - y) * w, upright.data() + y * w, w * 4) != 0) std::abort();
    }
    return 0;
}
