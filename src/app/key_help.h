#pragma once
// The table of keys and what they do: printed by the controls report, at the end of the usage
// text, and shown in the on-screen help panel.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lx::app {

struct KeyHelpRow {
    std::wstring_view key;
    std::wstring_view action;
};

// The 25 rows, in the order they are shown.
std::span<const KeyHelpRow> key_help_rows();

// The controls report: a heading, one aligned row per key and a note on the arrow keys.
std::wstring controls_text();

// The on-screen help panel: a heading, one "keys<TAB>action" line per row (the tab lines up the
// actions), the note on the arrow keys and the version line.
std::vector<std::wstring> build_help_lines();

}  // namespace lx::app
