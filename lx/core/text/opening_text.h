#pragma once
// What a window shown before its first picture says in the picture's place: which file it is
// opening, in the words the title and the information panel use for a picture on its way.

#include <string>
#include <string_view>
#include <vector>

namespace lx::core {

// One line, "불러오는 중: " and the file's name (the part of `path` after its last separator), as the
// message drawn centred in the window (message_layout.h); none for an empty path.
std::vector<std::wstring> opening_message_lines(std::wstring_view path);

}  // namespace lx::core
