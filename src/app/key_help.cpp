/*
 * Builds the controls text in two passes over the key rows: the first finds the widest key, the
 * second pads each key to it.
 */
#include "src/app/key_help.h"

#include <algorithm>

#include "lx/core/text/key_help.h"
#include "src/app/display_width.h"

namespace lx::app {

using lx::core::KeyHelpRow;

std::wstring controls_text() {
    const auto rows = lx::core::key_help_rows();
    std::size_t key_width = 0;
    for (const KeyHelpRow& row : rows) key_width = std::max(key_width, display_width(row.key));

    std::wstring text = L"=== 조작 방법 ===\n";
    for (const KeyHelpRow& row : rows) {
        text += L"  ";
        text += row.key;
        // If the widest key takes 8 columns, a 5-column key gets 6 spaces and the widest gets 3.
        text.append(key_width - display_width(row.key) + 3, L' ');
        text += row.action;
        text += L"\n";
    }
    text += L"\n방향키는 상태에 따라 하는 일이 다르다. 화면에 다 들어와 있으면 넘기고,\n"
            L"확대해서 화면 밖으로 넘치면 이동한다. 그때도 넘기려면 PageUp·PageDown 이나\n"
            L"휠을 쓴다.\n";
    return text;
}

}  // namespace lx::app
