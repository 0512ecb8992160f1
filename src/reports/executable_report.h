#pragma once
// The inspection of the program's own executable: its size against the 20 MB goal and the DLLs it
// needs, with every DLL that is not part of Windows marked.

#include <string>
#include <string_view>

#include "lx/core/readers/pe_summary.h"

namespace lx::reports {

// UTF-8 report text; `debug` tells that this is a debug build, whose figures are not the shipped ones.
std::string executable_report(std::wstring_view path, const lx::core::PeSummary& summary, bool debug);

}  // namespace lx::reports
