#include "lx/core/files/list_removal.h"

namespace lx::core {

ListRemoval remove_listed_name(FileList& list, std::wstring_view name, int direction) {
    const std::int32_t index = list.index_of(name);
    if (index < 0 || list.name_at(index) != name) return {};
    const bool was_current = index == list.current();
    list.remove_at(index);
    // After the removal the current index already names the entry that followed; going backwards,
    // the one before the removed entry is one further back.
    if (was_current && direction < 0) list.move(-1);
    return {true, was_current};
}

}  // namespace lx::core
