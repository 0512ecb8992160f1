#pragma once
// The pixel size of an embedded JPEG, from its baseline, extended or progressive frame header.

#include "lx/core/readers/byte_source.h"

#include <cstdint>

namespace lx::core {

struct JpegSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Measures the JPEG that occupies [offset, offset + length) of the source. False when the range is
// not wholly inside the source, the data is not a JPEG, its frame is lossless, hierarchical or
// arithmetic-coded, or no frame header is found within 1024 marker steps.
bool jpeg_frame_size(ByteSource& source, std::uint64_t offset, std::uint64_t length, JpegSize& size);

}  // namespace lx::core
