/*
 * Sets the dialog's start folder when it can be found, shows the dialog and reads back the chosen
 * item's path; each failure from Show onwards gives an empty path.
 */
#include "src/win/dialogs/dialog_choice.h"

#include <wrl/client.h>

namespace lx::win {

using Microsoft::WRL::ComPtr;

std::wstring show_for_path(IFileOpenDialog& dialog, const std::wstring& start, HWND owner) {
    if (!start.empty()) {
        ComPtr<IShellItem> folder;
        if (SUCCEEDED(SHCreateItemFromParsingName(start.c_str(), nullptr, IID_PPV_ARGS(&folder)))) {
            dialog.SetFolder(folder.Get());
        }
    }
    if (FAILED(dialog.Show(owner))) return {};  // cancelled, or no dialog
    ComPtr<IShellItem> chosen;
    if (FAILED(dialog.GetResult(&chosen))) return {};
    PWSTR name = nullptr;
    if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &name)) || name == nullptr) return {};
    std::wstring path(name);
    // The shell allocated the name for the caller to free; path holds its own copy by now.
    CoTaskMemFree(name);
    return path;
}

}  // namespace lx::win
