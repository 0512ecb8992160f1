#include "src/win/dialogs/open_dialog.h"

#include <shobjidl.h>
#include <wrl/client.h>

#include <vector>

#include "lx/core/files/open_filter.h"
#include "src/win/dialogs/dialog_choice.h"

namespace lx::win {

using Microsoft::WRL::ComPtr;

std::wstring ask_picture_to_open(HWND owner, const std::wstring& folder) {
    ComPtr<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)))) return {};

    // The dialog's types point into `filters`, which outlives the dialog's use of them.
    const std::vector<lx::core::FileTypeFilter> filters = lx::core::open_dialog_filters();
    std::vector<COMDLG_FILTERSPEC> types;
    types.reserve(filters.size());
    for (const lx::core::FileTypeFilter& f : filters) types.push_back({f.name.c_str(), f.pattern.c_str()});
    dialog->SetFileTypes(static_cast<UINT>(types.size()), types.data());
    dialog->SetFileTypeIndex(1);  // one-based: every picture
    FILEOPENDIALOGOPTIONS options = 0;
    if (SUCCEEDED(dialog->GetOptions(&options))) {
        // The process stays out of the chosen folder: a current directory on a card keeps the card
        // from being ejected.
        dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR);
    }
    return show_for_path(*dialog.Get(), folder, owner);
}

}  // namespace lx::win
