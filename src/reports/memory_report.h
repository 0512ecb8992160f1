#pragma once
// The memory report: the peak working set against the 250 MB target, set against one decoded
// picture and the cache's own count, with the sampled stages of one decode and one change of
// picture as tables.

#include <cstdint>
#include <string>
#include <string_view>

#include "lx/core/decode/decode_memory.h"
#include "lx/core/measure/memory_samples.h"
#include "lx/core/measure/memory_snapshot.h"
#include "lx/core/cache/prefetch_cache.h"

namespace lx::reports {

inline constexpr std::uint64_t memory_target_bytes = 250ull * 1048576ull;

// Bytes as mebibytes with one decimal and " MB".
std::string format_mb(std::uint64_t bytes);

// `text` padded with spaces to `width` display columns, counting each non-ASCII character as two;
// `right` puts the spaces in front. Text already that wide is left alone.
std::string pad_columns(std::string_view text, int width, bool right);

struct MemoryReportInputs {
    lx::core::MemorySnapshot end;
    std::uint64_t cache_peak_bytes = 0;
    lx::core::CacheCounters cache_counters;
    std::uint64_t current_bytes = 0;  // one decoded copy of the picture on screen at the end
    std::int32_t current_bytes_per_pixel = 0;
    lx::core::HeaviestPicture heaviest;
    lx::core::DecodeMemory decode;
    lx::core::ChangeMemory change;
};

std::string memory_report(const std::string& heading, const MemoryReportInputs& in);

}  // namespace lx::reports
