#pragma once
// Random-access reading for the program's own parsers: "give me exactly these bytes at this offset,
// or say that you cannot". Parsers issue many tiny reads at scattered offsets; the buffered source
// turns runs of them into one read of the wrapped source.

#include <cstddef>
#include <cstdint>

namespace lx::core {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies exactly `count` bytes at absolute `offset` into `destination`. False when `destination`
    // is null, the range is not wholly inside the source, or the underlying read fails; a count of 0
    // (with a non-null destination) is true. Never reports a short read as success.
    virtual bool read_at(std::uint64_t offset, std::uint64_t count, std::uint8_t* destination) = 0;
    // Total size in bytes; constant for the object's life.
    virtual std::uint64_t size() = 0;
};

// A source over bytes already in memory (tests, fuzzers, embedded blocks). Does not own the bytes.
class MemoryByteSource final : public ByteSource {
public:
    MemoryByteSource(const std::uint8_t* data, std::size_t length) : data_(data), length_(length) {}
    bool read_at(std::uint64_t offset, std::uint64_t count, std::uint8_t* destination) override;
    std::uint64_t size() override { return length_; }

private:
    const std::uint8_t* data_;
    std::size_t length_;
};

// Serves small reads from a window of at most `chunk` bytes; a refill always starts at the requested
// offset. Larger reads pass straight through. The buffer is inline so that parsing allocates nothing,
// which makes the object large: keep it in the frame of the call that parses.
class BufferedByteSource final : public ByteSource {
public:
    static constexpr std::uint64_t capacity = 65536;

    BufferedByteSource(ByteSource& inner, std::uint64_t chunk);
    BufferedByteSource(const BufferedByteSource&) = delete;
    BufferedByteSource& operator=(const BufferedByteSource&) = delete;

    bool read_at(std::uint64_t offset, std::uint64_t count, std::uint8_t* destination) override;
    std::uint64_t size() override { return inner_.size(); }

private:
    ByteSource& inner_;
    std::uint64_t chunk_;
    std::uint64_t window_offset_ = 0;
    std::uint64_t window_length_ = 0;  // 0: no window
    std::uint8_t buffer_[capacity] = {};
};

// True when [offset, offset + count) lies inside a source of `total` bytes (no overflow possible).
constexpr bool range_inside(std::uint64_t offset, std::uint64_t count, std::uint64_t total) {
    return offset < total && total - offset >= count;
}

}  // namespace lx::core
