/*
 * Checks the loading message: either kind of separator ends the folder part, and a path without a
 * file name, empty or ending in a separator, gives no lines at all.
 */
#include "lx/core/text/opening_text.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

TEST(OpeningText, SaysWhichFileIsComingByItsNameAlone) {
    struct Case {
        const wchar_t* path;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        {L"C:\\사진\\photo.jpg", {L"불러오는 중: photo.jpg"}},
        {L"Z:/tmp/큰 사진.png", {L"불러오는 중: 큰 사진.png"}},
        {L"photo.jpg", {L"불러오는 중: photo.jpg"}},
        {L"", {}},
        {L"C:\\folder\\", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(opening_message_lines(c.path), c.lines);
}

}  // namespace
}  // namespace lx::core
