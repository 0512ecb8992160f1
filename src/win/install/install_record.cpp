#include "src/win/install/install_record.h"

#include <windows.h>

#include <string>

#include "lx/core/install/registry_plan.h"
#include "src/win/install/registry_writer.h"

namespace lx::win {

bool record_made_folders(const std::wstring& installed_exe, lx::core::MadeFolders made) {
    const lx::core::RegistryPlan plan = lx::core::made_folders_plan(made);
    if (plan.writes.empty()) return true;
    const lx::core::RegisterResult written = write_registry_plan(plan, installed_exe);
    return written.values_failed == 0 && written.values_written == static_cast<std::int32_t>(plan.writes.size());
}

lx::core::MadeFolders recorded_made_folders() {
    wchar_t data[64] = {};
    DWORD bytes = sizeof data - sizeof(wchar_t);  // room for a terminating NUL the value may lack
    const std::wstring key(lx::core::kUninstallKey);
    const std::wstring name(lx::core::kMadeFoldersValueName);
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, data, &bytes) !=
        ERROR_SUCCESS) {
        return {};
    }
    return lx::core::made_folders_from(data);
}

}  // namespace lx::win
