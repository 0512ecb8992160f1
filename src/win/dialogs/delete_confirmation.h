#pragma once
// The question before a picture goes to the Recycle Bin: a task dialog whose default button is the
// move, so Enter confirms as the system's own confirmation does, with a "do not ask again" box.

#include <windows.h>

#include <string>

namespace lx::win {

struct DeleteAnswer {
    bool confirmed = false;
    bool do_not_ask_again = false;  // the box was ticked (whatever the button)
};

// Modal to `owner`; names the file of `path`. Not confirmed when no dialog could be shown.
DeleteAnswer ask_delete(HWND owner, const std::wstring& path);

}  // namespace lx::win
