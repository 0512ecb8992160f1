/*
 * Checks the list of registry values written at installation and the list of entries that takes
 * them back. The plan is plain data, so the tests compare rows and append entries to a good plan
 * to break one rule at a time. plan_in_user_area judges every key path, and plan_reversible asks
 * whether each write is covered by an undo entry. keys_to_prune names the parent keys to look at
 * after an undo, and former_registry_entries gives the same kind of undo list for another program
 * name.
 */
#include "lx/core/install/registry_plan.h"

#include <gtest/gtest.h>

#include <string>

namespace lx::core {
namespace {

// The user folder has letters outside ASCII, so a narrowing conversion on the way into the plan
// would show up in the compared rows.
const std::wstring kExe = L"C:\\Users\\민지\\AppData\\Local\\Programs\\vesk\\vesk.exe";
// Key paths start below the hive and never name one; a hive name as a component is what
// plan_in_user_area rejects.
const std::wstring kProg = L"Software\\Classes\\Vesk.Image.1";
const std::wstring kApp = L"Software\\Classes\\Applications\\vesk.exe";
const std::wstring kUninstall = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vesk";
const std::wstring kCaps = L"Software\\Vesk\\Capabilities";

std::wstring row(const RegistryWrite& w) { return w.key_path + L" | " + w.value_name + L" | " + w.data; }
// An undo entry with an empty value name stands for the whole key with its subkeys; with a name,
// for that one value. In a write, the empty name is the key's default value.
std::wstring row(const RegistryUndo& u) { return u.key_path + L" | " + u.value_name; }

// The 25 extensions and their order fix the row numbers in the tests below, where each run of
// extensions goes from .jpg to .rw2.
TEST(RegistryPlan, ExtensionsComeFromTheFormatTableInItsOrder) {
    const std::vector<std::wstring> expected = {L".jpg", L".jpeg", L".jpe", L".jfif", L".png", L".gif", L".bmp",
                                                L".dib", L".tif", L".tiff", L".webp", L".heic", L".heif", L".hif",
                                                L".avif", L".avifs", L".jxl", L".arw", L".cr2", L".cr3", L".nef",
                                                L".dng", L".orf", L".raf", L".rw2"};
    EXPECT_EQ(registered_extensions(), expected);
}

TEST(RegistryPlan, WritesAndUndoEntriesInTheirOrder) {
    const RegistryPlan plan = build_registry_plan(RegistryScope::per_user, kExe);
    // 5 + 25 + 25 + 8 + 3 + 25 + 1 = 92. Each extension accounts for three writes but one undo
    // entry, so one more extension would change the totals to 95 and 31 and shift the later rows.
    // ASSERT stops here before the indexing below could run past the end.
    ASSERT_EQ(plan.writes.size(), 92u);
    ASSERT_EQ(plan.undo.size(), 30u);
    // Both paths are quoted, so one with spaces stays a single argument when the shell puts the
    // picture's name in place of %1.
    const std::wstring open = L"\"" + kExe + L"\" \"%1\"";
    const std::wstring icon = L"\"" + kExe + L"\",0";
    // Writes at fixed places: 0-4 ProgID and application, 5-29 supported types, 30-54 open-with
    // lists, 55-62 uninstall entry, 63-65 capabilities, 66-90 associations, 91 registered application.
    const std::pair<std::size_t, RegistryWrite> writes[] = {
        {0, {kProg, L"", L"뵹 Vesk 이미지"}},
        {1, {kProg + L"\\DefaultIcon", L"", icon}},
        {2, {kProg + L"\\shell\\open\\command", L"", open}},
        {3, {kApp + L"\\shell\\open\\command", L"", open}},
        {4, {kApp, L"FriendlyAppName", L"뵹 Vesk"}},
        {5, {kApp + L"\\SupportedTypes", L".jpg", L""}},
        {29, {kApp + L"\\SupportedTypes", L".rw2", L""}},
        {30, {L"Software\\Classes\\.jpg\\OpenWithProgids", L"Vesk.Image.1", L""}},
        {54, {L"Software\\Classes\\.rw2\\OpenWithProgids", L"Vesk.Image.1", L""}},
        {55, {kUninstall, L"DisplayName", L"뵹 Vesk"}},
        {56, {kUninstall, L"DisplayVersion", L"1.0"}},
        {57, {kUninstall, L"DisplayIcon", kExe}},
        {58, {kUninstall, L"Publisher", L"뵹 Vesk"}},
        {59, {kUninstall, L"InstallLocation", L"C:\\Users\\민지\\AppData\\Local\\Programs\\vesk"}},
        {60, {kUninstall, L"UninstallString", L"\"" + kExe + L"\" --uninstall"}},
        {61, {kUninstall, L"NoModify", L"1"}},
        {62, {kUninstall, L"NoRepair", L"1"}},
        {63, {kCaps, L"ApplicationName", L"뵹 Vesk"}},
        {64, {kCaps, L"ApplicationDescription", L"사진을 즉시 열어 즉시 넘겨 보는 뷰어"}},
        {65, {kCaps, L"ApplicationIcon", icon}},
        {66, {kCaps + L"\\FileAssociations", L".jpg", L"Vesk.Image.1"}},
        {90, {kCaps + L"\\FileAssociations", L".rw2", L"Vesk.Image.1"}},
        {91, {L"Software\\RegisteredApplications", L"Vesk", kCaps}},
    };
    for (const auto& [index, expected] : writes) EXPECT_EQ(row(plan.writes[index]), row(expected)) << index;

    // 25 undo entries remove one value each from the open-with lists, since other programs keep
    // values under the same keys. Supported types and file associations need no entries of their
    // own: they lie below kApp and Software\Vesk, which go as whole keys.
    const std::pair<std::size_t, RegistryUndo> undo[] = {
        {0, {kProg, L""}},
        {1, {kApp, L""}},
        {2, {L"Software\\Classes\\.jpg\\OpenWithProgids", L"Vesk.Image.1"}},
        {26, {L"Software\\Classes\\.rw2\\OpenWithProgids", L"Vesk.Image.1"}},
        {27, {kUninstall, L""}},
        {28, {L"Software\\Vesk", L""}},
        {29, {L"Software\\RegisteredApplications", L"Vesk"}},
    };
    for (const auto& [index, expected] : undo) EXPECT_EQ(row(plan.undo[index]), row(expected)) << index;

    EXPECT_TRUE(plan_in_user_area(plan));
    EXPECT_TRUE(plan_reversible(plan));
}

// The machine scope gives an empty plan, not an error, so a caller that runs through it writes
// nothing.
TEST(RegistryPlan, OnlyThePerUserScopeHasEntries) {
    const RegistryPlan plan = build_registry_plan(RegistryScope::machine, kExe);
    EXPECT_TRUE(plan.writes.empty());
    EXPECT_TRUE(plan.undo.empty());
}

// The path is judged component by component: a hive name is refused in second place too, as in
// Software\HKCU, and a doubled backslash counts as an empty component.
TEST(RegistryPlan, AKeyPathNamingAHiveOrAnEmptyComponentLeavesTheUserArea) {
    for (const wchar_t* bad : {L"HKLM\\Software\\Vesk", L"HKEY_LOCAL_MACHINE\\Software", L"Software\\HKCU",
                               L"HKCR\\.jpg", L"Software\\\\Vesk", L""}) {
        RegistryPlan in_writes = build_registry_plan(RegistryScope::per_user, kExe);
        in_writes.writes.push_back({bad, L"x", L"y"});
        // The matching undo entry covers the bad write, which keeps the plan reversible and leaves
        // the user-area rule as the one broken.
        in_writes.undo.push_back({bad, L""});
        EXPECT_FALSE(plan_in_user_area(in_writes)) << testing::PrintToString(std::wstring(bad));
        EXPECT_TRUE(plan_reversible(in_writes));  // the message then comes from the first rule alone

        RegistryPlan in_undo = build_registry_plan(RegistryScope::per_user, kExe);
        // Here the bad path is among the undo entries alone, so a check that looked just at the
        // writes would miss it.
        in_undo.undo.push_back({bad, L"x"});
        EXPECT_FALSE(plan_in_user_area(in_undo)) << testing::PrintToString(std::wstring(bad));
    }
    // Case-sensitive: a lower-case look-alike is an ordinary key name.
    RegistryPlan lower = build_registry_plan(RegistryScope::per_user, kExe);
    lower.undo.push_back({L"Software\\hklm", L""});
    EXPECT_TRUE(plan_in_user_area(lower));
}

TEST(RegistryPlan, AWriteIsCoveredOnlyByItsOwnValueOrAnAncestorKey) {
    // The undo entry for the key Software\Vesk covers that key and everything below it, at any
    // depth. Under RegisteredApplications the undo names a single value, so a write beside it
    // stays uncovered. Keys and names are compared with their letter case.
    struct Case { const wchar_t* key; const wchar_t* name; bool covered; } cases[] = {
        {L"Software\\Vesk", L"x", true},
        {L"Software\\Vesk\\Capabilities\\FileAssociations\\deep", L"x", true},
        {L"Software\\VeskX", L"x", false},  // a common prefix that does not end at a "\"
        {L"Software\\VeskX\\Capabilities", L"", false},
        {L"Software\\RegisteredApplications", L"Vesk", true},
        {L"Software\\RegisteredApplications", L"VeskOther", false},
        {L"Software\\RegisteredApplications", L"vesk", false},
        {L"Software\\Classes\\.jpg\\OpenWithProgids", L"Other.1", false},  // the shared key is not ours
        {L"software\\vesk", L"x", false},
    };
    for (const Case& c : cases) {
        RegistryPlan plan = build_registry_plan(RegistryScope::per_user, kExe);
        plan.writes.push_back({c.key, c.name, L""});
        EXPECT_EQ(plan_reversible(plan), c.covered) << testing::PrintToString(std::wstring(c.key));
        // The added paths are all ordinary user-area keys, so the outcome above comes from
        // coverage and nothing else.
        EXPECT_TRUE(plan_in_user_area(plan));
    }
}

TEST(RegistryPlan, UndoPrunesTheKeysItMayLeaveEmptyButNeverTheRoots) {
    using Keys = std::vector<std::wstring>;
    // A removed value may leave its own key empty, so the list starts with that key. It runs from
    // the deepest key upwards, since a parent can become empty only after its child is gone, and
    // it ends before Software.
    EXPECT_EQ(keys_to_prune({L"Software\\Classes\\.jpg\\OpenWithProgids", L"Vesk.Image.1"}),
              (Keys{L"Software\\Classes\\.jpg\\OpenWithProgids", L"Software\\Classes\\.jpg", L"Software\\Classes"}));
    EXPECT_EQ(keys_to_prune({L"Software\\RegisteredApplications", L"Vesk"}), (Keys{L"Software\\RegisteredApplications"}));
    // Here the undo takes the whole key, so the list starts at its parent.
    EXPECT_EQ(keys_to_prune({L"Software\\Classes\\Applications\\vesk.exe", L""}),
              (Keys{L"Software\\Classes\\Applications", L"Software\\Classes"}));
    EXPECT_EQ(keys_to_prune({L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vesk", L""}),
              (Keys{L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", L"Software\\Microsoft\\Windows\\CurrentVersion",
                    L"Software\\Microsoft\\Windows", L"Software\\Microsoft"}));
    // The parent is Software itself, which is never offered for pruning; the same holds below for
    // a value directly in Software.
    EXPECT_EQ(keys_to_prune({L"Software\\Vesk", L""}), Keys{});
    EXPECT_EQ(keys_to_prune({L"Software\\Classes\\Vesk.Image.1", L""}), Keys{L"Software\\Classes"});
    EXPECT_EQ(keys_to_prune({L"Software", L"x"}), Keys{});
}

TEST(RegistryPlan, FormerNameEntries) {
    const std::vector<RegistryUndo> entries = former_registry_entries();
    // The number and the places match the undo list of the plan above: two keys, 25 open-with
    // values, the uninstall key, the program's own key and the registered-application value.
    ASSERT_EQ(entries.size(), 30u);
    EXPECT_EQ(row(entries[0]), L"Software\\Classes\\Tarnel.Image.1 | ");
    EXPECT_EQ(row(entries[1]), L"Software\\Classes\\Applications\\tarnel.exe | ");
    EXPECT_EQ(row(entries[2]), L"Software\\Classes\\.jpg\\OpenWithProgids | Tarnel.Image.1");
    EXPECT_EQ(row(entries[26]), L"Software\\Classes\\.rw2\\OpenWithProgids | Tarnel.Image.1");
    EXPECT_EQ(row(entries[27]), L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnel | ");
    EXPECT_EQ(row(entries[28]), L"Software\\Tarnel | ");
    EXPECT_EQ(row(entries[29]), L"Software\\RegisteredApplications | Tarnel");
}

}  // namespace
}  // namespace lx::core
