#pragma once
// The EXIF orientation of a frame: what its metadata carries, read through WIC's query reader, and
// the program's own reading of the file where that metadata cannot be had or trusted.

#include <windows.h>
#include <wincodec.h>

#include <cstdint>
#include <optional>
#include <string>

namespace lx::win {

// Asks "/app1/ifd/{ushort=274}" (JPEG) and then "/ifd/{ushort=274}" (TIFF); the first answer that is
// a VT_UI2 gives the orientation, 1 when it lies outside 1-8. Nothing when there is no reader or no
// such answer, so that another reader may be asked.
std::optional<std::int32_t> reader_orientation_tag(IWICMetadataQueryReader* reader);

// The same for a frame's own query reader.
std::optional<std::int32_t> frame_orientation_tag(IWICBitmapFrameDecode* frame);

// The orientation of `frame` of the file at `path` opened by `decoder`, 1-8: the codec's metadata,
// else the program's own EXIF reader (Wine's JPEG codec reads no metadata at all). A TIFF file whose
// directory chain the own reader finds damaged gets IFD0's orientation from the own reader: having
// failed to read a later directory, such a codec can fault inside its metadata reader (Wine's does).
std::int32_t file_orientation(IWICBitmapDecoder* decoder, IWICBitmapFrameDecode* frame, const std::wstring& path);

}  // namespace lx::win
