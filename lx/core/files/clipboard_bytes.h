#pragma once
// The bytes the clipboard carries for a copied picture, laid out as Windows reads them: the file list
// for Explorer (a DROPFILES record with wide names) and the picture for image programs (a packed
// 32-bit device-independent bitmap, bottom-up rows). Built here so the layouts are tested without
// Windows.
//
// The picture is written straight into the clipboard's own memory, band by band of file rows as
// the codec delivers them: `fill_dib` places each band where the orientation on screen and the
// bitmap's bottom-up order put it, so no whole-picture copy exists beside the bitmap.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "lx/core/view/viewport.h"

namespace lx::core {

// A DROPFILES record (names at offset 20, wide) followed by the one path, its terminating zero and
// the list's closing zero. Empty for an empty path.
std::vector<std::uint8_t> drop_files_bytes(std::wstring_view path);

// A BITMAPINFOHEADER: 32 bits a pixel (B, G, R, A in memory), uncompressed, positive height (the
// bottom row is stored first).
inline constexpr std::uint32_t dib_header_bytes = 40;
// The largest bitmap handed to the clipboard, header included: programs that paste read its size
// as a signed 32-bit number.
inline constexpr std::uint64_t dib_limit_bytes = 0x7FFFFFFFu;

struct DibLayout {
    PixelSize size;                // the picture upright, as on screen
    std::uint64_t row_bytes = 0;   // width × 4: a 32-bit row is always a whole number of words
    std::uint64_t image_bytes = 0;
    std::uint64_t total_bytes = 0;  // header and rows
    bool fits(std::uint64_t limit = dib_limit_bytes) const { return size.valid() && total_bytes <= limit; }
};

// The bitmap of a file's picture of `file_size` shown with `orientation` (values outside 1..8 are
// upright). An invalid size gives an empty layout, which does not fit.
DibLayout dib_layout(PixelSize file_size, std::int32_t orientation);

// The header of a layout that fits.
std::array<std::uint8_t, dib_header_bytes> dib_header(const DibLayout& layout);

// Where the file's pixel (x, y), top row first, lands among the bitmap's stored pixels: index
// first + x * step_x + y * step_y from the first stored pixel. The orientation composed with the
// bottom-up order of the stored rows.
struct DibPlacement {
    std::int64_t first = 0;
    std::int64_t step_x = 1;
    std::int64_t step_y = 0;
    // A file row stays a stored row (orientations 1 to 4), perhaps mirrored.
    bool keeps_rows() const { return step_x == 1 || step_x == -1; }
};
DibPlacement dib_placement(PixelSize file_size, std::int32_t orientation);

// File rows per band for a picture `width` pixels wide: as many as fit in 1 MiB, at least one.
std::int32_t dib_band_rows(std::int32_t width);

// Copies `rows` file rows from `first_row` on into `into`, packed (width × 4 bytes a row); false
// stops the fill.
using DibRowCopier = std::function<bool(std::int32_t first_row, std::int32_t rows, std::uint32_t* into)>;

enum class DibFill : std::int32_t {
    done,
    stopped,    // the copier said no, or the pixels do not match the layout
    no_memory,  // the band buffer of a turned-on-its-side picture could not be had
};

// Fills `pixels` (the bitmap's stored pixels, `dib_layout(file_size, orientation)`) with the file's
// picture, `band_rows` file rows at a time. A band of an orientation that keeps the rows is copied
// straight into the stored rows it ends up in and put in order there (rows reversed, each mirrored);
// one turned on its side goes through a buffer of one band.
DibFill fill_dib(std::span<std::uint32_t> pixels, PixelSize file_size, std::int32_t orientation,
                 std::int32_t band_rows, const DibRowCopier& copy);

}  // namespace lx::core
