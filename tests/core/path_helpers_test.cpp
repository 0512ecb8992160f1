/*
 * Checks splitting a path into file name and parent folder, and joining the two again. The parent
 * drops its last separator except at a root, where "C:" alone would mean the drive's current
 * folder instead.
 */
#include "lx/core/files/path_helpers.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

// With no separator the whole path is the name, even "C:x.jpg", and the parent is empty.
TEST(PathHelpers, FileNameAndParentFolder) {
    struct Case { const wchar_t* path; const wchar_t* name; const wchar_t* parent; } cases[] = {
        {L"D:\\pics\\x.jpg", L"x.jpg", L"D:\\pics"},
        {L"C:\\x.jpg", L"x.jpg", L"C:\\"},              // a drive root keeps its separator
        {L"C:/x.jpg", L"x.jpg", L"C:/"},
        {L"\\x.jpg", L"x.jpg", L"\\"},
        {L"x.jpg", L"x.jpg", L""},
        {L"C:x.jpg", L"C:x.jpg", L""},
        {L"a/b\\c.png", L"c.png", L"a/b"},              // the last separator of either kind
        {L"\\\\server\\share\\사진.jpg", L"사진.jpg", L"\\\\server\\share"},
        {L"D:\\pics\\", L"", L"D:\\pics"},
        {L"", L"", L""},
        {L"ab\\c", L"c", L"ab"},                        // p = 2 without a colon is no drive
    };
    for (const auto& c : cases) {
        EXPECT_EQ(file_name(c.path), c.name) << testing::PrintToString(std::wstring(c.path));
        EXPECT_EQ(parent_folder(c.path), c.parent) << testing::PrintToString(std::wstring(c.path));
    }
}

// An empty folder adds no separator, so a bare name does not turn into a path from the root.
TEST(PathHelpers, JoinPutsOneSeparator) {
    EXPECT_EQ(join_path(L"", L"x.jpg"), L"x.jpg");
    EXPECT_EQ(join_path(L"D:\\pics", L"x.jpg"), L"D:\\pics\\x.jpg");
    EXPECT_EQ(join_path(L"C:\\", L"x.jpg"), L"C:\\x.jpg");
    EXPECT_EQ(join_path(L"Z:/tmp/", L"x.jpg"), L"Z:/tmp/x.jpg");
    // The root's kept separator must not be doubled when the parts are joined again.
    EXPECT_EQ(join_path(parent_folder(L"C:\\x.jpg"), file_name(L"C:\\x.jpg")), L"C:\\x.jpg");
}

}  // namespace
}  // namespace lx::core
