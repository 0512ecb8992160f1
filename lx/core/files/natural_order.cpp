/*
 * Walks two names side by side and lets the first difference in a number's value or in a folded
 * character decide at once. Differences in leading zeros or letter case are only remembered, and
 * count when both names end together.
 */
#include "lx/core/files/natural_order.h"

#include <cstddef>
#include <type_traits>

namespace lx::core {
namespace {

using Unit = NameUnit;

int sign_of_less(bool less) { return less ? -1 : 1; }

}  // namespace

int natural_compare(std::wstring_view a, std::wstring_view b) {
    const std::size_t la = a.size();
    const std::size_t lb = b.size();
    std::size_t i = 0;
    std::size_t j = 0;
    int zero_tie = 0;
    int case_tie = 0;
    while (i < la) {
        if (j >= lb) return 1;
        if (is_ascii_digit(a[i]) && is_ascii_digit(b[j])) {
            std::size_t za = 0;
            while (i + za < la && a[i + za] == L'0') ++za;
            std::size_t zb = 0;
            while (j + zb < lb && b[j + zb] == L'0') ++zb;
            const std::size_t sa = i + za;
            const std::size_t sb = j + zb;
            std::size_t na = 0;
            while (sa + na < la && is_ascii_digit(a[sa + na])) ++na;
            std::size_t nb = 0;
            while (sb + nb < lb && is_ascii_digit(b[sb + nb])) ++nb;
            // With the zeros skipped, the longer run is the larger number, so no run is converted
            // to an integer and none can overflow: in img2 and img10 the lengths 1 and 2 decide.
            if (na != nb) return sign_of_less(na < nb);
            for (std::size_t k = 0; k < na; ++k) {
                if (a[sa + k] != b[sb + k]) return sign_of_less(a[sa + k] < b[sb + k]);
            }
            if (zero_tie == 0 && za != zb) zero_tie = sign_of_less(za < zb);
            i = sa + na;
            j = sb + nb;
            continue;
        }
        const Unit fa = fold_ascii_case(a[i]);
        const Unit fb = fold_ascii_case(b[j]);
        if (fa != fb) return sign_of_less(fa < fb);
        if (case_tie == 0 && a[i] != b[j]) {
            case_tie = sign_of_less(static_cast<Unit>(a[i]) < static_cast<Unit>(b[j]));
        }
        ++i;
        ++j;
    }
    if (j < lb) return -1;
    // Zeros outrank case: a1 sorts before A01, although its a has the higher code unit.
    return zero_tie != 0 ? zero_tie : case_tie;
}

}  // namespace lx::core
