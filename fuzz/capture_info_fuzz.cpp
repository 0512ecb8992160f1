// Arbitrary bytes as a JPEG or TIFF-based file: the capture reader never reads outside the file,
// keeps its status and fields in range, and its texts are bounded and convert to wide text; the
// date it reads makes a capture time of the date-taken order, or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lx/core/files/sort_order.h"
#include "lx/core/readers/capture_info.h"
#include "lx/core/readers/capture_summary.h"
#include "lx/core/text/capture_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lx::core;
    MemoryByteSource direct(data, size);
    BufferedByteSource buffered(direct, 1024);

    CaptureInfo info;
    std::int32_t status = -1;
    const bool ok = read_capture_info(buffered, info, status);
    if (status < 0 || status > 2 || (ok && status != 2) || (ok != (info.valid == 1))) std::abort();
    if (info.orientation < 1 || info.orientation > 8) std::abort();
    if (info.lens.size() > 128 || info.taken.size() > 128 || info.camera.size() > 257) std::abort();
    if (info.exposure_time < 0 || info.f_number < 0 || info.focal_length < 0) std::abort();
    if (format_exposure(info).size() > 400) std::abort();
    // The date-taken order's number: 0, or a date of 14 digits with a month and a day in range.
    if (const std::uint64_t taken = capture_time_value(info.taken);
        taken != 0 && (taken < 10101000000u || taken > 99991231999999u || taken / 100000000 % 100 == 0)) {
        std::abort();
    }

    const CaptureSummary summary = read_capture_summary(direct);
    if (summary.status != status || summary.valid != info.valid) std::abort();
    return 0;
}
