// Arbitrary bytes as a camera JPEG: the header reader never reads outside the file, answers the
// same through a buffered source as directly, and keeps every field of its record in range: each
// preview lies inside the file, has a real size and is smaller than the picture; the orientation is
// 1..8 and the capture facts' agrees with it; the profile is present only when found. The frame-size
// reader the previews are measured with is also run over a range inside a larger file, which it
// must not read outside of.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lx/core/readers/jpeg_header.h"

namespace {

using namespace lx::core;

// Reads outside [begin, end) of the file are faults of the reader, not refusals.
class RangeGuard final : public ByteSource {
public:
    RangeGuard(ByteSource& inner, std::uint64_t begin, std::uint64_t end) : inner_(inner), begin_(begin), end_(end) {}
    bool read_at(std::uint64_t offset, std::uint64_t count, std::uint8_t* destination) override {
        if (count != 0 && (offset < begin_ || offset > end_ || count > end_ - offset)) std::abort();
        return inner_.read_at(offset, count, destination);
    }
    std::uint64_t size() override { return inner_.size(); }

private:
    ByteSource& inner_;
    std::uint64_t begin_, end_;
};

void check_frame_size(ByteSource& file, std::uint64_t offset, std::uint64_t length) {
    RangeGuard guard(file, offset, offset + length);
    JpegSize size;
    if (jpeg_frame_size(guard, offset, length, size) &&
        (size.width <= 0 || size.height <= 0 || size.width > 65535 || size.height > 65535)) {
        std::abort();
    }
}

bool same(const JpegHeader& a, const JpegHeader& b) {
    if (a.jpeg != b.jpeg || a.width != b.width || a.height != b.height || a.components != b.components ||
        a.orientation != b.orientation ||
        a.capture_status != b.capture_status || a.capture.taken != b.capture.taken || a.icc != b.icc ||
        a.icc_profile != b.icc_profile || a.preview_count != b.preview_count)
        return false;
    for (int i = 0; i < a.preview_count; ++i) {
        const JpegPreview& p = a.previews[static_cast<std::size_t>(i)];
        const JpegPreview& q = b.previews[static_cast<std::size_t>(i)];
        if (p.kind != q.kind || p.offset != q.offset || p.length != q.length || p.width != q.width || p.height != q.height)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryByteSource direct(data, size);
    BufferedByteSource buffered(direct, 1024);

    const JpegHeader a = read_jpeg_header(buffered);
    const JpegHeader b = read_jpeg_header(direct);
    if (!same(a, b)) std::abort();
    if (a.orientation < 1 || a.orientation > 8) std::abort();
    if (a.capture_status == capture_tiff_read ? a.capture.orientation != a.orientation || a.capture.valid != 1
                                              : a.orientation != 1 || a.capture.valid != 0)
        std::abort();
    if ((a.icc == JpegIccScan::found) != !a.icc_profile.empty()) std::abort();
    if (!a.jpeg && (a.width != 0 || a.preview_count != 0 || a.capture_status != capture_no_exif)) std::abort();
    if (a.preview_count < 0 || a.preview_count > JpegHeader::max_previews || (a.width == 0 && a.preview_count != 0))
        std::abort();
    for (int i = 0; i < a.preview_count; ++i) {
        const JpegPreview& p = a.previews[static_cast<std::size_t>(i)];
        if (p.offset == 0 || p.length == 0 || p.offset >= size || p.length > size - p.offset) std::abort();
        if (p.width <= 0 || p.height <= 0 || std::int64_t{p.width} * p.height >= std::int64_t{a.width} * a.height)
            std::abort();
    }
    // The facts alone are the same facts.
    JpegHeader c = read_jpeg_header(direct, JpegHeaderRead::facts);
    if (c.icc != JpegIccScan::none || !c.icc_profile.empty() || c.preview_count != 0) std::abort();
    c.icc = a.icc;
    c.icc_profile = a.icc_profile;
    c.preview_count = a.preview_count;
    c.previews = a.previews;
    if (!same(a, c)) std::abort();

    check_frame_size(direct, 0, size);
    if (size > 8) check_frame_size(direct, 3, size - 8);  // a candidate that starts and ends inside the file
    JpegSize ignored;
    (void)jpeg_frame_size(direct, 1, size, ignored);  // one byte too long: refused
    return 0;
}
