#pragma once
// The words of Ctrl+C when the picture itself could not go on the clipboard and the file went alone.
// Error numbers are the Windows ones, spelled out so the texts build and are tested anywhere.

#include <cstdint>
#include <string>
#include <string_view>

#include "lx/core/view/viewport.h"

namespace lx::core {

enum class CopyRefusal : std::int32_t {
    too_large = 1,  // the bitmap would pass the clipboard's limit (clipboard_bytes.h)
    no_memory = 2,  // the clipboard's memory for it could not be had
};

// WINCODEC_ERR_IMAGESIZEOUTOFRANGE and E_OUTOFMEMORY, the codes shown for the two.
inline constexpr std::int32_t copy_too_large_code = static_cast<std::int32_t>(0x88982F51u);
inline constexpr std::int32_t copy_no_memory_code = static_cast<std::int32_t>(0x8007000Eu);

// The reason with the picture's size as shown, a blank line, the full path, a blank line and the
// error code.
std::wstring copy_refusal_text(CopyRefusal why, PixelSize shown, std::wstring_view full_path);

}  // namespace lx::core
