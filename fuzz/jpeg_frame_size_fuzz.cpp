// Arbitrary bytes as an embedded JPEG, whole and as a range inside a larger file: the frame-size
// reader stays inside both and reports only real sizes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lx/core/readers/jpeg_frame_size.h"

namespace {

// Reads outside [begin, end) of the file are faults of the reader, not refusals.
class RangeGuard final : public lx::core::ByteSource {
public:
    RangeGuard(lx::core::ByteSource& inner, std::uint64_t begin, std::uint64_t end)
        : inner_(inner), begin_(begin), end_(end) {}
    bool read_at(std::uint64_t offset, std::uint64_t count, std::uint8_t* destination) override {
        if (count != 0 && (offset < begin_ || offset > end_ || count > end_ - offset)) std::abort();
        return inner_.read_at(offset, count, destination);
    }
    std::uint64_t size() override { return inner_.size(); }

private:
    lx::core::ByteSource& inner_;
    std::uint64_t begin_, end_;
};

void check(lx::core::ByteSource& file, std::uint64_t offset, std::uint64_t length) {
    RangeGuard guard(file, offset, offset + length);
    lx::core::JpegSize size;
    if (lx::core::jpeg_frame_size(guard, offset, length, size) &&
        (size.width <= 0 || size.height <= 0 || size.width > 65535 || size.height > 65535)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lx::core::MemoryByteSource file(data, size);
    check(file, 0, size);
    if (size > 8) check(file, 3, size - 8);  // a candidate that starts and ends inside the file
    lx::core::JpegSize ignored;
    (void)lx::core::jpeg_frame_size(file, 1, size, ignored);  // one byte too long: refused
    return 0;
}
