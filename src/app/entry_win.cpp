// The program's entry: one straight sequence from the command line to exactly one run mode.

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "lx/core/measure/timing_probe.h"
#include "lx/core/text/utf8.h"
#include "src/app/key_help.h"
#include "src/app/options.h"
#include "src/app/post_run_reports_win.h"
#include "src/app/registration_modes_win.h"
#include "src/app/report_title.h"
#include "src/app/run_mode.h"
#include "src/app/settings.h"
#include "src/app/settings_file_win.h"
#include "src/app/usage_text.h"
#include "src/app/window_options_win.h"
#include "src/reports/codec_info_win.h"
#include "src/reports/executable_report_win.h"
#include "src/reports/measurement_summary_win.h"
#include "src/reports/self_check_win.h"
#include "src/win/files/absolute_path.h"
#include "src/win/window/app_window.h"
#include "src/win/window/dpi.h"
#include "src/win/measure/idle_watch.h"
#include "src/win/decode/imaging_factory.h"
#include "src/win/measure/report_output.h"
#include "src/win/measure/start_clock.h"
#include "src/win/measure/system_facts.h"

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

// Every path of the command line, made whole against the folder the program was started in.
void make_paths_absolute(Options& options) {
    for (std::wstring* path : {&options.path, &options.timing_csv_path, &options.transition_csv_path,
                               &options.summarize_path}) {
        *path = lx::win::absolute_path(*path);
    }
}

// A current directory holds its folder open: on a removable drive that would keep the drive from
// being ejected while the viewer runs, and the picture's folder is the usual one to start in. The
// system folder is always there and never removed; nothing later names a file relative to it.
void leave_current_directory() {
    wchar_t system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    if (length > 0 && length < MAX_PATH) SetCurrentDirectoryW(system);
}

// The report of a report mode, or nothing for a mode that has no report builder in this build.
// `factory` is set (or empty when its creation failed) for the modes that need one; the uninstall
// prepares in `after_report` what is left to do once the report was shown. A report that found
// nothing to report on sets `exit_code`.
bool build_report(RunMode mode, const Options& options, IWICImagingFactory* factory, std::string& report,
                  int& exit_code, lx::win::DeferredDeletion& after_report) {
    switch (mode) {
        case RunMode::usage:
            report = lx::core::to_utf8(lx::app::usage_text(L""));
            return true;
        case RunMode::system_information:
            report = lx::win::system_info_report_text(lx::win::dpi_awareness_mode, options.render);
            return true;
        case RunMode::codec_information:
            report = lx::reports::codec_info_report(factory, options.path);
            return true;
        case RunMode::controls:
            report = lx::core::to_utf8(lx::app::controls_text());
            return true;
        case RunMode::measurement_summary:
            report = lx::reports::summarize_csv(options.summarize_path, options.timing_mode);
            return true;
        case RunMode::executable_inspection:
            report = lx::reports::own_executable_report();
            return true;
        case RunMode::register_associations:
            report = lx::app::run_register();
            return true;
        case RunMode::unregister:
            report = lx::app::run_unregister();
            return true;
        case RunMode::install:
            report = lx::app::run_install();
            return true;
        case RunMode::uninstall:
            report = lx::app::run_uninstall(after_report);
            return true;
        case RunMode::self_check: {
            lx::reports::SelfCheckRun run = lx::reports::self_check_report(
                factory, options.path,
                {options.downscale_quality, options.color, static_cast<std::uint32_t>(options.precision)});
            report = std::move(run.report);
            exit_code = run.exit_code;
            return true;
        }
        default:
            return false;
    }
}

// A measurement run never changes the remembered settings.
bool may_save_settings(const Options& o) {
    return o.use_settings && !o.timing && o.timing_csv_path.empty() && !o.exit_after_first_frame &&
           o.auto_advance == 0 && o.transition_csv_path.empty() && o.idle_cpu == 0 && !o.memory && !o.frame_stats;
}

// The viewer: the window is built, the first picture's decode starts before the window exists, the
// window opens the path and shows, and the message loop runs until the window is closed.
int run_viewer(HINSTANCE instance, int show_command, const Options& options, const lx::app::Settings& settings,
               const lx::win::StartClock& clock, lx::core::TimingProbe& startup_probe) {
    lx::win::RunRecords records;
    lx::win::IdleWatch idle;
    int exit_code = 0;
    // Left to the program, the presenter is GDI under Wine and Direct2D elsewhere.
    Options drawn = options;
    drawn.render = lx::core::resolve_render(options.render, lx::win::running_under_wine());
    const std::wstring& path = options.path;  // made whole at the start
    {
        lx::win::AppWindow app(lx::app::window_options(drawn, settings));
        app.set_start_probes(&clock, &startup_probe);

        if (!path.empty()) app.prepare_first_picture(path);
        if (!app.create_window(instance)) {
            exit_code = 1;
        } else {
            startup_probe.mark("window", clock.now_ms());
            // The window appears with the first picture, or earlier with the file's own preview, and
            // half a second after the start at the latest, saying what it opens.
            if (!path.empty()) app.open_path(path);
            app.show(show_command);
            if (options.idle_cpu > 0) {
                idle = lx::win::idle_cpu_watch(app, options.idle_cpu);
            } else {
                MSG msg;
                BOOL got;
                while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
                    TranslateMessage(&msg);
                    DispatchMessageW(&msg);
                }
                if (got == 0) exit_code = static_cast<int>(msg.wParam);
            }
            // The loop may end with the window still there (after the first frame, or after the idle
            // watch): its closing work runs now, before anything is saved or reported.
            app.destroy();
            if (may_save_settings(options)) {
                lx::app::write_settings(lx::app::settings_to_remember(app.placement_to_remember(), options));
            }
        }
        records = app.run_records();
        if (app.cache_decoding()) {
            // The window was closed while the worker is still inside a codec's call (a very large
            // picture may take seconds), which nothing can cut short. The settings are saved and
            // the reports written; the process then ends at once instead of joining the worker in
            // the window's destructor. TerminateProcess runs no code of the libraries loaded (the
            // codec's included, which the worker may hold locked), so it cannot hang where ExitProcess
            // could; what it leaves unreleased the system takes back with the process.
            lx::app::print_post_run_reports(drawn, records, startup_probe, options.idle_cpu > 0 ? &idle : nullptr);
            TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exit_code));
        }
    }
    lx::app::print_post_run_reports(drawn, records, startup_probe, options.idle_cpu > 0 ? &idle : nullptr);
    return exit_code;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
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
    Options options = lx::app::parse_options(args, lx::app::defaults_from_settings(settings));
    // Names relative to the console's folder are made whole now, and the process leaves that folder.
    make_paths_absolute(options);
    leave_current_directory();

    lx::win::legacy_dpi = options.legacy_dpi;
    lx::win::set_dpi_awareness();

    if (options.has_error) lx::win::write_warning(lx::core::to_utf8(lx::app::usage_text(options.error_text)), L"뵹 Vesk");

    const RunMode mode = lx::app::run_mode_of(options);
    if (mode != RunMode::viewer) {
        std::string report;
        int exit_code = 0;
        bool built = false;
        lx::win::DeferredDeletion after_report;
        {
            Microsoft::WRL::ComPtr<IWICImagingFactory> factory;
            if (lx::app::run_mode_needs_imaging_factory(mode)) lx::win::create_imaging_factory(factory);
            built = build_report(mode, options, factory.Get(), report, exit_code, after_report);
        }  // the factory is released before the report is shown
        if (built) lx::win::write_report(report, lx::app::report_title(lx::app::report_title_index(mode)));
        CoUninitialize();
        // Only now, with the report box closed, does the helper's wait for this process begin.
        after_report.start();
        return exit_code;
    }

    const int exit_code = run_viewer(instance, show_command, options, settings, clock, startup_probe);
    CoUninitialize();
    return exit_code;
}
