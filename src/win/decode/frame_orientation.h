#pragma once
// The EXIF orientation a frame's metadata carries, read through WIC's query reader.

#include <windows.h>
#include <wincodec.h>

#include <cstdint>
#include <optional>

namespace lx::win {

// Asks "/app1/ifd/{ushort=274}" (JPEG) and then "/ifd/{ushort=274}" (TIFF); the first answer that is
// a VT_UI2 gives the orientation, 1 when it lies outside 1-8. Nothing when there is no reader or no
// such answer, so that another reader may be asked.
std::optional<std::int32_t> reader_orientation_tag(IWICMetadataQueryReader* reader);

// The same for a frame's own query reader.
std::optional<std::int32_t> frame_orientation_tag(IWICBitmapFrameDecode* frame);

}  // namespace lx::win
