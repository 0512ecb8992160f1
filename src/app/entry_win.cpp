// The program's entry: one straight sequence from the command line to exactly one run mode.

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "lx/core/timing_probe.h"
#include "lx/core/utf8.h"
#include "src/app/key_help.h"
#include "src/app/options.h"
#include "src/app/report_title.h"
#include "src/app/run_mode.h"
#include "src/app/settings.h"
#include "src/app/settings_file_win.h"
#include "src/app/usage_text.h"
#include "src/reports/executable_report_win.h"
#include "src/win/dpi.h"
#include "src/win/report_output.h"
#include "src/win/start_clock.h"

namespace {

using lx::app::Options;
using lx::app::RunMode;

std::vector<std::wstring> command_line_arguments() {
    std::vector<std::wstring> args;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (argv == nullptr) return args;  // a failed split counts as no arguments
    for (int i = 1; i < count; ++i) args.emplace_back(argv[i]);
    LocalFree(argv);
    return args;
}

// The report of a report mode, or nothing for a mode that has no report builder in this build.
bool build_report(RunMode mode, std::string& report) {
    switch (mode) {
        case RunMode::usage:
            report = lx::core::to_utf8(lx::app::usage_text(L""));
            return true;
        case RunMode::controls:
            report = lx::core::to_utf8(lx::app::controls_text());
            return true;
        case RunMode::executable_inspection:
            report = lx::reports::own_executable_report();
            return true;
        default:
            return false;
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    lx::win::StartClock clock;
    lx::core::TimingProbe startup_probe;
    startup_probe.mark("loader", clock.now_ms());

    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    startup_probe.mark("com", clock.now_ms());

    const std::vector<std::wstring> args = command_line_arguments();
    // The first parse only decides whether the settings file may be read.
    const bool use_settings = lx::app::parse_options(args, lx::app::option_defaults()).use_settings;
    lx::app::Settings settings;
    if (use_settings) settings = lx::app::read_settings();
    const Options options = lx::app::parse_options(args, lx::app::defaults_from_settings(settings));

    lx::win::legacy_dpi = options.legacy_dpi;
    lx::win::set_dpi_awareness();

    if (options.has_error) {
        const std::wstring text = lx::app::usage_text(options.error_text);
        MessageBoxW(nullptr, text.c_str(), L"뵹 Vesk", MB_ICONWARNING);
    }

    const RunMode mode = lx::app::run_mode_of(options);
    if (mode != RunMode::viewer) {
        std::string report;
        if (build_report(mode, report)) lx::win::write_report(report, lx::app::report_title(lx::app::report_title_index(mode)));
        CoUninitialize();
        return 0;
    }

    // The viewer arrives with the window; until then a run without a report mode ends here.
    CoUninitialize();
    return 0;
}
