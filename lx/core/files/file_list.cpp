#include "lx/core/files/file_list.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>

#include "lx/core/files/format_table.h"
#include "lx/core/files/listed_order.h"
#include "lx/core/files/natural_order.h"
#include "lx/core/files/path_helpers.h"

namespace lx::core {

// Letters beyond ASCII are left as they are: É and é stay two entries, because the natural order
// does not fold them either, so a lookup of them could not stay a binary search.
bool same_file_name(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return fold_ascii_case(x) == fold_ascii_case(y);
           });
}

namespace {

// The index is 32 bits wide; a folder beyond that is cut rather than wrapped.
constexpr auto index_limit = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

const std::wstring no_name;

}  // namespace

// Where `name` stands: the identical name when it is there (a folder that tells case apart may
// list both spellings), else one the file system takes for the same file, whose spelling is the
// listed one. In a name order letter case breaks only the last tie, so such names stand next to
// each other, just before or at the place the name would go.
FileList::NamePlace FileList::place_of(const std::vector<ListedFile>& files, std::wstring_view name) const {
    if (!by_name_only(order_)) {
        std::optional<std::size_t> folded;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (files[i].name == name) return {i, true};
            if (!folded && same_file_name(files[i].name, name)) folded = i;
        }
        return folded ? NamePlace{*folded, true} : NamePlace{files.size(), false};
    }
    const bool reversed = order_.reversed;
    const auto at = std::lower_bound(files.begin(), files.end(), name, [reversed](const ListedFile& f, std::wstring_view n) {
        const int c = natural_compare(f.name, n);
        return reversed ? c > 0 : c < 0;
    });
    const auto index = static_cast<std::size_t>(at - files.begin());
    if (at != files.end() && (at->name == name || same_file_name(at->name, name))) return {index, true};
    if (at != files.begin() && same_file_name(std::prev(at)->name, name)) return {index - 1, true};
    return {index, false};
}

std::size_t FileList::insert_place(const ListedFile& file) const {
    const SortOrder order = order_;
    const auto at = std::lower_bound(files_.begin(), files_.end(), file, [order](const ListedFile& a, const ListedFile& b) {
        return sorts_before(a, b, order);
    });
    return static_cast<std::size_t>(at - files_.begin());
}

void FileList::put_in_order(std::vector<ListedFile>& files) const {
    if (order_ == SortOrder{}) return;
    if (order_ == SortOrder{SortKey::name, true}) {
        std::reverse(files.begin(), files.end());
        return;
    }
    const SortOrder order = order_;
    std::sort(files.begin(), files.end(), [order](const ListedFile& a, const ListedFile& b) { return sorts_before(a, b, order); });
}

void FileList::resort() {
    const std::wstring keep = name_at(current_);
    const SortOrder order = order_;
    std::sort(files_.begin(), files_.end(), [order](const ListedFile& a, const ListedFile& b) { return sorts_before(a, b, order); });
    if (!keep.empty()) current_ = static_cast<std::int32_t>(place_of(files_, keep).index);
}

void FileList::reposition(std::size_t index) {
    const auto at = static_cast<std::int32_t>(index);
    const bool was_current = at == current_;
    ListedFile file = std::move(files_[index]);
    files_.erase(files_.begin() + at);
    if (at < current_) --current_;
    const std::size_t to = insert_place(file);
    files_.insert(files_.begin() + static_cast<std::ptrdiff_t>(to), std::move(file));
    const auto placed = static_cast<std::int32_t>(to);
    if (was_current) {
        current_ = placed;
    } else if (placed <= current_) {
        ++current_;
    }
}

bool FileList::set_order(SortOrder order) {
    if (order == order_) return false;
    order_ = order;
    resort();
    return true;
}

bool FileList::take_capture_times(const std::vector<ListedFile>& read) {
    if (read.empty() || files_.empty()) return false;
    std::unordered_map<std::wstring_view, const ListedFile*> by_name;
    by_name.reserve(read.size());
    for (const ListedFile& file : read) by_name[file.name] = &file;
    bool took = false;
    for (ListedFile& file : files_) {
        const auto found = by_name.find(file.name);
        // A time read under another stamp is of contents the file no longer holds.
        if (found == by_name.end() || found->second->stamp != file.stamp) continue;
        if (file.taken_read && file.taken == found->second->taken) continue;
        file.taken = found->second->taken;
        file.taken_read = true;
        took = true;
    }
    if (took && needs_capture_times(order_)) resort();
    return took;
}

std::vector<ListedFile> FileList::without_capture_time() const {
    std::vector<ListedFile> unread;
    for (const ListedFile& file : files_) {
        if (!file.taken_read) unread.push_back({file.name, file.stamp});
    }
    return unread;
}

void FileList::assign(std::wstring folder, std::vector<ListedFile> files) {
    folder_ = std::move(folder);
    files = pictures_in_order(std::move(files));
    if (files.size() > index_limit) files.resize(index_limit);
    put_in_order(files);
    files_ = std::move(files);
    current_ = files_.empty() ? -1 : 0;
}

bool FileList::take_listing(std::vector<ListedFile> files, std::wstring_view keep) {
    if (files.size() > index_limit) files.resize(index_limit);
    // The times read so far stay with the files whose contents they were read from.
    if (std::any_of(files_.begin(), files_.end(), [](const ListedFile& f) { return f.taken_read; })) {
        std::unordered_map<std::wstring_view, const ListedFile*> old;
        old.reserve(files_.size());
        for (const ListedFile& file : files_) old[file.name] = &file;
        for (ListedFile& file : files) {
            const auto found = old.find(file.name);
            if (found == old.end() || found->second->stamp != file.stamp) continue;
            file.taken = found->second->taken;
            file.taken_read = found->second->taken_read;
        }
    }
    put_in_order(files);
    // The entry `keep` names stands, when it left, for the place it had: the one after it follows.
    ListedFile kept_entry;
    if (!keep.empty() && !by_name_only(order_)) {
        if (const NamePlace old = place_of(files_, keep); old.found) kept_entry = files_[old.index];
    }
    files_ = std::move(files);
    NamePlace place;
    if (!keep.empty()) {
        place = place_of(files_, keep);
        if (!place.found && !by_name_only(order_)) {
            place.index = kept_entry.name.empty() ? files_.size() : insert_place(kept_entry);
        }
    }
    if (files_.empty()) {
        current_ = -1;
    } else {
        current_ = place.index >= files_.size() ? 0 : static_cast<std::int32_t>(place.index);
    }
    return place.found;
}

void FileList::insert_at(std::size_t index, ListedFile file) {
    if (files_.size() >= index_limit) return;
    files_.insert(files_.begin() + static_cast<std::ptrdiff_t>(index), std::move(file));
    const auto at = static_cast<std::int32_t>(index);
    if (current_ < 0) {
        current_ = 0;
    } else if (at <= current_) {
        ++current_;
    }
}

void FileList::put(const std::wstring& name, FileStamp stamp) {
    if (name.empty()) return;
    const NamePlace place = place_of(files_, name);
    if (place.found) {
        ListedFile& file = files_[place.index];
        if (file.stamp == stamp) return;
        // New contents: the capture time is read again, and the file moves in the orders that
        // its stamp or its time decides.
        file.stamp = stamp;
        file.taken = 0;
        file.taken_read = false;
        if (!by_name_only(order_)) reposition(place.index);
    } else if (is_listed_path(name)) {
        ListedFile file{name, stamp};
        insert_at(by_name_only(order_) ? place.index : insert_place(file), std::move(file));
    }
}

void FileList::apply(const FolderChange& change) {
    switch (change.kind) {
        case FolderChangeKind::added:
        case FolderChangeKind::changed:
            put(change.name, change.stamp);
            return;
        case FolderChangeKind::removed:
            remove_at(index_of(change.name));
            return;
        case FolderChangeKind::renamed:
            break;
    }
    const std::int32_t old_index = index_of(change.name);
    if (old_index < 0) {
        put(change.new_name, change.stamp);
        return;
    }
    const bool was_current = old_index == current_;
    remove_at(old_index);
    // Renamed to a name the format table does not list, the file just leaves the list.
    put(change.new_name, change.stamp);
    if (const std::int32_t new_index = index_of(change.new_name); was_current && new_index >= 0) current_ = new_index;
}

void FileList::select_name(std::wstring_view name, FileStamp stamp) {
    if (name.empty()) return;
    const NamePlace place = place_of(files_, name);
    std::size_t index = place.index;
    if (!place.found) {
        if (files_.size() >= index_limit) return;
        ListedFile file{std::wstring(name), stamp};
        if (!by_name_only(order_)) index = insert_place(file);
        insert_at(index, std::move(file));
    }
    current_ = static_cast<std::int32_t>(index);
}

bool FileList::move(std::int64_t delta) {
    const auto n = static_cast<std::int64_t>(files_.size());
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
    files_.erase(files_.begin() + index);
    if (files_.empty()) {
        current_ = -1;
    } else if (index < current_) {
        --current_;
    } else if (current_ >= size()) {
        current_ = 0;
    }
    return true;
}

bool FileList::skip_missing(int direction,
                            const std::function<bool(const std::wstring& name)>& exists) {
    bool removed = false;
    const std::size_t rounds = files_.size();
    for (std::size_t round = 0; round < rounds && current_ >= 0; ++round) {
        if (exists(files_[static_cast<std::size_t>(current_)].name)) break;
        remove_at(current_);
        removed = true;
        if (files_.empty()) break;
        // After a removal the index already names the following entry; going backwards needs
        // one step more.
        if (direction < 0) move(-1);
    }
    return removed;
}

std::int32_t FileList::index_of(std::wstring_view name) const {
    if (name.empty()) return -1;
    const NamePlace place = place_of(files_, name);
    return place.found ? static_cast<std::int32_t>(place.index) : -1;
}

std::wstring FileList::path_at(std::int32_t index) const {
    if (index < 0 || index >= size()) return {};
    const auto& name = files_[static_cast<std::size_t>(index)].name;
    if (name.empty()) return {};
    return join_path(folder_, name);
}

const std::wstring& FileList::name_at(std::int32_t index) const {
    return index < 0 || index >= size() ? no_name : files_[static_cast<std::size_t>(index)].name;
}

FileStamp FileList::stamp_at(std::int32_t index) const {
    return index < 0 || index >= size() ? FileStamp{} : files_[static_cast<std::size_t>(index)].stamp;
}

std::vector<std::wstring> FileList::names() const {
    std::vector<std::wstring> names;
    names.reserve(files_.size());
    for (const ListedFile& file : files_) names.push_back(file.name);
    return names;
}

bool open_path(FileList& list, std::wstring_view path, bool path_is_directory, FileStamp stamp,
               const std::function<std::vector<ListedFile>(const std::wstring& folder)>& list_directory) {
    if (path_is_directory) {
        std::wstring folder(path);
        auto files = list_directory(folder);
        list.assign(std::move(folder), std::move(files));
        return true;
    }
    list.assign(parent_folder(path), {});
    list.select_name(file_name(path), stamp);
    return false;
}

}  // namespace lx::core
