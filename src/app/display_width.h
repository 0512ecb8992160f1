#pragma once
// Console column width of program text, so that tables of Korean and Latin text line up.

#include <cstddef>
#include <string_view>

namespace lx::app {

// Two columns for each UTF-16 unit of Hangul, CJK and full-width forms, one for any other unit.
// A character beyond the BMP counts as its two UTF-16 units where wchar_t is 32 bits too, so
// both builds measure alike.
std::size_t display_width(std::wstring_view text);

}  // namespace lx::app
