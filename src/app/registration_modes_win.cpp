#include "src/app/registration_modes_win.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "lx/core/install/install_layout.h"
#include "lx/core/files/path_helpers.h"
#include "lx/core/install/registry_plan.h"
#include "lx/core/text/utf8.h"
#include "src/reports/registration_report.h"
#include "src/win/install/former_name_sweep.h"
#include "src/win/install/install_files.h"
#include "src/win/install/install_record.h"
#include "src/win/install/registry_writer.h"
#include "src/win/install/shell_links.h"
#include "src/win/install/system_paths.h"

namespace lx::app {
namespace {

void notify_associations_changed() { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }

std::wstring own_install_folder() {
    return lx::core::install_folder(lx::win::known_folder(FOLDERID_LocalAppData), lx::core::kInstallFolderName);
}

}  // namespace

std::string run_register() {
    const lx::core::RegisterResult result = lx::win::register_exe(lx::win::current_exe_path());
    if (result.values_written > 0) notify_associations_changed();
    return lx::core::to_utf8(lx::reports::register_report(result));
}

std::string run_unregister() {
    std::int32_t done = 0;
    std::int32_t failed = 0;
    lx::win::unregister_all(done, failed);
    notify_associations_changed();
    return lx::core::to_utf8(lx::reports::unregister_report(done, failed));
}

std::string run_install() {
    lx::reports::InstallResult r;
    r.install_dir = own_install_folder();
    if (r.install_dir.empty()) return lx::core::to_utf8(lx::reports::install_report(r));
    const std::wstring target = lx::core::installed_exe_path(r.install_dir);
    const std::wstring current = lx::win::current_exe_path();

    lx::win::clean_former_name(r.former_cleaned, r.former_failed);  // even when the copy then fails

    r.already_in_place = lx::core::same_path(current, target);
    lx::core::MadeFolders made;
    if (!r.already_in_place && !lx::win::place_executable(current, r.install_dir, target, made)) {
        return lx::core::to_utf8(lx::reports::install_report(r));
    }
    r.exe_placed = true;
    for (const std::wstring& link : lx::win::shortcut_paths(lx::core::kShortcutFileName)) {
        if (lx::win::create_shortcut(link, target)) ++r.shortcuts_made;
        else ++r.shortcuts_failed;
    }
    r.registration = lx::win::register_exe(target);  // the installed copy, not the running one
    // Kept with the registration, so only an installation the uninstall can find is recorded.
    if (r.registration.values_written > 0) lx::win::record_made_folders(target, made);
    notify_associations_changed();
    if (r.registration.values_written > 0) {
        const std::wstring uri = lx::core::default_apps_uri();
        const HINSTANCE opened = ShellExecuteW(nullptr, L"open", uri.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        r.settings_opened = reinterpret_cast<INT_PTR>(opened) > 32;
    }
    return lx::core::to_utf8(lx::reports::install_report(r));
}

std::string run_uninstall(lx::win::DeferredDeletion& after_report) {
    lx::reports::UninstallResult r;
    // Read before the registration goes: the record lives in the uninstall entry.
    const lx::core::MadeFolders made = lx::win::recorded_made_folders();
    lx::win::unregister_all(r.registry_done, r.registry_failed);
    lx::win::clean_former_name(r.former_cleaned, r.former_failed);
    notify_associations_changed();
    for (const std::wstring& link : lx::win::shortcut_paths(lx::core::kShortcutFileName)) {
        const lx::win::FileRemoval removal = lx::win::delete_file_if_present(link);
        if (removal == lx::win::FileRemoval::deleted) ++r.shortcuts_deleted;
        else if (removal == lx::win::FileRemoval::failed) ++r.shortcuts_failed;
    }
    r.install_dir = own_install_folder();
    if (r.install_dir.empty()) return lx::core::to_utf8(lx::reports::uninstall_report(r));

    const std::vector<std::wstring> files = lx::core::installed_files(r.install_dir);
    auto delete_installed_file = [&r](const std::wstring& file) {
        const lx::win::FileRemoval removal = lx::win::delete_file_if_present(file);
        if (removal == lx::win::FileRemoval::deleted) ++r.files_deleted;
        else if (removal == lx::win::FileRemoval::failed) ++r.files_failed;
    };
    // A folder that is a junction or any other link, or one the install did not make, is never
    // removed: removing it would cut a link other programs' files live behind.
    const std::vector<std::wstring> folders =
        lx::win::removable_folders(lx::core::made_folder_paths(r.install_dir, made));

    const std::wstring current = lx::win::current_exe_path();
    if (lx::core::same_path(current, files.front())) {
        // The running file cannot go while it runs: a helper deletes it once this process has exited.
        // Every other file goes now, through the same check as below, so the helper deletes nothing
        // but the executable (a delete command given a folder would empty it, through a link too).
        lx::win::hold_own_file_until_exit(current);
        for (std::size_t i = 1; i < files.size(); ++i) delete_installed_file(files[i]);
        if (after_report.prepare(r.install_dir, folders) == lx::win::DeferredDelete::prepared) {
            r.deletion_deferred = true;
            return lx::core::to_utf8(lx::reports::uninstall_report(r));
        }
        r.remove_by_hand = true;
    }
    for (const std::wstring& file : files) delete_installed_file(file);
    // Never removed with its contents: a file the user put there keeps the folder.
    for (const std::wstring& folder : folders) {
        if (!RemoveDirectoryW(folder.c_str())) {
            if (folder == r.install_dir) r.folder_kept = true;
            break;  // the folder holding it is not empty either
        }
    }
    return lx::core::to_utf8(lx::reports::uninstall_report(r));
}

}  // namespace lx::app
