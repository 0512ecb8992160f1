/*
 * Sorts the siblings, finds where the open folder stands or would stand among them, and walks from
 * there until the caller's test accepts a name.
 */
#include "lx/core/files/sibling_folders.h"

#include <algorithm>

#include "lx/core/files/file_list.h"
#include "lx/core/files/natural_order.h"

namespace lx::core {

std::optional<std::wstring> sibling_folder(std::vector<std::wstring> siblings, const std::wstring& current,
                                           int direction,
                                           const std::function<bool(const std::wstring& name)>& has_pictures) {
    if (direction == 0) return std::nullopt;
    std::sort(siblings.begin(), siblings.end(), NaturalLess{});
    // The first sibling after `current` in the order (the file system may spell it in other case).
    auto at = std::lower_bound(siblings.begin(), siblings.end(), current, NaturalLess{});
    bool listed = at != siblings.end() && same_file_name(*at, current);
    // A spelling in other case can sort just before the bound; without this step, going back would
    // offer the open folder itself.
    if (!listed && at != siblings.begin() && same_file_name(*std::prev(at), current)) {
        --at;
        listed = true;
    }
    if (direction > 0) {
        for (auto it = listed ? std::next(at) : at; it != siblings.end(); ++it) {
            if (has_pictures(*it)) return *it;
        }
    } else {
        // Stepping back before asking means `at` itself is never offered, be it the open folder or
        // the first name after a removed one.
        for (auto it = at; it != siblings.begin();) {
            --it;
            if (has_pictures(*it)) return *it;
        }
    }
    return std::nullopt;
}

}  // namespace lx::core
