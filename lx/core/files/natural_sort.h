#pragma once
// Sorting many names into natural order quickly. The result is exactly the order of
// `natural_compare`; the speed comes from turning each name once into a byte key whose plain
// byte order is that order, then sorting fixed-size slices of the keys as integers.

#include <string>
#include <vector>

namespace lx::core {

void natural_sort(std::vector<std::wstring>& names);

}  // namespace lx::core
