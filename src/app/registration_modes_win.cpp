#include "src/app/registration_modes_win.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "lx/core/install_layout.h"
#include "lx/core/path_helpers.h"
#include "lx/core/registry_plan.h"
#include "lx/core/utf8.h"
#include "src/reports/registration_report.h"
#include "src/win/former_name_sweep.h"
#include "src/win/install_files.h"
#include "src/win/registry_writer.h"
#include "src/win/shell_links.h"
#include "src/win/system_paths.h"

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
    if (!r.already_in_place && !lx::win::place_executable(current, r.install_dir, target)) {
        return lx::core::to_utf8(lx::reports::install_report(r));
    }
    r.exe_placed = true;
    for (const std::wstring& link : lx::win::shortcut_paths(lx::core::kShortcutFileName)) {
        if (lx::win::create_shortcut(link, target)) ++r.shortcuts_made;
        else ++r.shortcuts_failed;
    }
    r.registration = lx::win::register_exe(target);  // the installed copy, not the running one
    notify_associations_changed();
    if (r.registration.values_written > 0) {
        const std::wstring uri = lx::core::default_apps_uri();
        const HINSTANCE opened = ShellExecuteW(nullptr, L"open", uri.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        r.settings_opened = reinterpret_cast<INT_PTR>(opened) > 32;
    }
    return lx::core::to_utf8(lx::reports::install_report(r));
}

std::string run_uninstall() {
    lx::reports::UninstallResult r;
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

    const std::wstring current = lx::win::current_exe_path();
    if (lx::core::same_path(current, lx::core::installed_exe_path(r.install_dir))) {
        // The running file cannot go while it runs: a helper deletes it once this process has exited.
        lx::win::hold_own_file_until_exit(current);
        if (lx::win::start_deferred_delete(r.install_dir) == lx::win::DeferredDelete::started) {
            r.deletion_deferred = true;
            return lx::core::to_utf8(lx::reports::uninstall_report(r));
        }
        r.remove_by_hand = true;
    }
    for (const std::wstring& file : lx::core::installed_files(r.install_dir)) {
        const lx::win::FileRemoval removal = lx::win::delete_file_if_present(file);
        if (removal == lx::win::FileRemoval::deleted) ++r.files_deleted;
        else if (removal == lx::win::FileRemoval::failed) ++r.files_failed;
    }
    // Never removed with its contents: a file the user put there keeps the folder.
    if (GetFileAttributesW(r.install_dir.c_str()) != INVALID_FILE_ATTRIBUTES &&
        !RemoveDirectoryW(r.install_dir.c_str())) {
        r.folder_kept = true;
    }
    // The Programs folder the install may have made goes too, but only when nothing else is in it.
    if (!r.folder_kept) RemoveDirectoryW(lx::core::parent_folder(r.install_dir).c_str());
    return lx::core::to_utf8(lx::reports::uninstall_report(r));
}

}  // namespace lx::app
