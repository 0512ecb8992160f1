#pragma once
// What a JPEG's header says, from one walk over its marker segments up to the scan data: the
// picture's frame size, the EXIF orientation and capture facts (IFD0 and its Exif IFD), the previews
// a camera stores inside the file (IFD1's thumbnail, the large previews of a Multi-Picture index)
// and the ICC profile. The stand-in preview search, the orientation the picture is turned by, and
// the information panel's facts all read this one record, so they cannot disagree about a file.
//
// Every length and offset comes from the file, so the walk is bounded: 1024 marker steps, 512
// entries per IFD, 16 entries of the MP index, 255 profile segments, 8 previews kept. The reader
// buffers its own reads in 32 KiB blocks, so a camera JPEG's header costs a few reads of the file.

#include "lx/core/readers/byte_source.h"
#include "lx/core/readers/capture_info.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lx::core {

enum class JpegPreviewKind : std::uint8_t { exif_thumbnail, mpf_large };

// A preview kept only when it is a measurable JPEG wholly inside the file, does not start at the
// file's start, and is smaller in area than the picture. Phones keep gain maps and depth maps in the
// same MP index, so only entries typed as large thumbnails count.
struct JpegPreview {
    JpegPreviewKind kind = JpegPreviewKind::exif_thumbnail;
    std::uint64_t offset = 0;  // absolute file offset of the preview's JPEG data
    std::uint64_t length = 0;
    std::int32_t width = 0;  // from the preview's frame header, as stored (before orientation)
    std::int32_t height = 0;
};

enum class JpegIccScan {
    found,    // `icc_profile` holds the segments' data joined in sequence order
    none,     // no ICC segment before the scan data, or the profile was not asked for
    damaged,  // segments that disagree on their count, repeat or miss a number, or carry no data
};

struct JpegHeader {
    static constexpr int max_previews = 8;
    static constexpr int max_mp_entries = 16;  // entries of the MP index that are looked at

    bool jpeg = false;        // the source starts with a start-of-image marker
    std::int32_t width = 0;   // the baseline, extended or progressive frame, as stored; 0 x 0 when the
    std::int32_t height = 0;  // first frame header is missing, unreadable or of a kind the codec lacks
    std::int32_t components = 0;  // of that frame (1 grey, 3 colour, 4 CMYK); 0 when not read
    // IFD0's orientation by orientation_of_entry's rule (tiff_reader.h); 1 without EXIF.
    std::int32_t orientation = 1;
    std::int32_t capture_status = capture_no_exif;  // CaptureStatus of the first APP1 "Exif" segment
    CaptureInfo capture;                            // read when capture_status is capture_tiff_read

    std::array<JpegPreview, max_previews> previews{};  // the EXIF thumbnail first, then the MP index's
    int preview_count = 0;                             // entries in index order; none without a frame

    JpegIccScan icc = JpegIccScan::none;
    std::vector<std::uint8_t> icc_profile;  // empty unless `icc` is found
};

enum class JpegHeaderRead {
    whole,  // everything above
    facts,  // the frame, the orientation and the capture facts: the previews' headers are not read
            // (`preview_count` stays 0) nor the profile's bytes (`icc` stays none)
};

// Reads the header of the JPEG at the start of `source`. A source that is not a JPEG gives a record
// with `jpeg` false. The profile is at most 255 segments of 65,519 bytes and is allocated only when
// its segments are whole and consistent. May throw std::bad_alloc.
JpegHeader read_jpeg_header(ByteSource& source, JpegHeaderRead what = JpegHeaderRead::whole);

struct JpegSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t components = 0;  // 0 when the frame header ends before its count
};

// Measures the JPEG embedded at [offset, offset + length) of the source (a camera's preview) from
// its baseline, extended or progressive frame header. False when the range is not wholly inside the
// source, the data is not a JPEG, its frame is lossless, hierarchical or arithmetic-coded, or no
// frame header is found within 1024 marker steps. Reads nothing outside the range.
bool jpeg_frame_size(ByteSource& source, std::uint64_t offset, std::uint64_t length, JpegSize& size);

}  // namespace lx::core
