/*
 * Reduces the parsed options to a single mode by testing them from top to bottom and returning at
 * the first hit, with the viewer as the fallback. The other two functions answer questions about a
 * mode already chosen.
 */
#include "src/app/run_mode.h"

namespace lx::app {

RunMode run_mode_of(const Options& o) {
    // Earlier rows win: --help beats everything, --uninstall beats --install, --self-check beats --codec-info.
    if (o.help) return RunMode::usage;
    if (o.system_info) return RunMode::system_information;
    if (o.keys) return RunMode::controls;
    // This mode has no flag of its own; a non-empty path selects it.
    if (!o.summarize_path.empty()) return RunMode::measurement_summary;
    if (o.deps) return RunMode::executable_inspection;
    if (o.self_check) return RunMode::self_check;
    if (o.uninstall) return RunMode::uninstall;
    if (o.unregister) return RunMode::unregister;
    if (o.install) return RunMode::install;
    if (o.register_) return RunMode::register_associations;
    if (o.codec_info) return RunMode::codec_information;
    return RunMode::viewer;
}

// The numbers index the caption table behind report_title, so both must change together. Captions
// 8, 10, 11 and 12 are absent because print_post_run_reports passes them directly.
int report_title_index(RunMode mode) {
    switch (mode) {
        case RunMode::usage: return 0;
        case RunMode::system_information: return 1;
        case RunMode::controls: return 2;
        case RunMode::executable_inspection: return 3;
        case RunMode::self_check: return 4;
        case RunMode::codec_information: return 5;
        case RunMode::register_associations: return 6;
        case RunMode::unregister: return 7;
        case RunMode::measurement_summary: return 9;
        case RunMode::install: return 13;
        case RunMode::uninstall: return 14;
        case RunMode::viewer: return -1;
    }
    return -1;
}

bool run_mode_needs_imaging_factory(RunMode mode) {
    return mode == RunMode::self_check || mode == RunMode::codec_information;
}

}  // namespace lx::app
