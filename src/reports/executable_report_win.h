#pragma once

#include <string>

namespace lx::reports {

// The --deps report about the running executable's own file.
std::string own_executable_report();

}  // namespace lx::reports
