/*
 * Serves exact byte ranges from memory, or through a window kept over another source. A small read
 * is copied from the window, which is refilled first if it does not hold the whole range.
 */
#include "lx/core/readers/byte_source.h"

#include <algorithm>
#include <cstring>

namespace lx::core {

bool MemoryByteSource::read_at(std::uint64_t offset, std::uint64_t count, std::uint8_t* destination) {
    if (destination == nullptr) return false;
    if (count == 0) return true;
    if (!range_inside(offset, count, length_)) return false;
    std::memcpy(destination, data_ + offset, static_cast<std::size_t>(count));
    return true;
}

BufferedByteSource::BufferedByteSource(ByteSource& inner, std::uint64_t chunk)
    : inner_(inner), chunk_(std::min(chunk, capacity)) {}

bool BufferedByteSource::read_at(std::uint64_t offset, std::uint64_t count, std::uint8_t* destination) {
    if (destination == nullptr) return false;
    if (count == 0) return true;
    if (count > chunk_) return inner_.read_at(offset, count, destination);

    const std::uint64_t total = inner_.size();
    if (!range_inside(offset, count, total)) return false;

    // Compares by subtraction, so large offsets cannot overflow.
    const bool hit = window_length_ != 0 && offset >= window_offset_ &&
                     offset - window_offset_ <= window_length_ &&
                     window_length_ - (offset - window_offset_) >= count;
    if (!hit) {
        // Near the end the window is shorter: with 100 bytes, a chunk of 64 and offset 80 it holds
        // 20. It still covers `count`, which was checked against both limits.
        const std::uint64_t n = std::min(total - offset, chunk_);
        if (!inner_.read_at(offset, n, buffer_)) {
            // A failed read may have overwritten part of the buffer, so the old window is dropped.
            window_length_ = 0;
            return false;
        }
        window_offset_ = offset;
        window_length_ = n;
    }
    std::memcpy(destination, buffer_ + (offset - window_offset_), static_cast<std::size_t>(count));
    return true;
}

}  // namespace lx::core
