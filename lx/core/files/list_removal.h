#pragma once
// Taking one file out of the folder list when it left the folder (moved to the Recycle Bin by the
// viewer, or removed by another program): which entry is current afterwards. When the entry on
// screen leaves, the next one in the direction of travel takes its place, wrapping at the ends, as a
// flip would have gone; any other entry leaves the current one where it is.

#include <string_view>

#include "lx/core/files/file_list.h"

namespace lx::core {

struct ListRemoval {
    bool removed = false;          // the name was in the list
    bool current_removed = false;  // it was the current entry: another one (or none) is current now
};

// Removes the entry whose name is exactly `name`. `direction` is the direction of travel (negative:
// backwards). A pair's RAW named alone leaves its JPEG an entry alone; the pair's JPEG named leaves
// the RAW as an entry of its own, current in its place when the pair was current.
ListRemoval remove_listed_name(FileList& list, std::wstring_view name, int direction);

}  // namespace lx::core
