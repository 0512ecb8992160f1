#pragma once
// The program's shortcuts: made through the shell link object, in the Start menu's Programs folder
// and in the Send To folder. COM must be joined on the calling thread.

#include <string>
#include <string_view>
#include <vector>

namespace lx::win {

// Programs\<name> and then SendTo\<name>; a folder the system cannot name contributes nothing.
std::vector<std::wstring> shortcut_paths(std::wstring_view file_name);

// Saves a shortcut to `target` (its folder as working folder, the program's description, its first
// icon) at `link_path`, replacing any file there. True when the shortcut was saved.
bool create_shortcut(const std::wstring& link_path, const std::wstring& target);

}  // namespace lx::win
