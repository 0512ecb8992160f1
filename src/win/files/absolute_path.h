#pragma once
// A path the user gave (on the command line, by a drop, in the open dialog) made absolute once, as
// it comes in: the shell's commands (the Recycle Bin, the clipboard's file list, the folder window)
// run in other processes or folders, where a name relative to this process's current directory
// means nothing or another file.

#include <string>

namespace lx::win {

// GetFullPathNameW of `path`, at whatever length; the path as it was when that fails (an empty
// path stays empty).
std::wstring absolute_path(const std::wstring& path);

}  // namespace lx::win
