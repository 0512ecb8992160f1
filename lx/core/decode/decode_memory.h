#pragma once
// The seven stages of the decode chain, by the names the timing and memory reports print, and the
// memory record one decode fills when asked.

#include "lx/core/measure/memory_snapshot.h"

#include <cstdint>
#include <string>

namespace lx::core {

enum class DecodeStage : std::int32_t {
    open_decoder = 0,     // decoder, frame and frame size obtained
    reduced_decode = 1,   // the codec delivered a reduced decode
    chain_format = 2,     // the picture is in the chain's pixel format
    quality_scale = 3,    // the high-quality scaler was set up
    color_transform = 4,  // the colour transform was set up
    tone_reduction = 5,   // the 16-bit chain was brought down to 8 bits
    materialize = 6,      // the chain was turned into an in-memory bitmap
};

inline constexpr int decode_stage_count = 7;

// Static UTF-8 names, usable as timing point names; "" outside 0 .. 6.
const char* decode_stage_name(DecodeStage stage);

struct DecodeMemory {
    bool valid = false;
    std::string file_name;   // UTF-8, the last part of the path
    std::uint64_t bytes = 0;  // decoded width x height x (8 for the 16-bit chain, else 4)
    std::uint64_t start_working_set = 0;
    std::uint64_t start_peak_working_set = 0;
    bool stage_seen[decode_stage_count] = {};
    std::uint64_t stage_working_set[decode_stage_count] = {};
    std::uint64_t stage_peak_working_set[decode_stage_count] = {};

    void record_start(std::string name, const MemorySnapshot& now);
    void record_stage(DecodeStage stage, const MemorySnapshot& now);
};

// Bytes of a decoded picture, in 64 bits so that no product wraps; 0 for a side that is not positive.
std::uint64_t decoded_bytes(std::int32_t width, std::int32_t height, bool wide_pixels);

}  // namespace lx::core
