#pragma once
// The table of keys and what they do, and the on-screen help panel's lines built from it. The
// controls report and the usage text print the same table.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lx::core {

// What an empty window says: how to open a picture.
inline constexpr std::wstring_view empty_window_hint = L"사진을 이 창에 끌어 놓거나 Ctrl+O 로 여십시오.";

struct KeyHelpRow {
    std::wstring_view key;
    std::wstring_view action;
};

// The 32 rows, in the order they are shown.
std::span<const KeyHelpRow> key_help_rows();

// The on-screen help panel: a heading, one "keys<TAB>action" line per row (the panel lines the
// actions up in a column of their own), the note on the arrow keys and the version line.
std::vector<std::wstring> build_help_lines();

}  // namespace lx::core
