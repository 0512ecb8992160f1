#include "lx/core/files/list_removal.h"

#include <algorithm>

namespace lx::core {

ListRemoval remove_listed_name(FileList& list, std::wstring_view name, int direction) {
    const auto& names = list.names();
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return {};
    const auto index = static_cast<std::int32_t>(it - names.begin());
    const bool was_current = index == list.current();
    list.remove_at(index);
    // After the removal the current index already names the entry that followed; going backwards,
    // the one before the removed entry is one further back.
    if (was_current && direction < 0) list.move(-1);
    return {true, was_current};
}

}  // namespace lx::core
