/*
 * Collects the link locations in the user's Programs and Send To folders, and writes a link file
 * through COM. The link is filled in memory first; the disk is touched only by the final save.
 */
#include "src/win/install/shell_links.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <wrl/client.h>

#include "lx/core/files/path_helpers.h"
#include "lx/core/install/registry_plan.h"
#include "src/win/install/system_paths.h"

namespace lx::win {

std::vector<std::wstring> shortcut_paths(std::wstring_view file_name) {
    std::vector<std::wstring> paths;
    for (REFKNOWNFOLDERID id : {FOLDERID_Programs, FOLDERID_SendTo}) {
        const std::wstring folder = known_folder(id);
        if (!folder.empty()) paths.push_back(folder + L"\\" + std::wstring(file_name));
    }
    return paths;
}

bool create_shortcut(const std::wstring& link_path, const std::wstring& target) {
    Microsoft::WRL::ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link)))) return false;
    // The copy supplies the null-terminated text that SetDescription takes.
    const std::wstring description(lx::core::kDescription);
    link->SetPath(target.c_str());
    link->SetWorkingDirectory(lx::core::parent_folder(target).c_str());
    link->SetDescription(description.c_str());
    link->SetIconLocation(target.c_str(), 0);
    Microsoft::WRL::ComPtr<IPersistFile> file;
    // Saving belongs to another interface of the same COM object, so the properties set above are
    // what IPersistFile writes.
    if (FAILED(link.As(&file))) return false;
    return SUCCEEDED(file->Save(link_path.c_str(), TRUE));
}

}  // namespace lx::win
