#pragma once
// The pictures of one folder in the order chosen (sort_order.h; the natural order of the names
// unless told), each with its file's stamp (size and last-write time), and the index of the one
// shown. Moving past either end wraps around; names whose files
// vanished are dropped as navigation meets them.
//
// The folder follower (folder_news.h) keeps the list up to date: a whole listing arrives already
// filtered and in natural order and is moved in as it is, and each change after it costs one
// search and one insert or erase, so a folder of 100,000 pictures costs the window thread no more
// per change than a folder of ten.
//
// A name is looked up as the file system finds a file: the identical name first, else one that
// differs from it only in the case of the letters A to Z, which then stands for it in its listed
// spelling (PHOTO.JPG opened by name finds the folder's photo.jpg). In the name orders that is a
// binary search; in the others, where a name alone does not say where it stands, one walk over the
// names (a folder of 100,000 pictures: well under a millisecond a change).
//
// A camera's RAW+JPEG pair is one entry (raw_pairs.h): the JPEG's, with the RAW as its companion.
// The pairing holds through every listing and change: a RAW that appears beside a listed JPEG
// joins it, and when one of the two goes the other stays as an entry of its own.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lx/core/files/folder_news.h"
#include "lx/core/files/sort_order.h"
#include "lx/core/metadata/picture_mark.h"

namespace lx::core {

// True when the file system takes both names for one file: equal once the letters A to Z are
// folded, as its ordinal case-insensitive comparison does.
bool same_file_name(std::wstring_view a, std::wstring_view b);

// What taking one file out of the list did.
struct RemovedFile {
    bool removed = false;       // the file was in the list (as an entry or as a companion)
    bool entry_left = false;    // an entry went; false when only a pair's RAW left its JPEG
    bool was_current = false;   // that entry was the current one
    bool companion_stays = false;  // it had a companion, which is an entry of its own now
};

class FileList {
public:
    // Keeps the files whose names the format table lists, sorted in natural order; the first
    // becomes current. For a folder the user opened, listed here and now.
    void assign(std::wstring folder, std::vector<ListedFile> files);

    // Takes a listing that is already filtered and in natural order (the follower's), put in the
    // list's order; capture times read before are kept for files whose stamp did not change.
    // The current entry is the one named `keep` when it is listed, else the one that followed it
    // (the first after the last); the first when `keep` is empty. True when `keep` is listed
    // (a pair's RAW is listed as its pair). `holds_raw` false: the listing holds no RAW file
    // (listing_holds_raw), which spares the window a look at every name.
    bool take_listing(std::vector<ListedFile> files, std::wstring_view keep, bool holds_raw = true);

    // Applies one change another program made in the folder. Changes are idempotent: an added
    // name already listed takes the new stamp, a removed name not listed is ignored, a rename of a
    // name not listed adds the new name, a rename onto a listed name leaves that entry with the
    // file's stamp and takes the old one out. Names the format table does not list never come in.
    // The current index keeps naming the same file (under its new name after a rename), or, when
    // it left, the one that followed it.
    void apply(const FolderChange& change);

    // Makes `name` current, inserting it in order with `stamp` when absent, so that a file the
    // folder's listing leaves out (hidden, or of an unknown extension) stays reachable once opened.
    // A pair's RAW makes its pair current. Empty: ignored.
    void select_name(std::wstring_view name, FileStamp stamp = {});

    // Puts the list in `order`; the current entry stays the same file, at its place in the new
    // order. True when the order changed.
    bool set_order(SortOrder order);
    SortOrder order() const { return order_; }
    // Capture times read off the files (name, the stamp they were read under, the time): each is
    // taken by the entry of that name and stamp, and the list settles into its order again with
    // the current entry kept. True when any entry took one.
    bool take_capture_times(const std::vector<ListedFile>& read);
    // The entries whose capture time was not read yet under their present stamp.
    std::vector<ListedFile> without_capture_time() const;

    // Marks read off the files (name, the stamp they were read under, mark): each is taken by the
    // entry of that name and stamp. True when any entry's mark changed.
    bool take_marks(const std::vector<ListedFile>& read);
    // The mark the viewer itself just gave the entry that holds `name` (written, so known).
    void set_mark(std::wstring_view name, PictureMark mark);
    // The entries whose mark was not read yet under their present stamp.
    std::vector<ListedFile> without_mark() const;
    // The marks of the entries in order; none for one not read yet.
    std::vector<std::optional<PictureMark>> marks() const;
    // The mark of the entry at `index` as `marks` gives it; none outside the list.
    std::optional<PictureMark> mark_at(std::int32_t index) const;

    // Moves by `delta` with wrap-around; true when the current index changed.
    bool move(std::int64_t delta);

    // Erases one entry; the current index keeps pointing at the same name when that name remains,
    // otherwise at the one that followed it (the first after the last). An entry's companion stays,
    // as an entry of its own, and is current when the erased entry was. False when out of range.
    bool remove_at(std::int32_t index);

    // Takes the file `name` out (compared as the file system does): an entry of its own, or a
    // pair's RAW, which leaves its JPEG an entry alone.
    RemovedFile remove_file(std::wstring_view name);

    // Drops entries whose files vanished, starting at the current one and going in `direction`
    // (negative: backwards) until `exists` accepts a name or the list is empty. True when anything
    // was removed.
    bool skip_missing(int direction, const std::function<bool(const std::wstring& name)>& exists);

    // The index of the entry that holds `name`: the entry of that name, or the pair whose RAW it
    // is; −1 when it is not in the list.
    std::int32_t index_of(std::wstring_view name) const;

    // The folder joined with the name at `index`; empty for an index outside the list.
    std::wstring path_at(std::int32_t index) const;
    // The name and the stamp at `index`; empty and unknown outside the list.
    const std::wstring& name_at(std::int32_t index) const;
    FileStamp stamp_at(std::int32_t index) const;
    // The RAW of the pair at `index`; empty for a file alone and outside the list.
    const std::wstring& companion_at(std::int32_t index) const;
    // Every file of the entry at `index`, as full paths: the file shown first, then its companion.
    // What a command that acts on a picture's files (delete, move, copy, mark) acts on.
    std::vector<std::wstring> files_at(std::int32_t index) const;
    // A copy of the names in order (reports and tests).
    std::vector<std::wstring> names() const;

    const std::wstring& folder() const { return folder_; }
    std::int32_t size() const { return static_cast<std::int32_t>(files_.size()); }
    bool empty() const { return files_.empty(); }
    // −1 exactly when the list is empty.
    std::int32_t current() const { return current_; }

private:
    struct NamePlace {
        std::size_t index = 0;  // of the entry found; in the name orders also where it would go
        bool found = false;
    };
    NamePlace place_of(const std::vector<ListedFile>& files, std::wstring_view name) const;
    // Where `file` goes in the list's order.
    std::size_t insert_place(const ListedFile& file) const;
    // Where `file`, looked up as `place` and not found, is inserted: the name orders know it from
    // the lookup, the others from the order.
    std::size_t place_for(const ListedFile& file, NamePlace place) const;
    // Where the entry holding `name` stands: its own, or for a RAW the pair it belongs to.
    NamePlace holder_of(const std::vector<ListedFile>& files, std::wstring_view name) const;
    // Sorts `files` into the list's order (they come in natural order).
    void put_in_order(std::vector<ListedFile>& files) const;
    // Sorts the list again, the current entry kept.
    void resort();
    // The entry at `index` moves to its place after its key changed, the current index following.
    void reposition(std::size_t index);
    // Adds `name` with `stamp` at its place, or gives a listed one the stamp; the current index
    // keeps naming the same entry.
    void put(const std::wstring& name, FileStamp stamp);
    void insert_at(std::size_t index, ListedFile file);
    // Erases the entry alone, its companion with it.
    void erase_at(std::size_t index);
    // Pairs the files of one stem again by the rule of raw_pairs.h, after one of them came or went;
    // the current index keeps naming the same file (a RAW that joins a JPEG: their pair).
    void regroup(std::wstring_view stem);

    std::wstring folder_;
    SortOrder order_;
    std::vector<ListedFile> files_;
    std::int32_t current_ = -1;
    // A RAW file came in since the last listing: only then can a JPEG's change touch a pair, so a
    // folder without RAW files pays nothing for the pairing.
    bool holds_raw_ = false;
};

// Fills `list` for a path the user opened. A folder is listed at once through `list_directory`
// (its files as the system lists them, unsorted) and the result is true (the folder is listed). A
// file gives a one-entry list in its parent folder with the file's `stamp`, so that it can be shown
// before the folder is read; the result is false.
bool open_path(FileList& list, std::wstring_view path, bool path_is_directory, FileStamp stamp,
               const std::function<std::vector<ListedFile>(const std::wstring& folder)>& list_directory);

}  // namespace lx::core
