#pragma once
// The capture facts of a picture file for the information panel.

#include <string>

#include "lx/core/readers/capture_summary.h"

namespace lx::win {

// Opens the file for this one read and closes it before returning. A file that cannot be opened
// or is empty gives an empty summary.
lx::core::CaptureSummary read_capture_summary(const std::wstring& path);

}  // namespace lx::win
