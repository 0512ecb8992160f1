#pragma once
// The question before a picture goes to the Recycle Bin: a task dialog whose default button is the
// move, so Enter confirms as the system's own confirmation does, with a "do not ask again" box. For
// a camera's RAW+JPEG pair it offers both files (the default) or the JPEG alone.

#include <windows.h>

#include <string>
#include <vector>

namespace lx::win {

struct DeleteAnswer {
    bool confirmed = false;
    bool shown_file_only = false;   // a pair's JPEG alone: its RAW stays
    bool do_not_ask_again = false;  // the box was ticked (whatever the button)
};

// Modal to `owner`; names the files of `files` (the file shown, then a pair's RAW). Not confirmed
// when no dialog could be shown.
DeleteAnswer ask_delete(HWND owner, const std::vector<std::wstring>& files);

}  // namespace lx::win
