#include "lx/core/files/file_list.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>

#include "lx/core/files/format_table.h"
#include "lx/core/files/listed_order.h"
#include "lx/core/files/natural_order.h"
#include "lx/core/files/path_helpers.h"
#include "lx/core/files/raw_pairs.h"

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

std::size_t FileList::place_for(const ListedFile& file, NamePlace place) const {
    return by_name_only(order_) ? place.index : insert_place(file);
}

// Where the entry holding `name` stands: the entry of that name, else, for a RAW, the pair whose
// companion it is (found through the JPEG names its stem could have).
FileList::NamePlace FileList::holder_of(const std::vector<ListedFile>& files, std::wstring_view name) const {
    const NamePlace own = place_of(files, name);
    if (own.found || pair_role(name) != PairRole::raw) return own;
    for (const std::wstring& candidate : pair_member_names(name_stem(name))) {
        if (pair_role(candidate) != PairRole::jpeg) break;
        const NamePlace jpeg = place_of(files, candidate);
        if (jpeg.found && same_file_name(files[jpeg.index].companion, name)) return jpeg;
    }
    return own;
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

bool FileList::take_marks(const std::vector<ListedFile>& read) {
    if (read.empty() || files_.empty()) return false;
    std::unordered_map<std::wstring_view, const ListedFile*> by_name;
    by_name.reserve(read.size());
    for (const ListedFile& file : read) by_name[file.name] = &file;
    bool changed = false;
    for (ListedFile& file : files_) {
        const auto found = by_name.find(file.name);
        // A mark read under another stamp is of contents the file no longer holds.
        if (found == by_name.end() || found->second->stamp != file.stamp) continue;
        if (file.mark != found->second->mark) changed = true;
        file.mark = found->second->mark;
        file.mark_read = true;
    }
    return changed;
}

void FileList::set_mark(std::wstring_view name, PictureMark mark) {
    const NamePlace place = holder_of(files_, name);
    if (!place.found) return;
    files_[place.index].mark = mark.value;
    files_[place.index].mark_read = true;
}

std::vector<ListedFile> FileList::without_mark() const {
    std::vector<ListedFile> unread;
    for (const ListedFile& file : files_) {
        if (!file.mark_read) unread.push_back({file.name, file.stamp});
    }
    return unread;
}

std::vector<std::optional<PictureMark>> FileList::marks() const {
    std::vector<std::optional<PictureMark>> marks;
    marks.reserve(files_.size());
    for (std::int32_t i = 0; i < size(); ++i) marks.push_back(mark_at(i));
    return marks;
}

std::optional<PictureMark> FileList::mark_at(std::int32_t index) const {
    if (index < 0 || index >= size()) return std::nullopt;
    const ListedFile& file = files_[static_cast<std::size_t>(index)];
    // A mark kept from before the file changed still counts until it is read again.
    if (file.mark_read || file.mark != 0) return PictureMark{file.mark};
    return std::nullopt;
}

void FileList::assign(std::wstring folder, std::vector<ListedFile> files) {
    folder_ = std::move(folder);
    files = pictures_in_order(std::move(files));
    if (files.size() > index_limit) files.resize(index_limit);
    put_in_order(files);
    files_ = std::move(files);
    current_ = files_.empty() ? -1 : 0;
    holds_raw_ = listing_holds_raw(files_);
}

bool FileList::take_listing(std::vector<ListedFile> files, std::wstring_view keep, bool holds_raw) {
    if (files.size() > index_limit) files.resize(index_limit);
    // The times and marks read so far stay with the files whose contents they were read from (a
    // mark of a file written since stays until it is read again).
    if (std::any_of(files_.begin(), files_.end(), [](const ListedFile& f) { return f.taken_read || f.mark_read; })) {
        std::unordered_map<std::wstring_view, const ListedFile*> old;
        old.reserve(files_.size());
        for (const ListedFile& file : files_) old[file.name] = &file;
        for (ListedFile& file : files) {
            const auto found = old.find(file.name);
            if (found == old.end()) continue;
            file.mark = found->second->mark;
            if (found->second->stamp != file.stamp) continue;
            file.mark_read = found->second->mark_read;
            file.taken = found->second->taken;
            file.taken_read = found->second->taken_read;
        }
    }
    put_in_order(files);
    // The entry `keep` names stands, when it left, for the place it had: the one after it follows.
    ListedFile kept_entry;
    if (!keep.empty() && !by_name_only(order_)) {
        if (const NamePlace old = holder_of(files_, keep); old.found) kept_entry = files_[old.index];
    }
    files_ = std::move(files);
    holds_raw_ = holds_raw;
    NamePlace place;
    if (!keep.empty()) {
        place = holder_of(files_, keep);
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
    if (pair_role(file.name) == PairRole::raw) holds_raw_ = true;
    files_.insert(files_.begin() + static_cast<std::ptrdiff_t>(index), std::move(file));
    const auto at = static_cast<std::int32_t>(index);
    if (current_ < 0) {
        current_ = 0;
    } else if (at <= current_) {
        ++current_;
    }
}

void FileList::erase_at(std::size_t index) {
    files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
    const auto at = static_cast<std::int32_t>(index);
    if (files_.empty()) {
        current_ = -1;
    } else if (at < current_) {
        --current_;
    } else if (current_ >= size()) {
        current_ = 0;
    }
}

void FileList::put(const std::wstring& name, FileStamp stamp) {
    if (name.empty()) return;
    const NamePlace place = holder_of(files_, name);
    if (place.found) {
        ListedFile& file = files_[place.index];
        if (!same_file_name(file.name, name)) {
            file.companion_stamp = stamp;  // the pair's RAW: the entry stands by its JPEG
            return;
        }
        if (file.stamp == stamp) return;
        // New contents: the capture time is read again, and the file moves in the orders that
        // its stamp or its time decides.
        file.stamp = stamp;
        file.taken = 0;
        file.taken_read = false;
        file.mark_read = false;
        if (!by_name_only(order_)) reposition(place.index);
    } else if (is_listed_path(name)) {
        ListedFile file{name, stamp};
        insert_at(place_for(file, place), std::move(file));
        if (holds_raw_ && pair_role(name) != PairRole::none) regroup(name_stem(std::wstring_view(name)));
    }
}

void FileList::regroup(std::wstring_view stem_view) {
    const std::wstring stem(stem_view);
    // The stem's files as listed now: its JPEG entries in order, and its RAW files, whether
    // entries of their own or companions.
    std::vector<std::size_t> jpegs;
    std::vector<ListedFile> raws;
    for (const std::wstring& candidate : pair_member_names(stem)) {
        const NamePlace place = place_of(files_, candidate);
        if (!place.found) continue;
        ListedFile& file = files_[place.index];
        if (pair_role(file.name) == PairRole::jpeg) {
            jpegs.push_back(place.index);
            if (!file.companion.empty()) raws.push_back({std::move(file.companion), file.companion_stamp});
            file.companion.clear();
            file.companion_stamp = {};
        } else {
            raws.push_back({file.name, file.stamp});
        }
    }
    if (raws.empty()) return;
    std::sort(jpegs.begin(), jpegs.end());
    const std::wstring jpeg_name = jpegs.empty() ? std::wstring() : files_[jpegs.front()].name;
    std::sort(raws.begin(), raws.end(),
              [](const ListedFile& a, const ListedFile& b) { return natural_compare(a.name, b.name) < 0; });
    // Every RAW but the one that pairs is an entry of its own.
    const std::size_t alone_from = jpegs.empty() ? 0 : 1;
    for (std::size_t i = alone_from; i < raws.size(); ++i) {
        const NamePlace place = place_of(files_, raws[i].name);
        if (!place.found) insert_at(place_for(raws[i], place), raws[i]);
    }
    if (jpegs.empty()) return;
    bool raw_was_current = false;
    if (const NamePlace own = place_of(files_, raws.front().name); own.found) {
        raw_was_current = static_cast<std::int32_t>(own.index) == current_;
        erase_at(own.index);
    }
    const NamePlace jpeg = place_of(files_, jpeg_name);
    files_[jpeg.index].companion = std::move(raws.front().name);
    files_[jpeg.index].companion_stamp = raws.front().stamp;
    if (raw_was_current) current_ = static_cast<std::int32_t>(jpeg.index);
}

RemovedFile FileList::remove_file(std::wstring_view name) {
    const NamePlace place = holder_of(files_, name);
    if (!place.found) return {};
    ListedFile& file = files_[place.index];
    if (!same_file_name(file.name, name)) {
        // A pair's RAW went: the JPEG stays, alone or with another RAW of its stem.
        const std::wstring stem(name_stem(name));
        file.companion.clear();
        file.companion_stamp = {};
        regroup(stem);
        return {true, false, false, false};
    }
    RemovedFile removed{true, true, static_cast<std::int32_t>(place.index) == current_, !file.companion.empty()};
    remove_at(static_cast<std::int32_t>(place.index));
    return removed;
}

void FileList::apply(const FolderChange& change) {
    switch (change.kind) {
        case FolderChangeKind::added:
        case FolderChangeKind::changed:
            put(change.name, change.stamp);
            return;
        case FolderChangeKind::removed:
            remove_file(change.name);
            return;
        case FolderChangeKind::renamed:
            break;
    }
    const std::int32_t old_index = index_of(change.name);
    if (old_index < 0) {
        put(change.new_name, change.stamp);
        return;
    }
    const bool was_current = old_index == current_ && same_file_name(name_at(old_index), change.name);
    remove_file(change.name);
    // Renamed to a name the format table does not list, the file just leaves the list.
    put(change.new_name, change.stamp);
    if (const std::int32_t new_index = index_of(change.new_name); was_current && new_index >= 0) current_ = new_index;
}

void FileList::select_name(std::wstring_view name, FileStamp stamp) {
    if (name.empty()) return;
    const NamePlace place = holder_of(files_, name);
    std::size_t index = place.index;
    if (!place.found) {
        if (files_.size() >= index_limit) return;
        ListedFile file{std::wstring(name), stamp};
        index = place_for(file, place);
        insert_at(index, std::move(file));
        current_ = static_cast<std::int32_t>(index);
        // A pair's file brought back beside the other (an undone move or delete) pairs again, the
        // pair current.
        if (holds_raw_ && pair_role(name) != PairRole::none) regroup(name_stem(name));
        return;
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
    const bool was_current = index == current_;
    ListedFile companion{std::move(files_[static_cast<std::size_t>(index)].companion),
                         files_[static_cast<std::size_t>(index)].companion_stamp};
    erase_at(static_cast<std::size_t>(index));
    if (companion.name.empty()) return true;
    // The RAW of the pair stays: an entry of its own where it sorts, in the erased entry's place on
    // screen, unless another JPEG of its stem takes it.
    const std::wstring raw = companion.name;
    const NamePlace place = place_of(files_, raw);
    if (!place.found) {
        const std::size_t at = place_for(companion, place);
        insert_at(at, std::move(companion));
    }
    if (was_current) current_ = index_of(raw);
    regroup(name_stem(std::wstring_view(raw)));
    return true;
}

bool FileList::skip_missing(int direction,
                            const std::function<bool(const std::wstring& name)>& exists) {
    bool removed = false;
    const std::size_t rounds = files_.size();
    for (std::size_t round = 0; round < rounds && current_ >= 0; ++round) {
        if (exists(files_[static_cast<std::size_t>(current_)].name)) break;
        const bool companion_stays = !files_[static_cast<std::size_t>(current_)].companion.empty();
        remove_at(current_);
        removed = true;
        if (files_.empty()) break;
        // After a removal the index already names the following entry; going backwards needs
        // one step more. A pair's RAW left in its place is met first.
        if (direction < 0 && !companion_stays) move(-1);
    }
    return removed;
}

std::int32_t FileList::index_of(std::wstring_view name) const {
    if (name.empty()) return -1;
    const NamePlace place = holder_of(files_, name);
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

const std::wstring& FileList::companion_at(std::int32_t index) const {
    return index < 0 || index >= size() ? no_name : files_[static_cast<std::size_t>(index)].companion;
}

std::vector<std::wstring> FileList::files_at(std::int32_t index) const {
    std::vector<std::wstring> paths;
    if (const std::wstring path = path_at(index); !path.empty()) paths.push_back(path);
    if (const std::wstring& companion = companion_at(index); !companion.empty() && !paths.empty()) {
        paths.push_back(join_path(folder_, companion));
    }
    return paths;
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
