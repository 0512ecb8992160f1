#include "src/win/dialogs/folder_dialog.h"

#include <shobjidl.h>
#include <wrl/client.h>

#include "lx/core/text/transfer_text.h"
#include "src/win/dialogs/dialog_choice.h"

namespace lx::win {

using Microsoft::WRL::ComPtr;

std::wstring ask_target_folder(HWND owner, const std::wstring& start) {
    ComPtr<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)))) return {};
    FILEOPENDIALOGOPTIONS options = 0;
    if (SUCCEEDED(dialog->GetOptions(&options))) {
        // The process stays out of the chosen folder: a current directory on a card keeps the card
        // from being ejected.
        dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR);
    }
    const std::wstring title(lx::core::target_dialog_title);
    const std::wstring button(lx::core::target_dialog_button);
    dialog->SetTitle(title.c_str());
    dialog->SetOkButtonLabel(button.c_str());
    return show_for_path(*dialog.Get(), start, owner);
}

}  // namespace lx::win
