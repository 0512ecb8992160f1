#pragma once
// The window's options, taken once from the command line and the settings file.

#include "src/app/options.h"
#include "src/app/settings.h"
#include "src/win/window/window_options.h"

namespace lx::app {

lx::win::WindowOptions window_options(const Options& options, const Settings& settings);

}  // namespace lx::app
