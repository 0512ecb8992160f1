#include "lx/core/files/list_removal.h"

namespace lx::core {

ListRemoval remove_listed_name(FileList& list, std::wstring_view name, int direction) {
    const std::int32_t index = list.index_of(name);
    if (index < 0 || (list.name_at(index) != name && list.companion_at(index) != name)) return {};
    const RemovedFile removed = list.remove_file(name);
    // After the removal the current index already names the entry that followed; going backwards,
    // the one before the removed entry is one further back. A pair's RAW that stays is in the
    // removed JPEG's place.
    if (removed.was_current && direction < 0 && !removed.companion_stays) list.move(-1);
    return {removed.removed, removed.was_current};
}

}  // namespace lx::core
