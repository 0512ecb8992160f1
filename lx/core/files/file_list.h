#pragma once
// The pictures of one folder in natural order and the index of the one shown. Moving past either
// end wraps around; names whose files vanished are dropped as navigation meets them.
//
// A name is looked up as the file system finds a file: the identical name first, else one that
// differs from it only in the case of the letters A to Z, which then stands for it in its listed
// spelling (PHOTO.JPG opened by name finds the folder's photo.jpg). The order itself stays the
// natural one.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lx::core {

class FileList {
public:
    // Keeps the names the format table lists, sorted in natural order; the first becomes current.
    void assign(std::wstring folder, std::vector<std::wstring> names);

    // Makes `name` current, inserting it in order when absent, so that a file the folder scan did
    // not list (hidden, or of an unknown extension) stays reachable once opened. Empty: ignored.
    void select_name(std::wstring_view name);

    // Moves by `delta` with wrap-around; true when the current index changed.
    bool move(std::int64_t delta);

    // Erases one entry; the current index keeps pointing at the same name when that name remains,
    // otherwise at the one that followed it (the first after the last). False when out of range.
    bool remove_at(std::int32_t index);

    // Adds `name` at its place in natural order when it is absent. The current index keeps naming
    // the same entry. True when added; an empty name is ignored.
    bool insert_name(std::wstring_view name);

    // Removes the entry `name` as remove_at does. True when it was there.
    bool remove_name(std::wstring_view name);

    // Brings the list to the names the folder now holds (`listed` as the folder scan gives them:
    // unsorted, kept only when the format table lists them): names no longer there leave, new ones
    // come in at their place in natural order. The entry `keep` (the picture on screen) stays even
    // when its file is gone. The current index keeps naming the same entry, or the one that
    // followed it. True when the list changed.
    bool follow_listing(std::vector<std::wstring> listed, std::wstring_view keep);

    // Drops entries whose files vanished, starting at the current one and going in `direction`
    // (negative: backwards) until `exists` accepts a name or the list is empty. True when anything
    // was removed.
    bool skip_missing(int direction, const std::function<bool(const std::wstring& name)>& exists);

    // The index of `name`, −1 when it is not in the list.
    std::int32_t index_of(std::wstring_view name) const;

    // The folder joined with the name at `index`; empty for an index outside the list.
    std::wstring path_at(std::int32_t index) const;

    const std::wstring& folder() const { return folder_; }
    const std::vector<std::wstring>& names() const { return names_; }
    std::int32_t size() const { return static_cast<std::int32_t>(names_.size()); }
    bool empty() const { return names_.empty(); }
    // −1 exactly when the list is empty.
    std::int32_t current() const { return current_; }

private:
    std::wstring folder_;
    std::vector<std::wstring> names_;
    std::int32_t current_ = -1;
};

// Fills `list` for a path the user opened. A folder is listed at once through `list_directory` and
// the result is true (the folder is scanned). A file gives a one-entry list in its parent folder,
// so that it can be shown before the folder is read; the result is false.
bool open_path(FileList& list, std::wstring_view path, bool path_is_directory,
               const std::function<std::vector<std::wstring>(const std::wstring& folder)>& list_directory);

}  // namespace lx::core
