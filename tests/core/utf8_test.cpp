/*
 * Checks both directions of the conversion between wide strings and UTF-8: well-formed text
 * survives the round trip, and malformed bytes become U+FFFD.
 */
#include "lx/core/text/utf8.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

TEST(Utf8, RoundTripsKoreanAndAstralText) {
    const std::wstring samples[] = {L"", L"abc", L"뵹 Vesk", L"사진 — 1:1", L"\U0001F600x"};
    for (const auto& s : samples) EXPECT_EQ(from_utf8(to_utf8(s)), s);
    EXPECT_EQ(to_utf8(L"뵹"), "\xEB\xB5\xB9");
    EXPECT_EQ(to_utf8(L"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(Utf8, MalformedInputBecomesReplacement) {
    // One broken sequence gives one U+FFFD, not one per byte: the three bytes ED A0 80 come back
    // as a single mark.
    struct Case { std::string in; std::wstring out; } cases[] = {
        {"\xFF", L"\uFFFD"},
        {"a\xEB\xB5", L"a\uFFFD"},            // truncated at the end
        {"\xEB\xB5z", L"\uFFFDz"},            // truncated before an ASCII byte
        {"\xC0\xAF", L"\uFFFD"},              // over-long form
        {"\xED\xA0\x80", L"\uFFFD"},          // encoded surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(from_utf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace lx::core
