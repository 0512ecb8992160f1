#pragma once
// What the post-run reports need from the window, copied out as plain values before the window
// object goes, so that no report touches it afterwards.

#include <cstdint>
#include <vector>

#include "lx/core/measure/frame_samples.h"
#include "lx/core/measure/memory_samples.h"
#include "lx/core/cache/prefetch_cache.h"
#include "lx/core/measure/timing_probe.h"
#include "lx/core/measure/transition_log.h"
#include "src/reports/early_decode_record.h"

namespace lx::win {

struct RunRecords {
    reports::EarlyDecodeRecord early;
    lx::core::TimingProbe chain_probe;
    reports::ClientSize display_area;
    std::vector<lx::core::TransitionRecord> transitions;
    lx::core::FrameSamples frames;
    lx::core::SampleSet folder_changes_ms;
    lx::core::SampleSet folder_listings_ms;
    std::uint64_t peak_cache_bytes = 0;
    lx::core::CacheCounters cache_counters;
    // One decoded copy of the picture on screen at the end, and its bytes per pixel.
    std::uint64_t current_bytes = 0;
    std::int32_t current_bytes_per_pixel = 0;
    lx::core::HeaviestPicture heaviest;
    lx::core::DecodeMemory decode_memory;
    lx::core::ChangeMemory change_memory;
};

}  // namespace lx::win
