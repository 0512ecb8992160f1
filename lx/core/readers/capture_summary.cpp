/*
 * Turns the capture facts read from a source into one summary of wide display texts, folding the
 * exposure values into a single line.
 */
#include "lx/core/readers/capture_summary.h"

#include "lx/core/readers/capture_info.h"
#include "lx/core/text/capture_text.h"
#include "lx/core/text/utf8.h"

namespace lx::core {

CaptureSummary read_capture_summary(ByteSource& source) {
    CaptureSummary summary;
    if (source.size() == 0) return summary;
    CaptureInfo info;
    // Written directly into the summary, the status survives the early return below.
    const bool ok = read_capture_info(source, info, summary.status);
    if (!ok) return summary;
    summary.valid = info.valid;
    summary.taken = from_utf8(info.taken);
    summary.camera = from_utf8(info.camera);
    summary.lens = from_utf8(info.lens);
    summary.exposure = from_utf8(format_exposure(info));
    return summary;
}

}  // namespace lx::core
