/*
 * Checks how absolute_path turns a name into a full path, with the process moved to a fresh
 * current folder for each test so that the result for a relative name can be built from a known
 * prefix.
 */
#include "src/win/files/absolute_path.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/win/temp_files.h"

namespace lx::win {
namespace {

// Runs the test in a folder of its own and goes back to the folder it was in.
class AbsolutePath : public testing::Test {
protected:
    void SetUp() override {
        wchar_t was[MAX_PATH];
        const DWORD length = GetCurrentDirectoryW(MAX_PATH, was);
        ASSERT_GT(length, 0u);
        ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
        before = was;
        folder = lx::test::fresh_folder(L"vesk_absolute_path");
        ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
    }
    // The current folder belongs to the whole process, so leaving it changed would reach tests
    // that run later in the same program.
    void TearDown() override { SetCurrentDirectoryW(before.c_str()); }

    std::wstring before;
    std::wstring folder;
};

TEST_F(AbsolutePath, ARelativeNameIsJoinedToTheCurrentFolder) {
    EXPECT_EQ(absolute_path(L"photo.jpg"), folder + L"\\photo.jpg");
    EXPECT_EQ(absolute_path(L".\\sub\\..\\photo.jpg"), folder + L"\\photo.jpg");
    EXPECT_EQ(absolute_path(L"Z:\\pics\\a.jpg"), L"Z:\\pics\\a.jpg") << "an absolute path stays";
    EXPECT_EQ(absolute_path(L""), L"");
}

TEST_F(AbsolutePath, APathLongerThanTheOldLimitComesBackWhole) {
    // The relative part alone is 150 + 1 + 150 + 1 + 9 = 311 characters, past MAX_PATH (260)
    // before the folder is put in front.
    const std::wstring deep = std::wstring(150, L'a') + L"\\" + std::wstring(150, L'b') + L"\\photo.jpg";
    const std::wstring made = absolute_path(deep);
    EXPECT_EQ(made, folder + L"\\" + deep);
    EXPECT_GT(made.size(), static_cast<std::size_t>(MAX_PATH));
}

}  // namespace
}  // namespace lx::win
