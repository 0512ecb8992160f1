#pragma once
// A whole listing made ready for the window: the pictures the format table lists, in natural
// order, each with its stamp. Done on the folder follower's thread, so the window never sorts a
// folder it is handed.

#include <vector>

#include "lx/core/files/folder_news.h"

namespace lx::core {

// Keeps the files whose names the format table lists and puts them in natural order.
std::vector<ListedFile> pictures_in_order(std::vector<ListedFile> files);

}  // namespace lx::core
