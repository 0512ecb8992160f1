#pragma once
// The order of file names everywhere names are sorted or looked up: runs of ASCII digits compare
// by value (img2 before img10), letters compare without regard to ASCII case. Leading zeros and
// letter case only break ties, so two names compare equal only when they are identical.

#include <string_view>
#include <type_traits>

namespace lx::core {

using NameUnit = std::make_unsigned_t<wchar_t>;

// The character rules shared by natural_compare and the natural sort's keys.
inline bool is_ascii_digit(wchar_t c) { return c >= L'0' && c <= L'9'; }
// Plain ASCII folding: only A to Z change, so the order never depends on the locale.
inline NameUnit fold_ascii_case(wchar_t c) {
    const auto u = static_cast<NameUnit>(c);
    return (u >= L'A' && u <= L'Z') ? static_cast<NameUnit>(u + (L'a' - L'A')) : u;
}

// −1 when a sorts before b, +1 when after, 0 only for identical strings.
int natural_compare(std::wstring_view a, std::wstring_view b);

// Strict weak ordering for sorting and searching containers of names.
struct NaturalLess {
    bool operator()(std::wstring_view a, std::wstring_view b) const { return natural_compare(a, b) < 0; }
};

}  // namespace lx::core
