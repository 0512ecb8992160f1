#pragma once
// The preview a picture file carries of itself, opened so the decode chain can show it before the
// picture: for a JPEG the camera's EXIF thumbnail or Multi-Picture large preview, found by the
// program's own readers together with everything the picture's layout needs, so that the picture's
// own codec is never opened for it (opening it can cost a whole decode, as Wine's does); for other
// formats what the codec offers (the container's preview, the frame's thumbnail). Which one may
// stand in is the portable rule's answer.

#include "lx/core/decode/preview_choice.h"
#include "lx/core/view/viewport.h"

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

// A JPEG's preview with the picture's facts, all from the file's headers.
struct JpegStandIn {
    EmbeddedPreview preview;
    lx::core::PixelSize picture;          // the picture's own frame size, as stored
    std::int32_t orientation = 1;         // the picture's EXIF orientation
    std::vector<std::uint8_t> profile;    // the picture's ICC profile; empty: none
};

// Previews longer than this are not read (a camera's large preview is a few hundred KiB).
inline constexpr std::uint64_t max_embedded_preview_bytes = 16ull * 1024 * 1024;

// The preview of the JPEG at `path` that `need` accepts for the picture shown in the decode box
// `target`, decoded by the system's codec from its own bytes, with the picture's facts whenever its
// header reads (the picture's size stays 0 x 0 otherwise). Best effort: any failure, or no such
// preview, gives a null `preview.source` (and costs only the headers' reading).
JpegStandIn open_jpeg_stand_in(IWICImagingFactory* factory, const std::wstring& path, lx::core::PixelSize target,
                               lx::core::PreviewNeed need);

// The codec's own offers for the picture in `frame` of `decoder` (the frame's thumbnail, the
// container's thumbnail and preview; `picture` is the frame's size, `fit` the picture fitted into
// the window) that `need` accepts. Best effort: any failure gives no preview.
EmbeddedPreview open_codec_preview(IWICBitmapDecoder* decoder, IWICBitmapFrameDecode* frame,
                                   lx::core::PixelSize picture, lx::core::PixelSize fit, lx::core::PreviewNeed need);

}  // namespace lx::win
