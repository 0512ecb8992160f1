/*
 * Finds the running executable's path, reads its PE summary and passes both to executable_report.
 * If the file cannot be opened, the report is written from a default summary.
 */
#include "src/reports/executable_report_win.h"

#include <windows.h>

#include <vector>

#include "lx/core/measure/build_kind.h"
#include "lx/core/readers/pe_summary.h"
#include "src/reports/executable_report.h"
#include "src/win/decode/file_byte_source.h"

namespace lx::reports {

std::string own_executable_report() {
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // A path that does not fit is cut and the buffer's size, 32768, is returned, so a length above
    // 32767 means truncation.
    if (length == 0 || length > 32767) return "실행 파일 조사\n  자기 경로를 얻지 못했다.\n";
    const std::wstring path(buffer.data(), length);

    lx::core::PeSummary summary;
    lx::win::FileByteSource file(path);
    if (file.is_open()) summary = lx::core::read_pe_summary(file);
    return executable_report(path, summary, lx::core::debug_build);
}

}  // namespace lx::reports
