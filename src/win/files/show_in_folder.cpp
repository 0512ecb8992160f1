#include "src/win/files/show_in_folder.h"

#include <shlobj.h>
#include <shellapi.h>

#include "lx/core/files/explorer_command.h"
#include "src/win/install/system_paths.h"

namespace lx::win {

HRESULT show_in_folder(const std::wstring& path) {
    if (path.empty()) return E_INVALIDARG;
    HRESULT hr = E_FAIL;
    if (PIDLIST_ABSOLUTE item = ILCreateFromPathW(path.c_str()); item != nullptr) {
        // The item alone, with no children listed, is opened in its parent folder and selected.
        hr = SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
        ILFree(item);
    }
    if (SUCCEEDED(hr)) return hr;
    const lx::core::ExplorerCommand explorer = lx::core::explorer_select_command(known_folder(FOLDERID_Windows), path);
    if (explorer.program.empty()) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    const auto started = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", explorer.program.c_str(),
                                                                 explorer.arguments.c_str(), nullptr, SW_SHOWNORMAL));
    return started > 32 ? S_OK : HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
}

}  // namespace lx::win
