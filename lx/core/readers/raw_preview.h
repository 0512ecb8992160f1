#pragma once
// Finds the largest embedded JPEG preview of a TIFF-based camera RAW file or of a RAF file, so the
// system's JPEG codec can show it without a RAW codec.

#include "lx/core/readers/byte_source.h"

#include <cstdint>

namespace lx::core {

struct RawPreviewInfo {
    std::uint64_t offset = 0;  // file offset of the preview's JPEG data
    std::uint64_t length = 0;
    std::int32_t width = 0;  // from the preview's JPEG frame header
    std::int32_t height = 0;
    std::int32_t orientation = 1;  // EXIF orientation of the file, 1..8
    std::int32_t sensor_width = 0;  // largest full-resolution size declared; 0 when none
    std::int32_t sensor_height = 0;
};

// Reads only the headers, the IFD entries and the candidates' JPEG headers. False when no
// candidate is a usable JPEG lying wholly inside the file.
bool find_raw_preview(ByteSource& source, RawPreviewInfo& preview);

// The preview has at least 80 % of the sensor's width and height (never true without a sensor size).
bool preview_is_near_full(const RawPreviewInfo& preview);

}  // namespace lx::core
