#pragma once
// Captions of the report windows and consoles, by report index.

#include <string>

namespace lx::app {

// "뵹 Vesk " followed by the report's name for indexes 0 to 14; "뵹 Vesk" for any other index.
// The captions are built once, on first use from any thread, and live for the process.
const std::wstring& report_title(int index);

}  // namespace lx::app
