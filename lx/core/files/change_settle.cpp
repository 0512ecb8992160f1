/*
 * Holds one entry per written file until its stamp stays the same across a quiet interval. Records
 * enter through written, renamed and removed; the caller asks next_due when to wake, due which
 * names to read, and passes each stamp to read, which either reschedules the file or drops it.
 */
#include "lx/core/files/change_settle.h"

#include <algorithm>
#include <utility>

namespace lx::core {

void ChangeSettle::written(const std::wstring& name, std::uint64_t now, std::optional<FileStamp> told) {
    File& file = files_[name];
    file.record_at = std::max(file.record_at, now);
    // A later record without a stamp leaves the earlier told one in place.
    if (told) file.told = told;
}

void ChangeSettle::renamed(const std::wstring& from, const std::wstring& to) {
    const auto it = files_.find(from);
    if (it == files_.end()) return;
    // Copied out because the erase ends the entry's life; an entry already under `to` is then
    // overwritten.
    File file = it->second;
    files_.erase(it);
    files_[to] = file;
}

void ChangeSettle::removed(const std::wstring& name) { files_.erase(name); }

std::uint64_t ChangeSettle::due_at(const File& file) const {
    // A first read at once gives the stamp to compare against; later reads wait out the interval
    // since the last read.
    return file.last ? file.read_at + settle_ms : file.record_at;
}

std::vector<std::wstring> ChangeSettle::due(std::uint64_t now) const {
    std::vector<std::wstring> names;
    for (const auto& [name, file] : files_) {
        if (due_at(file) <= now) names.push_back(name);
    }
    return names;
}

std::optional<FolderChange> ChangeSettle::read(const std::wstring& name, std::optional<FileStamp> stamp,
                                               std::uint64_t now) {
    const auto it = files_.find(name);
    if (it == files_.end()) return std::nullopt;
    File& file = it->second;
    if (!stamp) {
        files_.erase(it);  // gone: its removal comes as a record of its own
        return std::nullopt;
    }
    // With a record and first read at 1000, an equal stamp at 1300 settles the file. A record at
    // 1200 makes the 1300 read a new starting point, and the next is due at 1600.
    const bool quiet_since = file.last && file.record_at <= file.read_at && now >= file.read_at + settle_ms;
    if (quiet_since && *file.last == *stamp) {
        // Taken before the erase, which leaves `file` dangling.
        const std::optional<FileStamp> told = file.told;
        files_.erase(it);
        if (told && *told == *stamp) return std::nullopt;
        return FolderChange{FolderChangeKind::changed, name, {}, *stamp};
    }
    file.last = stamp;
    file.read_at = now;
    return std::nullopt;
}

std::optional<std::uint64_t> ChangeSettle::next_due() const {
    std::optional<std::uint64_t> next;
    for (const auto& [name, file] : files_) {
        const std::uint64_t at = due_at(file);
        if (!next || at < *next) next = at;
    }
    return next;
}

}  // namespace lx::core
