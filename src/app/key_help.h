#pragma once
// The controls report: the key table of the help panel, printed as aligned text (also at the end
// of the usage text).

#include <string>

namespace lx::app {

// A heading, one aligned row per key and a note on the arrow keys.
std::wstring controls_text();

}  // namespace lx::app
