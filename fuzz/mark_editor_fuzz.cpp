// Arbitrary bytes as a JPEG, a TIFF and a sidecar to be marked: the editor either refuses and
// writes nothing, or writes a file that its own reader reads back with the new mark, whose coded
// JPEG picture (from the first frame header on) or TIFF bytes before the appended part are the
// input's, and which takes a second mark or refuses it. The first byte picks the mark.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "lx/core/metadata/mark_editor.h"

namespace {

using namespace lx::core;

void check(bool ok) {
    if (!ok) std::abort();
}

std::optional<PictureMark> jpeg_mark(const std::vector<std::uint8_t>& b) {
    MemoryByteSource s(b.data(), b.size());
    return read_jpeg_mark(s);
}
std::optional<PictureMark> tiff_mark(const std::vector<std::uint8_t>& b) {
    MemoryByteSource s(b.data(), b.size());
    return read_tiff_mark(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const PictureMark mark{static_cast<std::int32_t>(data[0] % 7) - 1};
    const std::span<const std::uint8_t> file(data + 1, size - 1);

    const MarkEdit jpeg = edit_jpeg_mark(file, mark);
    if (jpeg.status != MarkEditStatus::edited) {
        check(jpeg.bytes.empty());
    } else {
        check(jpeg_mark(jpeg.bytes) == mark);
        const auto before = jpeg_frame_offset(file), after = jpeg_frame_offset(jpeg.bytes);
        check(before && after && file.size() - *before == jpeg.bytes.size() - *after &&
              std::equal(file.begin() + *before, file.end(), jpeg.bytes.begin() + *after));
        // A second mark is taken the same way, or refused (a header walk the first edit brought to
        // its bound), never written broken.
        const MarkEdit again = edit_jpeg_mark(jpeg.bytes, PictureMark{5});
        if (again.status == MarkEditStatus::edited) {
            check(again.before == mark && jpeg_mark(again.bytes) == PictureMark{5});
        } else {
            check(again.bytes.empty());
        }
    }

    const MarkEdit tiff = edit_tiff_mark(file, mark);
    if (tiff.status != MarkEditStatus::edited) {
        check(tiff.bytes.empty());
    } else {
        check(tiff_mark(tiff.bytes) == mark);
        check(tiff.bytes.size() >= file.size() && std::equal(file.begin() + 8, file.end(), tiff.bytes.begin() + 8));
    }

    const MarkEdit sidecar = edit_sidecar_mark(file, mark);
    if (sidecar.status == MarkEditStatus::edited) check(read_sidecar_mark(sidecar.bytes) == mark);
    return 0;
}
