#pragma once
// Finds the previews a camera stores inside its JPEG files: the EXIF thumbnail (IFD1's
// JPEGInterchangeFormat and length) and the large previews of a Multi-Picture index (APP2 "MPF").
// Phones keep gain maps and depth maps in the same index, so only entries typed as large
// thumbnails count. Only headers are read; each preview is measured from its own frame header and
// must lie wholly inside the file.

#include "lx/core/readers/byte_source.h"

#include <array>
#include <cstdint>

namespace lx::core {

enum class JpegPreviewKind : std::uint8_t { exif_thumbnail, mpf_large };

struct JpegPreview {
    JpegPreviewKind kind = JpegPreviewKind::exif_thumbnail;
    std::uint64_t offset = 0;  // absolute file offset of the preview's JPEG data
    std::uint64_t length = 0;
    std::int32_t width = 0;  // from the preview's frame header, as stored (before orientation)
    std::int32_t height = 0;
};

struct JpegPreviews {
    static constexpr int max_previews = 8;
    static constexpr int max_mp_entries = 16;  // entries of the MP index that are looked at

    std::array<JpegPreview, max_previews> previews{};
    int count = 0;
    std::int32_t width = 0;  // the picture's own frame size, as stored
    std::int32_t height = 0;
    std::int32_t orientation = 1;  // EXIF orientation, 1..8
};

enum class JpegPreviewScan {
    found,       // at least one usable preview
    none,        // a JPEG with a readable frame but no usable preview
    no_frame,    // a JPEG whose own frame header cannot be measured
    not_jpeg,    // no start-of-image marker
};

// Reads the markers before the scan data, the EXIF IFD0 and IFD1, the MP index and each
// candidate's frame header. A preview is kept only when it is a measurable JPEG inside the file,
// does not start at the file's start, and is smaller in area than the picture.
JpegPreviewScan find_jpeg_previews(ByteSource& source, JpegPreviews& previews);

}  // namespace lx::core
