/*
 * Holds a folder's picture names in natural order together with the index of the current one.
 * Lookups are binary searches with NaturalLess, so code that adds names must sort them or insert
 * at the lower bound. Every change to the list also settles current_, which is −1 for an empty
 * list and a valid index otherwise. open_path fills the list from a folder scan through assign, or
 * from a single file through select_name; the insert, remove and follow methods then keep it in
 * step with the folder.
 */
#include "lx/core/file_list.h"

#include <algorithm>
#include <limits>

#include "lx/core/format_table.h"
#include "lx/core/natural_order.h"
#include "lx/core/natural_sort.h"
#include "lx/core/path_helpers.h"

namespace lx::core {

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
    const auto at = std::lower_bound(names_.begin(), names_.end(), name, NaturalLess{});
    // Taken as a number before the insertion, which can invalidate the iterator; a new name lands
    // at this same index.
    const auto index = at - names_.begin();
    if (at == names_.end() || *at != name) names_.insert(at, std::wstring(name));
    current_ = static_cast<std::int32_t>(index);
}

bool FileList::move(std::int64_t delta) {
    const auto n = static_cast<std::int64_t>(names_.size());
    // Also keeps the remainder below from dividing by zero.
    if (n == 0 || current_ < 0) return false;
    // delta % n keeps the sum far from the 64-bit limits whatever delta is.
    std::int64_t moved = (current_ + delta % n) % n;
    // The remainder keeps the sign of a negative sum. With 5 names, current 1 and delta -7, the
    // sum is 1 - 2 = -1, which becomes 4.
    if (moved < 0) moved += n;
    // A single entry or a whole number of laps ends where it began and counts as no move.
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
        // The entries after the erased one slid down by one, the current one among them.
        --current_;
    } else if (current_ >= size()) {
        // Reached when the current entry was the last and has gone: of 3 names with current 2, two
        // remain and index 2 is out of range.
        current_ = 0;
    }
    return true;
}

bool FileList::insert_name(std::wstring_view name) {
    if (name.empty()) return false;
    const auto at = std::lower_bound(names_.begin(), names_.end(), name, NaturalLess{});
    if (at != names_.end() && *at == name) return false;
    const auto index = static_cast<std::int32_t>(at - names_.begin());
    names_.insert(at, std::wstring(name));
    if (current_ < 0) {
        current_ = 0;
    } else if (index <= current_) {
        // Equality counts too: a name inserted at the current position pushes the current entry
        // one place right.
        ++current_;
    }
    return true;
}

// An absent name gives −1, which remove_at rejects.
bool FileList::remove_name(std::wstring_view name) { return remove_at(index_of(name)); }

bool FileList::follow_listing(std::vector<std::wstring> listed, std::wstring_view keep) {
    listed.erase(std::remove_if(listed.begin(), listed.end(),
                                [](const std::wstring& name) { return !is_listed_path(name); }),
                 listed.end());
    natural_sort(listed);
    // Put back only if it was in the list before, so an unknown `keep` adds nothing. This runs
    // after the format filter, so a file opened despite an unlisted extension also survives.
    if (!keep.empty() && std::binary_search(names_.begin(), names_.end(), keep, NaturalLess{}) &&
        !std::binary_search(listed.begin(), listed.end(), keep, NaturalLess{})) {
        listed.insert(std::lower_bound(listed.begin(), listed.end(), keep, NaturalLess{}), std::wstring(keep));
    }
    constexpr auto limit = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    if (listed.size() > limit) listed.resize(limit);
    // Both lists are in the same order, so plain equality shows that nothing came or went.
    if (listed == names_) return false;

    std::int32_t current = -1;
    if (!listed.empty()) {
        if (current_ < 0) {
            current = 0;
        } else {
            // The same name, or the one that followed it; past the last, the first.
            const std::wstring& was = names_[static_cast<std::size_t>(current_)];
            const auto at = std::lower_bound(listed.begin(), listed.end(), was, NaturalLess{});
            current = at == listed.end() ? 0 : static_cast<std::int32_t>(at - listed.begin());
        }
    }
    // Replaced only after the new index is worked out, because `was` refers into the old list.
    names_ = std::move(listed);
    current_ = current;
    return true;
}

bool FileList::skip_missing(int direction,
                            const std::function<bool(const std::wstring& name)>& exists) {
    bool removed = false;
    // Fixed at the starting size: a round either stops or removes an entry, so the loop ends even
    // if `exists` rejects everything.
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
    const auto at = std::lower_bound(names_.begin(), names_.end(), name, NaturalLess{});
    return at == names_.end() || *at != name ? -1 : static_cast<std::int32_t>(at - names_.begin());
}

std::wstring FileList::path_at(std::int32_t index) const {
    if (index < 0 || index >= size()) return {};
    const auto& name = names_[static_cast<std::size_t>(index)];
    // Without this an empty name would be joined to the folder.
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
    // Empties the list first. select_name then adds the file without the format filter, so any
    // file the user opens gets its entry.
    list.assign(parent_folder(path), {});
    list.select_name(file_name(path));
    return false;
}

}  // namespace lx::core
