/*
 * Tests the program and arguments that show a file selected in Explorer, built from the Windows
 * folder and the file's path.
 */
#include "lx/core/files/explorer_command.h"

#include <gtest/gtest.h>

#include <string>

namespace lx::core {
namespace {

TEST(ExplorerCommand, StartsTheWindowsFoldersExplorerWithTheFileSelected) {
    struct Case {
        std::wstring windows_folder;
        std::wstring path;
        std::wstring program;
        // The path is quoted after the comma, which keeps a name with spaces in one piece.
        std::wstring arguments;
    } cases[] = {
        {L"C:\\Windows", L"D:\\my pics\\a.jpg", L"C:\\Windows\\explorer.exe", L"/select,\"D:\\my pics\\a.jpg\""},
        {L"C:\\Windows\\", L"\\\\server\\share\\b.png", L"C:\\Windows\\explorer.exe",
         L"/select,\"\\\\server\\share\\b.png\""},
        {L"", L"D:\\a.jpg", L"", L""},  // no Windows folder: nothing is started by a bare name
    };
    // A Windows folder ending in a backslash, like a drive root, must not get a second one.
    for (const Case& c : cases) {
        const ExplorerCommand command = explorer_select_command(c.windows_folder, c.path);
        EXPECT_EQ(command.program, c.program) << c.windows_folder;
        EXPECT_EQ(command.arguments, c.arguments) << c.windows_folder;
    }
}

}  // namespace
}  // namespace lx::core
