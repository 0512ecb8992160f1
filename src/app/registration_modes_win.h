#pragma once
// The four modes that register, undo, install and uninstall the program for the current user. Each
// runs once without a window, after COM was joined, and returns its report as UTF-8.

#include <string>

#include "src/win/install/install_files.h"

namespace lx::app {

std::string run_register();
std::string run_unregister();
std::string run_install();
// A helper that deletes the running installed copy is prepared in `after_report`; the caller lets it
// run once the report has been shown, right before the process ends.
std::string run_uninstall(lx::win::DeferredDeletion& after_report);

}  // namespace lx::app
