#include "src/win/install/registry_writer.h"

#include <windows.h>

#include <string>

#include "src/win/install/system_paths.h"

namespace lx::win {

using lx::core::RegisterResult;
using lx::core::RegistryPlan;
using lx::core::RegistryUndo;

RegisterResult write_registry_plan(const RegistryPlan& plan, std::wstring_view exe_path) {
    RegisterResult result;
    result.exe_path = std::wstring(exe_path);
    if (exe_path.empty()) return result;
    result.in_user_area = lx::core::plan_in_user_area(plan);
    result.reversible = lx::core::plan_reversible(plan);
    if (!result.in_user_area || !result.reversible) return result;

    for (const lx::core::RegistryWrite& w : plan.writes) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, w.key_path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                            nullptr, &key, nullptr) != ERROR_SUCCESS) {
            ++result.values_failed;
            continue;
        }
        // The byte count includes the terminating NUL, so an empty string is two bytes.
        const DWORD bytes = static_cast<DWORD>((w.data.size() + 1) * sizeof(wchar_t));
        const LSTATUS set = RegSetValueExW(key, w.value_name.empty() ? nullptr : w.value_name.c_str(), 0, REG_SZ,
                                           reinterpret_cast<const BYTE*>(w.data.c_str()), bytes);
        RegCloseKey(key);
        if (set == ERROR_SUCCESS) ++result.values_written;
        else ++result.values_failed;
    }
    return result;
}

RegisterResult register_exe(std::wstring_view exe_path) {
    if (exe_path.empty()) return write_registry_plan({}, exe_path);
    return write_registry_plan(lx::core::build_registry_plan(lx::core::RegistryScope::per_user, exe_path), exe_path);
}

namespace {

bool key_is_empty(const std::wstring& key_path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key_path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    DWORD subkeys = 0;
    DWORD values = 0;
    const LSTATUS status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                                            nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && subkeys == 0 && values == 0;
}

bool undo_one(const RegistryUndo& entry) {
    if (entry.value_name.empty()) {
        const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, entry.key_path.c_str());
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    HKEY key = nullptr;
    const LSTATUS opened = RegOpenKeyExW(HKEY_CURRENT_USER, entry.key_path.c_str(), 0, KEY_SET_VALUE, &key);
    if (opened == ERROR_FILE_NOT_FOUND) return true;  // no key, so no value
    if (opened != ERROR_SUCCESS) return false;
    const LSTATUS deleted = RegDeleteValueW(key, entry.value_name.c_str());
    RegCloseKey(key);
    return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}

}  // namespace

bool undo_registry_entry(const RegistryUndo& entry) {
    if (!undo_one(entry)) return false;
    // Keys left holding nothing go too (a key with anything in it stays); this is tidying, not undo,
    // so it never counts as a failure.
    for (const std::wstring& key : lx::core::keys_to_prune(entry)) {
        if (!key_is_empty(key) || RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str()) != ERROR_SUCCESS) break;
    }
    return true;
}

bool registry_trace_present(const RegistryUndo& entry) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, entry.key_path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return false;
    }
    const bool present = entry.value_name.empty() ||
                         RegQueryValueExW(key, entry.value_name.c_str(), nullptr, nullptr, nullptr, nullptr) ==
                             ERROR_SUCCESS;
    RegCloseKey(key);
    return present;
}

void unregister_all(std::int32_t& done, std::int32_t& failed) {
    // The undo list does not depend on the path, so any copy of the program can undo any other's.
    const RegistryPlan plan = lx::core::build_registry_plan(lx::core::RegistryScope::per_user, current_exe_path());
    for (const RegistryUndo& entry : plan.undo) {
        if (undo_registry_entry(entry)) ++done;
        else ++failed;
    }
}

}  // namespace lx::win
