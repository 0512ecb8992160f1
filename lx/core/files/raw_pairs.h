#pragma once
// A camera set to RAW+JPEG writes two files of one picture side by side, one name with two
// extensions (IMG_1.CR2 and IMG_1.JPG). The folder list holds them as one entry: the JPEG is the
// file shown (the system's codec opens it at once), the RAW rides along as the entry's companion,
// and the count counts the pair once. Commands that act on an entry's files (Delete, and whatever
// moves or marks a picture) take both through `FileList::files_at`.
//
// The rule, the same for a whole listing and for each change the folder follower brings: names are
// matched by their stem (the name before its last dot) as the file system compares names, the
// letters A to Z without regard to case. Per stem, the first JPEG in natural order takes the first
// RAW in natural order as its companion; every other file of that stem (a second JPEG spelling
// such as IMG_1.jpeg beside IMG_1.JPG, a second RAW) stays an entry of its own.

#include <string>
#include <string_view>
#include <vector>

#include "lx/core/files/folder_news.h"

namespace lx::core {

enum class PairRole {
    none,  // neither: never pairs
    jpeg,  // shown for the pair
    raw,   // the companion
};

PairRole pair_role(std::wstring_view name);

// The name without its last dot and what follows it (the whole name when it has no dot).
std::wstring_view name_stem(std::wstring_view name);

// Every name a member of `stem`'s pair could have in a folder that lists it: the stem with each
// JPEG extension, then with each RAW extension, in the format table's order and lower case (the
// list finds a listed name whatever its case).
std::vector<std::wstring> pair_member_names(std::wstring_view stem);

// A listing in natural order with its pairs joined: each RAW that pairs leaves the listing as the
// companion of its JPEG; the order of what stays is unchanged.
std::vector<ListedFile> join_pairs(std::vector<ListedFile> files);

}  // namespace lx::core
