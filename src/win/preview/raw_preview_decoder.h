#pragma once
// A camera RAW file's embedded JPEG preview, read into memory and opened with the system's JPEG
// codec, so the picture shows without a RAW codec.

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lx::win {

struct RawPreviewDecoder {
    // The preview bytes the decoder's stream reads from for as long as the decoder lives (declared
    // first so that they outlive it).
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    Microsoft::WRL::ComPtr<IWICBitmapDecoder> decoder;  // null: no usable preview
    std::int32_t orientation = 1;  // the RAW file's orientation, 1-8
    bool near_full = false;        // at least 4/5 of the sensor size in both directions
};

// Previews longer than this are not read.
inline constexpr std::uint64_t max_raw_preview_bytes = 64ull * 1024 * 1024;

// Best effort: any failure in finding, reading or opening the preview (including running out of
// memory) gives a result without a decoder, and the caller opens the whole file with a codec.
RawPreviewDecoder open_raw_preview(IWICImagingFactory* factory, const std::wstring& path);

}  // namespace lx::win
