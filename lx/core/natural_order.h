#pragma once
// The order of file names everywhere names are sorted or looked up: runs of ASCII digits compare
// by value (img2 before img10), letters compare without regard to ASCII case. Leading zeros and
// letter case only break ties, so two names compare equal only when they are identical.

#include <string_view>

namespace lx::core {

// −1 when a sorts before b, +1 when after, 0 only for identical strings.
int natural_compare(std::wstring_view a, std::wstring_view b);

// Strict weak ordering for sorting and searching containers of names.
struct NaturalLess {
    bool operator()(std::wstring_view a, std::wstring_view b) const { return natural_compare(a, b) < 0; }
};

}  // namespace lx::core
