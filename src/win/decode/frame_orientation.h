#pragma once
// The EXIF orientation of a picture: what its frame's metadata carries, read through WIC's query
// reader, and what the program's own reader finds in the file when the codec gives no answer. Both
// follow the one orientation rule (orientation_of_entry in lx/core/readers/tiff_reader.h), so the
// picture and the stand-in preview, which takes the own reader's answer, are turned alike.

#include <windows.h>
#include <wincodec.h>

#include <cstdint>
#include <optional>
#include <string>

namespace lx::win {

// Asks "/app1/ifd/{ushort=274}" (JPEG) and then "/ifd/{ushort=274}" (TIFF); the first answer that is
// a VT_UI2 (a single SHORT) gives the orientation, 1 when it lies outside 1-8. Nothing when there is
// no reader or no such answer, so that the program's own reader may be asked.
std::optional<std::int32_t> reader_orientation_tag(IWICMetadataQueryReader* reader);

// The same for a frame's own query reader.
std::optional<std::int32_t> frame_orientation_tag(IWICBitmapFrameDecode* frame);

// The orientation the program's own reader finds in the file at `path`: IFD0's in a JPEG's first
// APP1 "Exif" segment (from the header record the stand-in preview reads) or in a TIFF-based file;
// 1 when there is none or the file cannot be read.
std::int32_t own_orientation_tag(const std::wstring& path);

// The orientation of `frame` of the file at `path` opened by `decoder`, 1-8: the codec's metadata,
// else the program's own EXIF reader (Wine's JPEG codec reads no metadata at all). A TIFF file whose
// directory chain the own reader finds damaged gets IFD0's orientation from the own reader: having
// failed to read a later directory, such a codec can fault inside its metadata reader (Wine's does).
std::int32_t file_orientation(IWICBitmapDecoder* decoder, IWICBitmapFrameDecode* frame, const std::wstring& path);

}  // namespace lx::win
