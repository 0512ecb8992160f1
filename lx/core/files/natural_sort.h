#pragma once
// Sorting many names into natural order quickly. The result is exactly the order of
// `natural_compare`; the speed comes from turning each name once into a byte key whose plain
// byte order is that order, then sorting fixed-size slices of the keys as integers.

#include <cstdint>
#include <string>
#include <vector>

namespace lx::core {

void natural_sort(std::vector<std::wstring>& names);

// The same order as positions into `names` (at most 2^32 − 1 of them), which stay as they are: the
// k-th name in natural order is names[result[k]]. For names that carry something beside them.
std::vector<std::uint32_t> natural_order_of(const std::vector<std::wstring>& names);

}  // namespace lx::core
