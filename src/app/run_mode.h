#pragma once
// Which one run mode a command line selects: the first whose option is set, in a fixed order.

#include "src/app/options.h"

namespace lx::app {

enum class RunMode {
    usage,
    system_information,
    controls,
    measurement_summary,
    executable_inspection,
    self_check,
    uninstall,
    unregister,
    install,
    register_associations,
    codec_information,
    viewer,
};

RunMode run_mode_of(const Options& options);

// The report caption index of a report mode (see report_title); -1 for the viewer.
int report_title_index(RunMode mode);

// Modes that create the imaging factory before building their report.
bool run_mode_needs_imaging_factory(RunMode mode);

}  // namespace lx::app
