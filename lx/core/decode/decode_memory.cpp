#include "lx/core/decode/decode_memory.h"

#include <utility>

namespace lx::core {

const char* decode_stage_name(DecodeStage stage) {
    static constexpr const char* names[decode_stage_count] = {
        "디코더 열기", "줄여 풀기", "사슬 형식", "고품질 축소", "색 옮기기", "계조 줄이기", "픽셀 만들기",
    };
    const auto i = static_cast<std::int32_t>(stage);
    return i >= 0 && i < decode_stage_count ? names[i] : "";
}

void DecodeMemory::record_start(std::string name, const MemorySnapshot& now) {
    valid = true;
    file_name = std::move(name);
    start_working_set = now.working_set;
    start_peak_working_set = now.peak_working_set;
}

void DecodeMemory::record_stage(DecodeStage stage, const MemorySnapshot& now) {
    const auto i = static_cast<std::int32_t>(stage);
    if (i < 0 || i >= decode_stage_count) return;
    stage_seen[i] = true;
    stage_working_set[i] = now.working_set;
    stage_peak_working_set[i] = now.peak_working_set;
}

std::uint64_t decoded_bytes(std::int32_t width, std::int32_t height, bool wide_pixels) {
    if (width <= 0 || height <= 0) return 0;
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * (wide_pixels ? 8u : 4u);
}

}  // namespace lx::core
