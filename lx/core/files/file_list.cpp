#include "lx/core/files/file_list.h"

#include <algorithm>
#include <limits>

#include "lx/core/files/format_table.h"
#include "lx/core/files/natural_order.h"
#include "lx/core/files/natural_sort.h"
#include "lx/core/files/path_helpers.h"

namespace lx::core {
namespace {

// Names the file system takes for one file: equal once the letters A to Z are folded, as its
// ordinal case-insensitive comparison does. Letters beyond ASCII are left as they are: É and é
// stay two entries, because the natural order does not fold them either, so a lookup of them
// could not stay a binary search.
bool same_file_name(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return fold_ascii_case(x) == fold_ascii_case(y);
           });
}

struct NamePlace {
    std::size_t index = 0;  // of the entry found, or where the name would be inserted
    bool found = false;
};

// Where `name` stands in `names` (sorted in natural order): the identical name when it is there
// (a folder that tells case apart may list both spellings), else one the file system takes for
// the same file, whose spelling is the listed one. Letter case breaks only the last tie of the
// natural order, so such names stand next to each other, just before or at the place the name
// would go.
NamePlace place_of(const std::vector<std::wstring>& names, std::wstring_view name) {
    const auto at = std::lower_bound(names.begin(), names.end(), name, NaturalLess{});
    const auto index = static_cast<std::size_t>(at - names.begin());
    if (at != names.end() && (*at == name || same_file_name(*at, name))) return {index, true};
    if (at != names.begin() && same_file_name(*std::prev(at), name)) return {index - 1, true};
    return {index, false};
}

}  // namespace

void FileList::assign(std::wstring folder, std::vector<std::wstring> names) {
    folder_ = std::move(folder);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::wstring& name) { return !is_listed_path(name); }),
                names.end());
    natural_sort(names);
    // The index is 32 bits wide; a folder beyond that is cut rather than wrapped.
    constexpr auto limit = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    if (names.size() > limit) names.resize(limit);
    names_ = std::move(names);
    current_ = names_.empty() ? -1 : 0;
}

void FileList::select_name(std::wstring_view name) {
    if (name.empty()) return;
    const NamePlace place = place_of(names_, name);
    if (!place.found) names_.insert(names_.begin() + static_cast<std::ptrdiff_t>(place.index), std::wstring(name));
    current_ = static_cast<std::int32_t>(place.index);
}

bool FileList::move(std::int64_t delta) {
    const auto n = static_cast<std::int64_t>(names_.size());
    if (n == 0 || current_ < 0) return false;
    // delta % n keeps the sum far from the 64-bit limits whatever delta is.
    std::int64_t moved = (current_ + delta % n) % n;
    if (moved < 0) moved += n;
    if (moved == current_) return false;
    current_ = static_cast<std::int32_t>(moved);
    return true;
}

bool FileList::remove_at(std::int32_t index) {
    if (index < 0 || index >= size()) return false;
    names_.erase(names_.begin() + index);
    if (names_.empty()) {
        current_ = -1;
    } else if (index < current_) {
        --current_;
    } else if (current_ >= size()) {
        current_ = 0;
    }
    return true;
}

bool FileList::insert_name(std::wstring_view name) {
    if (name.empty()) return false;
    const NamePlace place = place_of(names_, name);
    if (place.found) return false;
    const auto index = static_cast<std::int32_t>(place.index);
    names_.insert(names_.begin() + index, std::wstring(name));
    if (current_ < 0) {
        current_ = 0;
    } else if (index <= current_) {
        ++current_;
    }
    return true;
}

bool FileList::remove_name(std::wstring_view name) { return remove_at(index_of(name)); }

bool FileList::follow_listing(std::vector<std::wstring> listed, std::wstring_view keep) {
    listed.erase(std::remove_if(listed.begin(), listed.end(),
                                [](const std::wstring& name) { return !is_listed_path(name); }),
                 listed.end());
    natural_sort(listed);
    if (const NamePlace kept = keep.empty() ? NamePlace{} : place_of(names_, keep); kept.found) {
        // Kept in the list's own spelling, unless the folder still holds it in any spelling.
        const std::wstring& name = names_[kept.index];
        if (const NamePlace there = place_of(listed, name); !there.found) {
            listed.insert(listed.begin() + static_cast<std::ptrdiff_t>(there.index), name);
        }
    }
    constexpr auto limit = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    if (listed.size() > limit) listed.resize(limit);
    if (listed == names_) return false;

    std::int32_t current = -1;
    if (!listed.empty()) {
        if (current_ < 0) {
            current = 0;
        } else {
            // The same name, or the one that followed it; past the last, the first.
            const NamePlace place = place_of(listed, names_[static_cast<std::size_t>(current_)]);
            current = place.index == listed.size() ? 0 : static_cast<std::int32_t>(place.index);
        }
    }
    names_ = std::move(listed);
    current_ = current;
    return true;
}

bool FileList::skip_missing(int direction,
                            const std::function<bool(const std::wstring& name)>& exists) {
    bool removed = false;
    const std::size_t rounds = names_.size();
    for (std::size_t round = 0; round < rounds && current_ >= 0; ++round) {
        if (exists(names_[static_cast<std::size_t>(current_)])) break;
        remove_at(current_);
        removed = true;
        if (names_.empty()) break;
        // After a removal the index already names the following entry; going backwards needs
        // one step more.
        if (direction < 0) move(-1);
    }
    return removed;
}

std::int32_t FileList::index_of(std::wstring_view name) const {
    const NamePlace place = place_of(names_, name);
    return place.found ? static_cast<std::int32_t>(place.index) : -1;
}

std::wstring FileList::path_at(std::int32_t index) const {
    if (index < 0 || index >= size()) return {};
    const auto& name = names_[static_cast<std::size_t>(index)];
    if (name.empty()) return {};
    return join_path(folder_, name);
}

bool open_path(FileList& list, std::wstring_view path, bool path_is_directory,
               const std::function<std::vector<std::wstring>(const std::wstring& folder)>& list_directory) {
    if (path_is_directory) {
        std::wstring folder(path);
        auto names = list_directory(folder);
        list.assign(std::move(folder), std::move(names));
        return true;
    }
    list.assign(parent_folder(path), {});
    list.select_name(file_name(path));
    return false;
}

}  // namespace lx::core
