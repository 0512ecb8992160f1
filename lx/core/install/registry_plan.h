#pragma once
// The per-user registration as data: the values to write under HKEY_CURRENT_USER and the undo
// entries that remove them again, built from fixed names and the executable's own path only.
// The Windows side writes or undoes a plan; the two rules below are checked before anything is
// written. Nothing here touches the registry.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lx::core {

inline constexpr std::wstring_view kProgId = L"Vesk.Image.1";
inline constexpr std::wstring_view kAppName = L"Vesk";  // application key and RegisteredApplications value
inline constexpr std::wstring_view kExeFileName = L"vesk.exe";
inline constexpr std::wstring_view kDisplayName = L"뵹 Vesk";
inline constexpr std::wstring_view kDescription = L"사진을 즉시 열어 즉시 넘겨 보는 뷰어";
inline constexpr std::wstring_view kDisplayVersion = L"1.0";
// The program's entry in the list of installed programs.
inline constexpr std::wstring_view kUninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vesk";

// One value to write; every value is REG_SZ. An empty value name is the key's default value.
struct RegistryWrite {
    std::wstring key_path;  // relative to HKEY_CURRENT_USER, no leading "\", no hive name
    std::wstring value_name;
    std::wstring data;
};

// One undo entry: a named value of a key, or (empty value name) the key with its whole subtree.
struct RegistryUndo {
    std::wstring key_path;
    std::wstring value_name;
};

struct RegistryPlan {
    std::vector<RegistryWrite> writes;
    std::vector<RegistryUndo> undo;
};

enum class RegistryScope { per_user, machine };

// What writing a plan did.
struct RegisterResult {
    std::wstring exe_path;
    bool in_user_area = true;
    bool reversible = true;
    std::int32_t values_written = 0;
    std::int32_t values_failed = 0;
};

// ".jpg", ".jpeg", … : every extension the format table offers for file associations, in table order.
std::vector<std::wstring> registered_extensions();

// The whole registration for `exe_path`; only the per-user scope has entries. Only the path goes
// into values, always quoted where a command or icon reference holds it.
RegistryPlan build_registry_plan(RegistryScope scope, std::wstring_view exe_path);

// Rule 1: every key path is non-empty and names no hive and no empty component.
bool plan_in_user_area(const RegistryPlan& plan);
// Rule 2: every write is removed by some undo entry (a value entry of the same key and name, or a
// whole-key entry of the key or one of its ancestors).
bool plan_reversible(const RegistryPlan& plan);

// The keys an undo entry may leave empty, deepest first: a value entry's own key and its ancestors,
// or a whole-key entry's ancestors; never "Software" itself. Undo removes each while it
// holds nothing, so keys that registration created (such as a shared extension key it was the first
// to write) do not outlive it.
std::vector<std::wstring> keys_to_prune(const RegistryUndo& entry);

// The traces of the program's former name that the clean-up removes when it finds them.
std::vector<RegistryUndo> former_registry_entries();

}  // namespace lx::core
