#pragma once
// The next and the previous folder: the sibling folders of the open one (the folders beside it in
// its parent), in the natural order of their names, so that a shoot stored in date folders can be
// gone through without the open dialog. A folder without pictures, or one that cannot be read, is
// passed over; there is no wrapping at the ends.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lx::core {

// The sibling `direction` (+1 next, −1 previous) steps away from `current` among `siblings` (the
// parent's folder names, in any order; `current` need not be among them, as when it was removed)
// that `has_pictures` accepts; none at the end. `has_pictures` is asked only of the folders passed
// on the way, nearest first.
std::optional<std::wstring> sibling_folder(std::vector<std::wstring> siblings, const std::wstring& current,
                                           int direction,
                                           const std::function<bool(const std::wstring& name)>& has_pictures);

}  // namespace lx::core
