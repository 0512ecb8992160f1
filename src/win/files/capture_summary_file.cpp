#include "src/win/files/capture_summary_file.h"

#include "src/win/decode/file_byte_source.h"

namespace lx::win {

lx::core::CaptureSummary read_capture_summary(const std::wstring& path) {
    FileByteSource file(path);
    if (!file.is_open() || file.size() == 0) return {};
    // The TIFF reader makes many small reads; the window turns each run of them into one file read.
    // A JPEG's facts come from its header record, whose reader buffers its own blocks.
    lx::core::BufferedByteSource buffered(file, 1024);
    return lx::core::read_capture_summary(buffered);
}

}  // namespace lx::win
