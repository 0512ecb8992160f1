#pragma once
// The --summarize report over a measurement CSV file on disk.

#include <cstdint>
#include <string>

namespace lx::reports {

// The whole file read and summarised; `timing_mode` 1 is cold, anything else warm.
std::string summarize_csv(const std::wstring& csv_path, std::int32_t timing_mode);

}  // namespace lx::reports
