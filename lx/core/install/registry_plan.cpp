#include "lx/core/install/registry_plan.h"

#include "lx/core/files/format_table.h"
#include "lx/core/files/path_helpers.h"

namespace lx::core {
namespace {

const std::wstring kProgIdKey = L"Software\\Classes\\" + std::wstring(kProgId);
const std::wstring kApplicationKey = L"Software\\Classes\\Applications\\" + std::wstring(kExeFileName);
const std::wstring kAppRootKey = L"Software\\" + std::wstring(kAppName);
const std::wstring kCapabilitiesKey = kAppRootKey + L"\\Capabilities";
constexpr std::wstring_view kRegisteredApplicationsKey = L"Software\\RegisteredApplications";

std::wstring quoted(std::wstring_view text) { return L"\"" + std::wstring(text) + L"\""; }

std::wstring open_with_progids_key(const std::wstring& extension) {
    return L"Software\\Classes\\" + extension + L"\\OpenWithProgids";
}

// True when `key` is `root` itself or lies below it (a prefix that ends at a "\").
bool key_within(std::wstring_view key, std::wstring_view root) {
    if (key.substr(0, root.size()) != root) return false;
    return key.size() == root.size() || key[root.size()] == L'\\';
}

bool covers(const RegistryUndo& u, const RegistryWrite& w) {
    if (!u.value_name.empty()) return w.key_path == u.key_path && w.value_name == u.value_name;
    return key_within(w.key_path, u.key_path);
}

bool key_path_in_user_area(std::wstring_view key) {
    if (key.empty()) return false;
    for (std::wstring_view bad : {L"HKEY_", L"HKLM", L"HKCU", L"HKCR", L"\\\\"}) {
        if (key.find(bad) != std::wstring_view::npos) return false;
    }
    return true;
}

}  // namespace

std::vector<std::wstring> registered_extensions() { return listed_extensions(); }

RegistryPlan build_registry_plan(RegistryScope scope, std::wstring_view exe_path) {
    RegistryPlan plan;
    if (scope != RegistryScope::per_user) return plan;
    const std::wstring exe(exe_path);
    const std::wstring open_command = quoted(exe) + L" \"%1\"";
    const std::wstring icon = quoted(exe) + L",0";
    const std::wstring display_name(kDisplayName);
    const std::vector<std::wstring> extensions = registered_extensions();
    auto write = [&plan](std::wstring key, std::wstring_view name, std::wstring data) {
        plan.writes.push_back({std::move(key), std::wstring(name), std::move(data)});
    };
    auto undo = [&plan](std::wstring key, std::wstring_view name) {
        plan.undo.push_back({std::move(key), std::wstring(name)});
    };

    write(kProgIdKey, L"", display_name + L" 이미지");
    write(kProgIdKey + L"\\DefaultIcon", L"", icon);
    write(kProgIdKey + L"\\shell\\open\\command", L"", open_command);
    undo(kProgIdKey, L"");

    write(kApplicationKey + L"\\shell\\open\\command", L"", open_command);
    write(kApplicationKey, L"FriendlyAppName", display_name);
    undo(kApplicationKey, L"");
    for (const std::wstring& ext : extensions) write(kApplicationKey + L"\\SupportedTypes", ext, L"");
    for (const std::wstring& ext : extensions) {
        write(open_with_progids_key(ext), kProgId, L"");
        // The shared per-extension key stays; only this program's value in it goes.
        undo(open_with_progids_key(ext), kProgId);
    }

    const std::wstring uninstall_key(kUninstallKey);
    write(uninstall_key, L"DisplayName", display_name);
    write(uninstall_key, L"DisplayVersion", std::wstring(kDisplayVersion));
    write(uninstall_key, L"DisplayIcon", exe);
    write(uninstall_key, L"Publisher", display_name);
    write(uninstall_key, L"InstallLocation", parent_folder(exe));
    write(uninstall_key, L"UninstallString", quoted(exe) + L" --uninstall");
    write(uninstall_key, L"NoModify", L"1");
    write(uninstall_key, L"NoRepair", L"1");
    undo(uninstall_key, L"");

    write(kCapabilitiesKey, L"ApplicationName", display_name);
    write(kCapabilitiesKey, L"ApplicationDescription", std::wstring(kDescription));
    write(kCapabilitiesKey, L"ApplicationIcon", icon);
    for (const std::wstring& ext : extensions) write(kCapabilitiesKey + L"\\FileAssociations", ext, std::wstring(kProgId));
    undo(kAppRootKey, L"");

    write(std::wstring(kRegisteredApplicationsKey), kAppName, kCapabilitiesKey);
    undo(std::wstring(kRegisteredApplicationsKey), kAppName);
    return plan;
}

bool plan_in_user_area(const RegistryPlan& plan) {
    for (const RegistryWrite& w : plan.writes) {
        if (!key_path_in_user_area(w.key_path)) return false;
    }
    for (const RegistryUndo& u : plan.undo) {
        if (!key_path_in_user_area(u.key_path)) return false;
    }
    return true;
}

bool plan_reversible(const RegistryPlan& plan) {
    for (const RegistryWrite& w : plan.writes) {
        bool covered = false;
        for (const RegistryUndo& u : plan.undo) {
            if (covers(u, w)) {
                covered = true;
                break;
            }
        }
        if (!covered) return false;
    }
    return true;
}

std::vector<std::wstring> keys_to_prune(const RegistryUndo& entry) {
    std::vector<std::wstring> keys;
    std::wstring key = entry.key_path;
    if (entry.value_name.empty()) {
        const std::size_t separator = key.rfind(L'\\');
        key = separator == std::wstring::npos ? std::wstring() : key.substr(0, separator);
    }
    while (!key.empty() && key != L"Software") {
        keys.push_back(key);
        const std::size_t separator = key.rfind(L'\\');
        key = separator == std::wstring::npos ? std::wstring() : key.substr(0, separator);
    }
    return keys;
}

std::vector<RegistryUndo> former_registry_entries() {
    std::vector<RegistryUndo> entries;
    entries.push_back({L"Software\\Classes\\Tarnel.Image.1", L""});
    entries.push_back({L"Software\\Classes\\Applications\\tarnel.exe", L""});
    for (const std::wstring& ext : registered_extensions()) entries.push_back({open_with_progids_key(ext), L"Tarnel.Image.1"});
    entries.push_back({L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnel", L""});
    entries.push_back({L"Software\\Tarnel", L""});
    entries.push_back({std::wstring(kRegisteredApplicationsKey), L"Tarnel"});
    return entries;
}

}  // namespace lx::core
