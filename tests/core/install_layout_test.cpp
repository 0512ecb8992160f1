/*
 * Checks the path and command text used to install the program for one user and remove it again.
 * The functions under test return strings, lists or a registry plan, so the tests touch neither
 * disk nor registry. Installing records which folders were made, and removal reads that record
 * back to learn which may go. self_delete_command then builds one command line, or gives an empty
 * string if any part of it is unsuitable.
 */
#include "lx/core/install/install_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace lx::core {
namespace {

TEST(InstallLayout, FoldersAndFiles) {
    EXPECT_EQ(install_folder(L"C:\\Users\\민지\\AppData\\Local", L"vesk"),
              L"C:\\Users\\민지\\AppData\\Local\\Programs\\vesk");
    EXPECT_EQ(install_folder(L"C:\\Local\\", L"tarnel"), L"C:\\Local\\Programs\\tarnel");
    // Either kind of slash at the end of the base counts as its separator and is not doubled. What
    // is appended uses backslashes, so the result can hold both kinds.
    EXPECT_EQ(install_folder(L"C:/Local/", L"vesk"), L"C:/Local/Programs\\vesk");
    // An empty base stays empty; otherwise the result would be a relative path.
    EXPECT_EQ(install_folder(L"", L"vesk"), L"");

    EXPECT_EQ(installed_exe_path(L"D:\\p\\vesk"), L"D:\\p\\vesk\\vesk.exe");
    EXPECT_EQ(installed_exe_path(L"D:\\p\\vesk\\"), L"D:\\p\\vesk\\\\vesk.exe");  // a separator is always added
    EXPECT_EQ(installed_exe_path(L""), L"");
    EXPECT_EQ(installed_files(L"D:\\v"), (std::vector<std::wstring>{L"D:\\v\\vesk.exe", L"D:\\v\\vesk.ini"}));
    EXPECT_TRUE(installed_files(L"").empty());
    EXPECT_EQ(former_installed_files(L"D:\\t"), (std::vector<std::wstring>{L"D:\\t\\tarnel.exe", L"D:\\t\\tarnel.ini"}));
    EXPECT_EQ(default_apps_uri(), L"ms-settings:defaultapps?registeredAppUser=Vesk");
}

TEST(InstallLayout, SamePathIgnoresOnlyAsciiCaseSlashesAndTrailingSeparators) {
    // Both sides are normalised and then compared as text, without asking the file system. Two
    // empty results do not count as the same path, so an unknown path cannot match another unknown
    // one.
    struct Case { const wchar_t* a; const wchar_t* b; bool same; } cases[] = {
        {L"C:\\Users\\A\\vesk.exe", L"c:/users/a/VESK.EXE", true},
        {L"C:\\Programs\\vesk\\", L"C:\\Programs\\vesk", true},
        {L"C:\\Programs\\vesk\\\\", L"c:\\programs\\VESK", true},
        {L"C:\\PROGRA~1\\vesk.exe", L"C:\\Programs\\vesk.exe", false},  // no short-name expansion
        {L"C:\\사진\\Ä.exe", L"C:\\사진\\ä.exe", false},                 // no case folding beyond ASCII
        {L"", L"", false},
        {L"\\", L"/", false},  // both normalise to nothing
        {L"C:\\a", L"C:\\a\\b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(same_path(c.a, c.b), c.same) << testing::PrintToString(std::wstring(c.a));
    }
    // Normalising turns slashes into backslashes, lowers ASCII letters and drops separators at the
    // end.
    EXPECT_EQ(normalise_path(L"C:/Users/A\\"), L"c:\\users\\a");
}

TEST(InstallLayout, SelfDeleteCommandDeletesOnlyTheExecutableThenRemovesTheGivenFolders) {
    const std::wstring dir = L"C:\\Users\\민 지\\AppData\\Local\\Programs\\vesk";
    const std::wstring programs = L"C:\\Users\\민 지\\AppData\\Local\\Programs";
    // Windows does not delete an executable that is still running, so the command tries up to 61
    // times. While the file exists, a turn waits about a second, the gap between two pings, and
    // tries to delete it. Once it is gone, the else branch does the rest and exits the loop. On a
    // command line the loop variable takes a single percent sign.
    const std::wstring head = L"\"C:\\Windows\\system32\\cmd.exe\" /d /c for /l %i in (1,1,61) do (if exist \"" + dir +
                              L"\\vesk.exe\" (\"C:\\Windows\\system32\\ping.exe\" -n 2 127.0.0.1 >nul & del /f /q \"" +
                              dir + L"\\vesk.exe\") else (";
    // The order of the folders matters: rmdir without /s removes only an empty folder, so the
    // inner one must go before its parent. For the same reason a folder that still holds other
    // files stays.
    EXPECT_EQ(self_delete_command(L"C:\\Windows\\system32", dir, {dir, programs}),
              head + L"rmdir \"" + dir + L"\" & rmdir \"" + programs + L"\" & exit))");
    EXPECT_EQ(self_delete_command(L"C:\\Windows\\system32", dir, {}), head + L"exit))");
    // Brackets and spaces are safe inside the quotes.
    EXPECT_NE(self_delete_command(L"C:\\Windows\\system32", L"C:\\Users\\a (b)\\vesk", {}), L"");
}

TEST(InstallLayout, OnlyTheFoldersTheInstallRecordedAsMadeMayGo) {
    const std::wstring dir = L"C:\\L\\Programs\\vesk";
    // The record is one text relative to the base folder, not two flags: the last name alone means
    // only the install folder was made, and the longer form means its parent was made too.
    struct Case { MadeFolders made; const wchar_t* recorded; std::vector<std::wstring> paths; } cases[] = {
        {{false, false}, nullptr, {}},
        {{true, false}, L"vesk", {dir}},
        {{true, true}, L"Programs\\vesk", {dir, L"C:\\L\\Programs"}},
    };
    for (const Case& c : cases) {
        const RegistryPlan plan = made_folders_plan(c.made);
        EXPECT_TRUE(plan_in_user_area(plan));
        EXPECT_TRUE(plan_reversible(plan));
        if (c.recorded == nullptr) {
            // With nothing made, no value is written at all.
            EXPECT_TRUE(plan.writes.empty());
        } else {
            ASSERT_EQ(plan.writes.size(), 1u);
            EXPECT_EQ(plan.writes[0].key_path, kUninstallKey);
            EXPECT_EQ(plan.writes[0].value_name, kMadeFoldersValueName);
            EXPECT_EQ(plan.writes[0].data, c.recorded);
            // Reads back the very text that was written, so writer and reader must change
            // together.
            const MadeFolders back = made_folders_from(plan.writes[0].data);
            EXPECT_EQ(back.install_folder, c.made.install_folder);
            EXPECT_EQ(back.programs_folder, c.made.programs_folder);
        }
        EXPECT_EQ(made_folder_paths(dir, c.made), c.paths);
    }
    // Anything else read back means nothing was made.
    for (const wchar_t* other : {L"", L"VESK", L"Programs", L"..\\vesk", L"Programs\\vesk\\"}) {
        // Only the two exact texts are accepted. A change of case or a trailing backslash already
        // counts as nothing made, and removal then leaves the folders alone.
        const MadeFolders back = made_folders_from(other);
        EXPECT_FALSE(back.install_folder || back.programs_folder) << testing::PrintToString(std::wstring(other));
    }
    // Without an install folder there are no paths to give, even with both flags set.
    EXPECT_TRUE(made_folder_paths(L"", {true, true}).empty());
}

TEST(InstallLayout, APathTheCommandProcessorWouldReadNeverReachesACommandLine) {
    for (const wchar_t* dir : {L"C:\\Users\\100%\\vesk", L"C:\\Users\\%USERNAME%\\vesk", L"C:\\a^b\\vesk",
                               L"C:\\Tom & Jerry\\vesk", L"C:\\a|b\\vesk", L"C:\\a<b\\vesk", L"C:\\a>b\\vesk",
                               L"C:\\a\"b\\vesk", L"C:\\Hi!\\vesk"}) {
        // Each of these paths holds a character with a meaning of its own to cmd, such as % for
        // variables or & between commands. The path is refused, not escaped.
        EXPECT_FALSE(safe_on_command_line(dir)) << testing::PrintToString(std::wstring(dir));
        EXPECT_EQ(self_delete_command(L"C:\\Windows\\system32", dir, {}), L"") << testing::PrintToString(std::wstring(dir));
    }
    // The system folder, the install folder and the folders to remove are all checked. An empty
    // entry in the list refuses the whole command; it is not skipped.
    EXPECT_EQ(self_delete_command(L"C:\\Win&dows\\system32", L"C:\\v", {}), L"");
    EXPECT_EQ(self_delete_command(L"", L"C:\\v", {}), L"");
    EXPECT_EQ(self_delete_command(L"C:\\Windows\\system32", L"", {}), L"");
    EXPECT_EQ(self_delete_command(L"C:\\Windows\\system32", L"C:\\P\\v", {L"C:\\P&Q"}), L"");  // a folder to remove too
    EXPECT_EQ(self_delete_command(L"C:\\Windows\\system32", L"C:\\P\\v", {L""}), L"");
}

}  // namespace
}  // namespace lx::core
