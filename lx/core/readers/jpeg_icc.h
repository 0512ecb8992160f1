#pragma once
// The colour profile a JPEG carries: an ICC profile cut into APP2 "ICC_PROFILE\0" segments, each
// naming its sequence number (from 1) and the number of segments. Read by the program itself so a
// picture's preview can be shown in the picture's colours before the picture's codec is opened.

#include "lx/core/readers/byte_source.h"

#include <cstdint>
#include <vector>

namespace lx::core {

enum class JpegIccScan {
    found,    // `profile` holds the segments' data joined in sequence order
    none,     // no ICC segment before the scan data
    damaged,  // segments that disagree on their count, repeat or miss a number, or carry no data
};

// Reads the segments before the scan data. The profile is at most 255 segments of 65,519 bytes, so
// what is allocated is bounded; nothing is allocated unless the segments are whole and consistent.
// `profile` is cleared unless the answer is `found`. May throw std::bad_alloc.
JpegIccScan read_jpeg_icc_profile(ByteSource& source, std::vector<std::uint8_t>& profile);

}  // namespace lx::core
