#pragma once
// A whole listing made ready for the window: the pictures the format table lists, in natural
// order, each with its stamp, a RAW+JPEG pair as one entry. Done on the folder follower's thread,
// so the window never sorts a folder it is handed.

#include <vector>

#include "lx/core/files/folder_news.h"

namespace lx::core {

// Keeps the files whose names the format table lists, puts them in natural order and joins each
// camera's RAW+JPEG pair into one entry (raw_pairs.h).
std::vector<ListedFile> pictures_in_order(std::vector<ListedFile> files);

// Whether a listing holds a RAW file, alone or as a pair's companion: a look at every name's
// extension, so asked where the listing is made, off the window's thread.
bool listing_holds_raw(const std::vector<ListedFile>& files);

}  // namespace lx::core
