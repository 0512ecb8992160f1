/*
 * Prints what a finished viewer run measured, each part only when its option, or for the idle
 * report a watch result, calls for it. Reports go out through write_report under a caption, while
 * CSV rows go through append_or_complain, which turns a refusal or failure into a message. No part
 * depends on how an earlier one went, so a failed append does not hold back the reports after it.
 */
#include "src/app/post_run_reports_win.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "lx/core/measure/measurement_csv.h"
#include "lx/core/files/path_helpers.h"
#include "lx/core/text/utf8.h"
#include "src/app/report_title.h"
#include "src/reports/frame_report.h"
#include "src/reports/idle_report.h"
#include "src/reports/measurement_summary.h"
#include "src/reports/memory_report.h"
#include "src/reports/timing_report.h"
#include "src/win/measure/csv_file.h"
#include "src/win/measure/process_memory.h"
#include "src/win/measure/report_output.h"
#include "src/win/measure/system_facts.h"

namespace lx::app {
namespace {

// A problem of the run that is no report: to the error output when there is one, else to the
// parent's console; dropped when neither exists.
void error_write(std::string_view text) {
    // GetStdHandle gives null when the process has no such handle and INVALID_HANDLE_VALUE when
    // the call fails, so both are tested.
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (err != nullptr && err != INVALID_HANDLE_VALUE) {
        const DWORD type = GetFileType(err);
        // A handle of unknown type is passed over, and a failed write does not return either; both
        // fall through to the console.
        if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR) {
            if (lx::win::write_all(err, text)) return;
        }
    }
    lx::win::console_write(text);
}

// The outcome ends here as a message and is not returned, so the caller goes on with the next
// report either way.
void append_or_complain(const std::wstring& path, std::string_view header, std::string_view rows) {
    switch (lx::win::append_csv(path, header, rows)) {
        case lx::win::CsvWrite::refused:
            error_write(lx::reports::csv_refused_text(lx::core::to_utf8(path), header));
            break;
        case lx::win::CsvWrite::failed:
            error_write(lx::reports::csv_append_failed_text(lx::core::to_utf8(path)));
            break;
        case lx::win::CsvWrite::written:
            break;
    }
}

}  // namespace

void print_post_run_reports(const Options& options, const lx::win::RunRecords& records,
                            const lx::core::TimingProbe& startup_probe, const lx::win::IdleWatch* idle) {
    // Placed in front of the idle and memory reports only; the timing and frame reports are given
    // the options and display area themselves.
    const std::string conditions = lx::reports::conditions_line(options, records.display_area);
    if (options.timing) {
        lx::win::write_report(lx::reports::timing_report(options, records.display_area, records.early, startup_probe,
                                                         records.chain_probe),
                              report_title(8));
    }
    if (!options.timing_csv_path.empty()) {
        // The line break is added here, whereas the transition rows further down are passed on as
        // they come.
        const std::string row =
            lx::core::timing_csv_row(lx::core::to_utf8(lx::core::file_name(options.path)), startup_probe) + "\r\n";
        append_or_complain(options.timing_csv_path, lx::core::timing_csv_header(), row);
    }
    // The pointer decides, not options.idle_cpu, so asking for the watch prints nothing unless its
    // result was handed in.
    if (idle != nullptr) {
        const std::string heading = lx::reports::report_heading("유휴 CPU", options.path);
        lx::win::write_report(conditions + lx::reports::idle_report(heading, idle->before, idle->after, idle->record),
                              report_title(10));
    }
    if (options.memory) {
        lx::reports::MemoryReportInputs in;
        // Measured at this point, after the run; the other inputs are copied from what the run
        // recorded.
        in.end = lx::win::memory_snapshot();
        in.cache_peak_bytes = records.peak_cache_bytes;
        in.cache_counters = records.cache_counters;
        in.current_bytes = records.current_bytes;
        in.current_bytes_per_pixel = records.current_bytes_per_pixel;
        in.heaviest = records.heaviest;
        in.decode = records.decode_memory;
        in.change = records.change_memory;
        const std::string heading = lx::reports::report_heading("메모리", options.path);
        lx::win::write_report(conditions + lx::reports::memory_report(heading, in), report_title(11));
    }
    if (options.frame_stats) {
        // The folder report is joined to the frame report before the write, so both appear under
        // one caption.
        lx::win::write_report(lx::reports::frame_stats_report(options, records.display_area, records.transitions,
                                                              records.frames.draw, records.frames.interval,
                                                              records.peak_cache_bytes, lx::win::primary_refresh_hz()) +
                                  lx::reports::folder_news_report(records.folder_changes_ms, records.folder_listings_ms),
                              report_title(12));
    }
    // With no transitions recorded append_csv is not called at all, so this step leaves the file
    // untouched.
    if (!options.transition_csv_path.empty() && !records.transitions.empty()) {
        append_or_complain(options.transition_csv_path, lx::core::transition_csv_header,
                           lx::core::transition_csv_rows(records.transitions));
    }
}

}  // namespace lx::app
