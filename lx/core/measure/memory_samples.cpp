/*
 * Keeps, out of a whole run, the change and the decode whose peak working set rose most. A change
 * is built up in current_ from start_change through sample_stage to finish_change, which copies it
 * to kept_change_ only when its rise wins. Decode records arrive complete and meet the same
 * comparison, while the heaviest picture is judged by the plain working set.
 */
#include "lx/core/measure/memory_samples.h"

#include <algorithm>
#include <utility>

namespace lx::core {
namespace {

template <typename Record, int stages>
std::uint64_t rise_of(const Record& r) {
    // Starting from the start peak keeps the unsigned subtraction below from wrapping. With a
    // start of 100 and seen stages at 90 and 130 the rise is 30; with 90 alone it is 0.
    std::uint64_t top = r.start_peak_working_set;
    for (int i = 0; i < stages; ++i) {
        if (r.stage_seen[i]) top = std::max(top, r.stage_peak_working_set[i]);
    }
    return top - r.start_peak_working_set;
}

}  // namespace

const char* change_stage_name(std::int32_t stage) {
    static constexpr const char* names[change_stage_count] = {"앞 장 놓기", "새 장 받기", "비트맵 올리기", "그린 뒤"};
    return stage >= 0 && stage < change_stage_count ? names[stage] : "";
}

std::uint64_t peak_rise(const ChangeMemory& record) { return rise_of<ChangeMemory, change_stage_count>(record); }

std::uint64_t peak_rise(const DecodeMemory& record) { return rise_of<DecodeMemory, decode_stage_count>(record); }

void MemorySamples::start_change(std::string file_name, const MemorySnapshot& now, std::uint64_t pending_bytes) {
    if (pending_) finish_change(pending_bytes);
    current_ = ChangeMemory{};
    current_.valid = true;
    current_.file_name = std::move(file_name);
    current_.start_working_set = now.working_set;
    current_.start_peak_working_set = now.peak_working_set;
    pending_ = true;
}

void MemorySamples::sample_stage(ChangeStage stage, const MemorySnapshot& now) {
    const auto i = static_cast<std::int32_t>(stage);
    if (!pending_ || i < 0 || i >= change_stage_count) return;
    current_.stage_seen[i] = true;
    current_.stage_working_set[i] = now.working_set;
    current_.stage_peak_working_set[i] = now.peak_working_set;
}

void MemorySamples::finish_change(std::uint64_t bytes) {
    if (!pending_) return;
    pending_ = false;
    current_.bytes = bytes;
    // The valid test lets a first change with a rise of 0 be kept; without it, 0 >= 0 against the
    // empty record would discard it.
    if (kept_change_.valid && peak_rise(kept_change_) >= peak_rise(current_)) return;
    kept_change_ = current_;
}

void MemorySamples::update_heaviest(std::string file_name, const MemorySnapshot& now, std::uint64_t bytes,
                                    std::int32_t bytes_per_pixel) {
    if (now.working_set <= heaviest_.working_set) return;
    heaviest_ = {std::move(file_name), now.working_set, bytes, bytes_per_pixel};
}

void MemorySamples::offer_decode(const DecodeMemory& record) {
    if (!record.valid) return;
    if (kept_decode_.valid && peak_rise(kept_decode_) >= peak_rise(record)) return;
    kept_decode_ = record;
}

}  // namespace lx::core
