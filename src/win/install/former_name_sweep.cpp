#include "src/win/install/former_name_sweep.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "lx/core/install/install_layout.h"
#include "lx/core/install/registry_plan.h"
#include "src/win/install/install_files.h"
#include "src/win/install/registry_writer.h"
#include "src/win/install/shell_links.h"
#include "src/win/install/system_paths.h"

namespace lx::win {
namespace {

void count(FileRemoval removal, std::int32_t& cleaned, std::int32_t& failed) {
    if (removal == FileRemoval::deleted) ++cleaned;
    else if (removal == FileRemoval::failed) ++failed;
}

}  // namespace

void clean_former_name(std::int32_t& cleaned, std::int32_t& failed) {
    for (const lx::core::RegistryUndo& entry : lx::core::former_registry_entries()) {
        if (!registry_trace_present(entry)) continue;
        if (undo_registry_entry(entry)) ++cleaned;
        else ++failed;
    }
    for (const std::wstring& link : shortcut_paths(lx::core::kFormerShortcutFileName)) {
        count(delete_file_if_present(link), cleaned, failed);
    }
    const std::wstring folder =
        lx::core::install_folder(known_folder(FOLDERID_LocalAppData), lx::core::kFormerInstallFolderName);
    if (folder.empty()) return;
    for (const std::wstring& file : lx::core::former_installed_files(folder)) {
        count(delete_file_if_present(file), cleaned, failed);
    }
    RemoveDirectoryW(folder.c_str());  // only an empty folder goes; either way nothing is reported
}

}  // namespace lx::win
