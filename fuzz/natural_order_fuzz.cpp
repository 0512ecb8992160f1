// Arbitrary names: the fast key sort gives exactly the order of the comparison, and the comparison
// is antisymmetric and says 0 only for identical names. Input: 16-bit code units, names separated
// by a zero unit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "lx/core/files/natural_order.h"
#include "lx/core/files/natural_sort.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::wstring> names(1);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0) {
            names.emplace_back();
        } else {
            names.back().push_back(unit);
        }
    }
    for (const auto& a : names) {
        for (const auto& b : names) {
            const int ab = lx::core::natural_compare(a, b);
            if (ab != -lx::core::natural_compare(b, a)) std::abort();
            if ((ab == 0) != (a == b)) std::abort();
        }
    }
    std::vector<std::wstring> by_keys = names;
    lx::core::natural_sort(by_keys);
    std::sort(names.begin(), names.end(), lx::core::NaturalLess{});
    if (by_keys != names) std::abort();
    return 0;
}
