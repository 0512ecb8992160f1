#include "src/app/display_width.h"

namespace lx::app {
namespace {

bool is_double_width(char32_t unit) {
    return (unit >= 0x1100 && unit <= 0x115F) || (unit >= 0x2E80 && unit <= 0x303E) ||
           (unit >= 0x3041 && unit <= 0x4DBF) || (unit >= 0x4E00 && unit <= 0xA4CF) ||
           (unit >= 0xAC00 && unit <= 0xD7A3) || (unit >= 0xF900 && unit <= 0xFAFF) ||
           (unit >= 0xFE30 && unit <= 0xFE6F) || (unit >= 0xFF00 && unit <= 0xFF60) ||
           (unit >= 0xFFE0 && unit <= 0xFFE6);
}

}  // namespace

std::size_t display_width(std::wstring_view text) {
    std::size_t width = 0;
    for (wchar_t c : text) {
        const auto unit = static_cast<char32_t>(c);
        // Only reachable with a 32-bit wchar_t: the surrogate pair it stands for is two
        // single-width units.
        if (unit > 0xFFFF) width += 2;
        else width += is_double_width(unit) ? 2 : 1;
    }
    return width;
}

}  // namespace lx::app
