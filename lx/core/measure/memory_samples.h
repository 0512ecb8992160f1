#pragma once
// The memory samples of a --memory run: the change of picture whose peak rose most, sampled at four
// stages; the decode whose peak rose most; and the heaviest picture, the one shown while the
// working set was largest. The window feeds snapshots in; the report reads the records afterwards.

#include <cstdint>
#include <string>

#include "lx/core/decode/decode_memory.h"
#include "lx/core/measure/memory_snapshot.h"

namespace lx::core {

enum class ChangeStage : std::int32_t {
    release_previous = 0,  // the previous picture let go
    receive_new = 1,       // the new picture obtained, from the cache or decoded
    upload_bitmap = 2,     // a device bitmap made for it
    after_paint = 3,       // painted
};
inline constexpr int change_stage_count = 4;
const char* change_stage_name(std::int32_t stage);

struct ChangeMemory {
    bool valid = false;
    std::string file_name;    // UTF-8
    std::uint64_t bytes = 0;  // one decoded copy of the picture
    std::uint64_t start_working_set = 0;
    std::uint64_t start_peak_working_set = 0;
    bool stage_seen[change_stage_count] = {};
    std::uint64_t stage_working_set[change_stage_count] = {};
    std::uint64_t stage_peak_working_set[change_stage_count] = {};
};

struct HeaviestPicture {
    std::string file_name;  // UTF-8; empty while none was sampled
    std::uint64_t working_set = 0;
    std::uint64_t bytes = 0;
    std::int32_t bytes_per_pixel = 0;
};

// How far a record's peak rose above its start: the largest of the start peak and the seen
// stages' peaks, minus the start peak.
std::uint64_t peak_rise(const ChangeMemory& record);
std::uint64_t peak_rise(const DecodeMemory& record);

class MemorySamples {
public:
    // A new change begins; a pending one is finished first with `pending_bytes`, the one-set bytes
    // of the picture it showed.
    void start_change(std::string file_name, const MemorySnapshot& now, std::uint64_t pending_bytes);
    // Only while a change is pending; a repeated stage overwrites.
    void sample_stage(ChangeStage stage, const MemorySnapshot& now);
    // Only while pending: the change is complete and is kept when its peak rose more than the kept
    // one's (the earlier on a tie).
    void finish_change(std::uint64_t bytes);
    bool pending() const { return pending_; }

    // The picture shown now becomes the heaviest when the working set exceeds the heaviest's.
    void update_heaviest(std::string file_name, const MemorySnapshot& now, std::uint64_t bytes,
                         std::int32_t bytes_per_pixel);
    // A decode's record, kept when its peak rose more than the kept one's.
    void offer_decode(const DecodeMemory& record);

    const ChangeMemory& kept_change() const { return kept_change_; }
    const HeaviestPicture& heaviest() const { return heaviest_; }
    const DecodeMemory& kept_decode() const { return kept_decode_; }

private:
    ChangeMemory current_;
    ChangeMemory kept_change_;
    bool pending_ = false;
    HeaviestPicture heaviest_;
    DecodeMemory kept_decode_;
};

}  // namespace lx::core
