#pragma once
// Writes small GIFs for the tests: solid frames from a four-colour palette, and empty (0 × 0)
// image descriptors between them, which some encoders leave in files.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lx::test {

struct GifColour {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct GifImage {
    std::int32_t width = 0;  // 0 × 0: an empty descriptor
    std::int32_t height = 0;
    std::uint8_t colour = 0;  // palette index 0-3
    std::int32_t delay_cs = 10;
};

class GifBits {
public:
    void put(std::uint32_t code, int width) {
        for (int i = 0; i < width; ++i) {
            if (((code >> i) & 1U) != 0) current_ |= static_cast<std::uint8_t>(1U << used_);
            if (++used_ == 8) flush_byte();
        }
    }
    std::vector<std::uint8_t> finish() {
        if (used_ > 0) flush_byte();
        return std::move(bytes_);
    }

private:
    void flush_byte() {
        bytes_.push_back(current_);
        current_ = 0;
        used_ = 0;
    }
    std::vector<std::uint8_t> bytes_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

// A GIF on a `width` × `height` canvas that loops forever, or plays once without a loop block.
// Every image starts at the canvas corner. The pixel data clears the code table after every
// pixel, so the codes stay 3 bits wide.
inline std::vector<std::uint8_t> write_gif(std::int32_t width, std::int32_t height, const GifColour (&palette)[4],
                                           const std::vector<GifImage>& images, bool forever = true) {
    std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    const auto u16 = [&](std::int32_t v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    };
    u16(width);
    u16(height);
    out.insert(out.end(), {0xF1, 0, 0});  // a global table of 4 colours
    for (const GifColour& c : palette) out.insert(out.end(), {c.r, c.g, c.b});
    if (forever) out.insert(out.end(), {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
    constexpr std::uint32_t clear = 4;
    constexpr std::uint32_t end = 5;
    for (const GifImage& image : images) {
        out.insert(out.end(), {0x21, 0xF9, 4, 0x04});  // graphic control: leave in place
        u16(image.delay_cs);
        out.insert(out.end(), {0, 0});
        out.push_back(0x2C);
        u16(0);
        u16(0);
        u16(image.width);
        u16(image.height);
        out.push_back(0);
        out.push_back(2);  // minimum code size
        GifBits bits;
        const std::int64_t pixels = std::int64_t{image.width} * image.height;
        for (std::int64_t i = 0; i < pixels; ++i) {
            bits.put(clear, 3);
            bits.put(image.colour, 3);
        }
        bits.put(clear, 3);
        bits.put(end, 3);
        const std::vector<std::uint8_t> data = bits.finish();
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t n = std::min<std::size_t>(255, data.size() - at);
            out.push_back(static_cast<std::uint8_t>(n));
            out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                       data.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

}  // namespace lx::test
