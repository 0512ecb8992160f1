#include "lx/core/files/file_list.h"

#include <algorithm>
#include <limits>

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

struct NamePlace {
    std::size_t index = 0;  // of the entry found, or where the name would be inserted
    bool found = false;
};

// Where `name` stands in `files` (sorted in natural order): the identical name when it is there
// (a folder that tells case apart may list both spellings), else one the file system takes for
// the same file, whose spelling is the listed one. Letter case breaks only the last tie of the
// natural order, so such names stand next to each other, just before or at the place the name
// would go.
NamePlace place_of(const std::vector<ListedFile>& files, std::wstring_view name) {
    const auto at = std::lower_bound(files.begin(), files.end(), name, [](const ListedFile& f, std::wstring_view n) {
        return natural_compare(f.name, n) < 0;
    });
    const auto index = static_cast<std::size_t>(at - files.begin());
    if (at != files.end() && (at->name == name || same_file_name(at->name, name))) return {index, true};
    if (at != files.begin() && same_file_name(std::prev(at)->name, name)) return {index - 1, true};
    return {index, false};
}

const std::wstring no_name;

}  // namespace

void FileList::assign(std::wstring folder, std::vector<ListedFile> files) {
    folder_ = std::move(folder);
    files = pictures_in_order(std::move(files));
    if (files.size() > index_limit) files.resize(index_limit);
    files_ = std::move(files);
    current_ = files_.empty() ? -1 : 0;
}

bool FileList::take_listing(std::vector<ListedFile> files, std::wstring_view keep) {
    if (files.size() > index_limit) files.resize(index_limit);
    const NamePlace place = keep.empty() ? NamePlace{} : place_of(files, keep);
    files_ = std::move(files);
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
        files_[place.index].stamp = stamp;
    } else if (is_listed_path(name)) {
        insert_at(place.index, {name, stamp});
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
    if (!place.found) {
        if (files_.size() >= index_limit) return;
        insert_at(place.index, ListedFile{std::wstring(name), stamp});
    }
    current_ = static_cast<std::int32_t>(place.index);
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
