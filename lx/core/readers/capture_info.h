#pragma once
// Capture facts (date taken, camera, lens, exposure) from the EXIF structure of a JPEG's APP1
// segment or of a TIFF-based file.

#include "lx/core/readers/byte_source.h"

#include <cstdint>
#include <string>

namespace lx::core {

struct CaptureInfo {
    std::int32_t valid = 0;        // 1 when the EXIF structure was read
    std::int32_t orientation = 1;  // 1..8
    std::string taken;             // UTF-8, "2024-05-01 12:34:56"
    std::string camera;            // maker and model
    std::string lens;
    double exposure_time = 0;  // seconds; 0 when absent
    double f_number = 0;
    double focal_length = 0;  // millimetres
    std::int32_t iso = 0;
};

// How far the reader came, kept even when it fails.
enum CaptureStatus : std::int32_t {
    capture_no_exif = 0,      // neither a JPEG with an EXIF segment nor a TIFF structure
    capture_broken_tiff = 1,  // a JPEG's EXIF segment holds no valid TIFF header
    capture_tiff_read = 2,    // the TIFF structure was found and read
};

// The facts of a JPEG (from read_jpeg_header's record) or of a TIFF-based file. May throw
// std::bad_alloc.
bool read_capture_info(ByteSource& source, CaptureInfo& info, std::int32_t& status);

// The facts of the TIFF structure that starts at absolute `base` (0 for a TIFF-based file, just past
// "Exif\0\0" for a JPEG's APP1 segment): IFD0 and its Exif IFD. False, with `info` empty, when no
// TIFF header starts there.
bool read_exif_capture(ByteSource& source, std::uint64_t base, CaptureInfo& info);

}  // namespace lx::core
