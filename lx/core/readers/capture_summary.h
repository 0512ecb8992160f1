#pragma once
// What the information panel receives about a picture's capture: the facts as display texts.

#include "lx/core/readers/byte_source.h"

#include <cstdint>
#include <string>

namespace lx::core {

struct CaptureSummary {
    std::int32_t valid = 0;   // 1 when the EXIF structure was read
    std::int32_t status = 0;  // how far the reader came (CaptureStatus)
    std::wstring taken;
    std::wstring camera;
    std::wstring lens;
    std::wstring exposure;  // format_exposure's one-line summary
};

// Reads the capture facts of an opened file. An empty source or an unreadable structure gives
// empty texts; the status keeps whatever value the reader reached.
CaptureSummary read_capture_summary(ByteSource& source);

}  // namespace lx::core
