/*
 * Checks the steps of renaming a file: judging the typed name, choosing how much of it the box
 * selects, and wording a failure. The name check yields a `NameProblem`, which the text function
 * turns into words, so the first test runs both on the same table.
 */
#include "lx/core/files/new_name.h"

#include <gtest/gtest.h>

#include <string>

#include "lx/core/text/rename_text.h"

namespace lx::core {
namespace {

// The table also fixes which problem is reported when several could apply: three spaces are empty,
// not a trailing space, and a lone dot is a trailing dot. Device names match in either case and
// with an extension, even with a space before the dot as in "aux .png". The name holding a NUL is
// built with its length of 12, since a plain literal would end at the NUL. The limit is 255
// characters, extension included.
TEST(NewName, WhatTheFileSystemRefuses) {
    struct Case {
        std::wstring name;
        NameProblem problem;
    };
    const Case cases[] = {
        {L"holiday.jpg", NameProblem::none},
        {L"여름 바다 01.JPG", NameProblem::none},
        {L" leading space.png", NameProblem::none},
        {L".hidden", NameProblem::none},
        {L"a.b.c", NameProblem::none},
        {L"CONSOLE.jpg", NameProblem::none},  // only the device names themselves
        {L"COM10.jpg", NameProblem::none},
        {L"COM0", NameProblem::none},
        {L"xnul.jpg", NameProblem::none},
        {L"", NameProblem::empty},
        {L"   ", NameProblem::empty},
        {L"a:b.jpg", NameProblem::bad_character},
        {L"a\\b.jpg", NameProblem::bad_character},
        {L"a/b.jpg", NameProblem::bad_character},
        {L"what?.jpg", NameProblem::bad_character},
        {L"star*.jpg", NameProblem::bad_character},
        {L"\"quoted\".jpg", NameProblem::bad_character},
        {L"<a>.jpg", NameProblem::bad_character},
        {L"a|b.jpg", NameProblem::bad_character},
        {L"tab\there.jpg", NameProblem::bad_character},
        {std::wstring(L"nul\0byte.jpg", 12), NameProblem::bad_character},
        {L"\x1F.jpg", NameProblem::bad_character},
        {L"photo.", NameProblem::trailing_dot_or_space},
        {L"photo.jpg ", NameProblem::trailing_dot_or_space},
        {L".", NameProblem::trailing_dot_or_space},
        {L"..", NameProblem::trailing_dot_or_space},
        {L"CON", NameProblem::reserved_device},
        {L"con.jpg", NameProblem::reserved_device},
        {L"Nul.tar.gz", NameProblem::reserved_device},
        {L"aux .png", NameProblem::reserved_device},
        {L"PRN.txt", NameProblem::reserved_device},
        {L"com1.jpg", NameProblem::reserved_device},
        {L"COM9", NameProblem::reserved_device},
        {L"lpt5.bmp", NameProblem::reserved_device},
        {L"LPT\u00B9.jpg", NameProblem::reserved_device},
        {std::wstring(255, L'a'), NameProblem::none},
        {std::wstring(256, L'a'), NameProblem::too_long},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check_new_name(c.name), c.problem) << std::string(c.name.begin(), c.name.end());
        // Every refusal has its own words; a good name has none.
        EXPECT_EQ(rename_problem_text(c.problem).empty(), c.problem == NameProblem::none);
    }
}

// The last dot ends the stem, so "archive.tar.gz" gives the 11 characters of "archive.tar". A dot
// in first place would leave nothing to select, so ".hidden" counts whole.
TEST(NewName, TheBoxSelectsTheNameBeforeItsExtension) {
    EXPECT_EQ(name_stem_length(L"holiday.jpg"), 7u);
    EXPECT_EQ(name_stem_length(L"archive.tar.gz"), 11u);
    EXPECT_EQ(name_stem_length(L"README"), 6u);
    EXPECT_EQ(name_stem_length(L".hidden"), 7u);
    EXPECT_EQ(name_stem_length(L""), 0u);
}

// The codes are HRESULTs with the top bit set, hence the casts to a signed type. A name already
// taken gets its fixed text without a code; the other failures end with the code in hexadecimal.
TEST(RenameText, FailuresSayWhyWithTheirCode) {
    EXPECT_EQ(rename_failure_text(static_cast<std::int32_t>(0x800700B7u)), rename_taken_text);
    EXPECT_EQ(rename_failure_text(static_cast<std::int32_t>(0x80070020u)),
              L"다른 프로그램이 이 파일을 쓰고 있어 이름을 바꾸지 못했습니다. (0x80070020)");
    EXPECT_EQ(rename_failure_text(static_cast<std::int32_t>(0x80070005u)),
              L"이 파일의 이름을 바꿀 권한이 없습니다. (0x80070005)");
    EXPECT_EQ(rename_failure_text(static_cast<std::int32_t>(0x80004005u)), L"이름을 바꾸지 못했습니다. (0x80004005)");
}

}  // namespace
}  // namespace lx::core
