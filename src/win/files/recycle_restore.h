#pragma once
// Ctrl+Z after Delete: the recycled file taken back out of the Recycle Bin by the bin's own restore,
// so it returns with its bytes and its times, not as a copy. The item is found in the Recycle Bin's
// shell folder by the folder and the name it was deleted from (the newest deletion when several
// match, free_name.h), and its context menu's restore command is invoked: by its verb "undelete", as
// Windows names it; where the menu ignores the verb (Wine's does, silently), by the menu row whose
// verb is "undelete", or, where the menu names no verbs at all, by the row Wine's menu gives its
// restore command, and only when the menu is that two-row menu of restore and erase. A file
// already at the old place is never replaced: the step is refused before the bin is asked.
// Blocking: the caller runs it off the window's thread (file_job.h).

#include <windows.h>
#include <shobjidl.h>

#include <string>

namespace lx::win {

// S_OK once the file is back at `path`; lx::core::undo_not_in_bin when the bin holds no such item;
// HRESULT_FROM_WIN32(ERROR_FILE_EXISTS) when another file has taken its place, ERROR_PATH_NOT_FOUND
// when its folder is gone; E_FAIL when the bin's command left it where it was.
HRESULT restore_recycled(const std::wstring& path, HWND owner);

// The restore through the given item's menu (the bin's, or a test's own): S_OK when the file at
// `path` is back afterwards.
HRESULT restore_with(IContextMenu& menu, const std::wstring& path, HWND owner);

}  // namespace lx::win
