#pragma once
// The bytes the clipboard carries for a copied picture, laid out as Windows reads them: the file list
// for Explorer (a DROPFILES record with wide names) and the picture for image programs (a 32-bit
// device-independent bitmap, bottom-up rows). Built here so the layouts are tested without Windows.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "lx/core/view/viewport.h"

namespace lx::core {

// A DROPFILES record (names at offset 20, wide) followed by the one path, its terminating zero and
// the list's closing zero. Empty for an empty path.
std::vector<std::uint8_t> drop_files_bytes(std::wstring_view path);

// A BITMAPINFOHEADER (40 bytes: 32 bits per pixel, uncompressed, positive height) followed by the
// rows bottom-up. `upright` holds size.width × size.height BGRA pixels, top row first. Empty when
// the size is not positive, the pixels do not match it, or the bitmap would pass 2 GiB.
std::vector<std::uint8_t> dib_bytes(std::span<const std::uint32_t> upright, PixelSize size);

}  // namespace lx::core
