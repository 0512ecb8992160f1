#pragma once
// What the folder follower hands the window: the folder's pictures as first listed, and from then
// on only what changed. The follower's thread filters the names by the format table and puts a
// whole listing in natural order itself, so the window's work on a change is in proportion to the
// change, not to the folder.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lx::core {

// A file's size and last-write time (100-ns ticks since 1601, as the file system keeps them).
// Together they tell a file saved over from the one decoded before; all zero is "not known".
struct FileStamp {
    std::uint64_t size = 0;
    std::uint64_t write_time = 0;

    bool known() const { return size != 0 || write_time != 0; }
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
    friend std::strong_ordering operator<=>(const FileStamp&, const FileStamp&) = default;
};

// One picture of a listing: its name (without the folder), its stamp and, once read off the file
// for the date-taken order, its capture time. A JPEG written beside a camera RAW of the same name
// carries that RAW as its companion (raw_pairs.h): one entry, two files.
struct ListedFile {
    std::wstring name;
    FileStamp stamp;
    // The EXIF capture time as capture_time_value gives it; 0 when none is known.
    std::uint64_t taken = 0;
    // The file's header was read for it (under this stamp): a 0 `taken` then means it has none.
    bool taken_read = false;
    std::wstring companion;  // the RAW's name; empty for a file alone
    FileStamp companion_stamp;
    // The picture's mark (picture_mark.h) as last read or written: −1 a reject, 0 none, 1..5 stars.
    std::int32_t mark = 0;
    // The mark was read under this stamp: a 0 `mark` then means it has none. A mark kept from
    // before the file changed stays until it is read again.
    bool mark_read = false;

    friend bool operator==(const ListedFile&, const ListedFile&) = default;
};

enum class FolderChangeKind {
    added,    // `name` appeared (or is listed by now): `stamp` as read then
    removed,  // `name` is gone
    renamed,  // `name` is now called `new_name`; `stamp` is the file's under its new name
    changed,  // `name`'s contents were written and have settled: `stamp` is the new one
};

struct FolderChange {
    FolderChangeKind kind = FolderChangeKind::added;
    std::wstring name;
    std::wstring new_name;  // only for `renamed`
    FileStamp stamp;

    friend bool operator==(const FolderChange&, const FolderChange&) = default;
};

// One take of the follower's news. A listing, when there is one, replaces the list's names, and
// the changes that follow it apply on top of it, in the order they happened; a burst of records is
// merged into them before they are handed over. Changes are idempotent against the list: an added
// name already listed only takes its new stamp, a removed name that is not listed is ignored, a
// renamed name that is not listed comes in under its new name.
struct FolderNews {
    // The folder's pictures, in natural order: the first listing, or a new one after the records
    // overflowed or the folder came back.
    std::optional<std::vector<ListedFile>> listing;
    // The listing holds a RAW file (listing_holds_raw, told where the listing is made): without
    // one, a JPEG's change cannot touch a pair and the list skips the pairing rule for it.
    bool listing_holds_raw = true;
    std::vector<FolderChange> changes;
    // The folder cannot be read or watched now (removed, the card pulled, permission taken). It is
    // followed again when it comes back, and that brings a new listing.
    bool unreadable = false;
};

}  // namespace lx::core
