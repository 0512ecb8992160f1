#pragma once
// The preview a picture file carries of itself, opened so the decode chain can show it before the
// picture: for a JPEG the camera's EXIF thumbnail or Multi-Picture large preview, found by the
// program's own reader; for other formats what the codec offers (the container's preview, the
// frame's thumbnail). Which one may stand in is the portable rule's answer.

#include "lx/core/preview_choice.h"
#include "lx/core/viewport.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lx::win {

struct EmbeddedPreview {
    // The JPEG preview's bytes the source reads from (null for a codec's own preview); declared
    // first so that they outlive the source.
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    Microsoft::WRL::ComPtr<IWICBitmapSource> source;  // null: no preview may stand in
    lx::core::PixelSize size;                         // of `source`, as stored
};

// Previews longer than this are not read (a camera's large preview is a few hundred KiB).
inline constexpr std::uint64_t max_embedded_preview_bytes = 16ull * 1024 * 1024;

// False when `path` certainly has no preview that `need` accepts for a picture shown in `target`:
// for a JPEG the program's own reader decides from the file's headers alone, before any codec
// opens the picture (opening it can cost a whole decode, as Wine's does), so a file without a
// preview pays nothing. For other formats only the codec can tell: true.
bool may_have_embedded_preview(const std::wstring& path, lx::core::PixelSize target, lx::core::PreviewNeed need);

// The preview of the picture in `frame` of `decoder` (opened from `path`; `picture` is the frame's
// size, `fit` the picture fitted into the window) that `need` accepts. Best effort: any failure
// gives no preview.
EmbeddedPreview open_embedded_preview(IWICImagingFactory* factory, const std::wstring& path,
                                      IWICBitmapDecoder* decoder, IWICBitmapFrameDecode* frame,
                                      lx::core::PixelSize picture, lx::core::PixelSize fit,
                                      lx::core::PreviewNeed need);

}  // namespace lx::win
