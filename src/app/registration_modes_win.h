#pragma once
// The four modes that register, undo, install and uninstall the program for the current user. Each
// runs once without a window, after COM was joined, and returns its report as UTF-8.

#include <string>

namespace lx::app {

std::string run_register();
std::string run_unregister();
std::string run_install();
std::string run_uninstall();

}  // namespace lx::app
