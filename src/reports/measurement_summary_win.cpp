/*
 * Reads the CSV file from disk and hands its text to the portable summary; a failed read returns
 * the could-not-open text instead.
 */
#include "src/reports/measurement_summary_win.h"

#include "lx/core/text/utf8.h"
#include "src/reports/measurement_summary.h"
#include "src/win/measure/csv_file.h"

namespace lx::reports {

std::string summarize_csv(const std::wstring& csv_path, std::int32_t timing_mode) {
    std::string text;
    if (!lx::win::read_file_text(csv_path, text)) return csv_open_failed_text(lx::core::to_utf8(csv_path));
    return summarize_csv_text(text, timing_mode);
}

}  // namespace lx::reports
