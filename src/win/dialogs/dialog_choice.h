#pragma once
// What the system's open dialog hands back, shared by the dialogs that choose a picture and a
// folder: the dialog started in a folder, shown modal to its owner, and the file-system path of
// the item chosen.

#include <shobjidl.h>

#include <string>

namespace lx::win {

// Starts `dialog` in `start` (the dialog's own choice when empty or gone), shows it modal to
// `owner` and gives the chosen item's path; empty when the user cancelled or nothing could be shown.
std::wstring show_for_path(IFileOpenDialog& dialog, const std::wstring& start, HWND owner);

}  // namespace lx::win
