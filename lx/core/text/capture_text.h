#pragma once
// The texts made from capture facts: dates, camera names and the one-line exposure summary.

#include "lx/core/readers/capture_info.h"

#include <string>
#include <string_view>

namespace lx::core {

// "2024:05:01 12:34:56" becomes "2024-05-01 12:34:56"; an unset clock ("0000:00:00 ...") becomes
// empty; any other text is returned unchanged.
std::string format_exif_date(std::string_view text);

// Maker and model, without the maker twice when the model already starts with it.
std::string camera_name(std::string_view make, std::string_view model);

// One decimal place, with a trailing ".0" removed: 2.8 -> "2.8", 35.0 -> "35".
std::string format_decimal(double x);

// "1/125 s · f/2.8 · ISO 200 · 35 mm", leaving out the facts that are absent.
std::string format_exposure(const CaptureInfo& info);

}  // namespace lx::core
