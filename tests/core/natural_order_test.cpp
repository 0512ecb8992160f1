#include "lx/core/files/natural_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace lx::core {
namespace {

int sign(int v) { return (v > 0) - (v < 0); }

TEST(NaturalOrder, SortsNumbersByValueThenZerosThenCase) {
    std::vector<std::wstring> names{L"a10.jpg", L"a9.jpg", L"A9.jpg", L"a09.jpg"};
    std::sort(names.begin(), names.end(), NaturalLess{});
    EXPECT_EQ(names, (std::vector<std::wstring>{L"A9.jpg", L"a9.jpg", L"a09.jpg", L"a10.jpg"}));
}

TEST(NaturalOrder, PairsCompareAsExpected) {
    struct Case { std::wstring a, b; } before[] = {
        {L"img2", L"img10"},
        {L"7", L"007"},                 // fewer leading zeros first
        {L"Photo", L"photo"},           // upper case first, on a tie only
        {L"_x", L"a"},                  // '_' folds below 'a' although it is above 'A'
        {L"a1", L"ab"},                 // a digit against a letter compares as characters
        {L"abc", L"abcd"},              // a prefix first
        {L"a", L"a0"},
        {L"0", L"00"},
        {L"a1", L"A01"},                // leading zeros decide before case, wherever they are
        {L"A2b", L"a2B"},               // the first case difference decides
        {L"x1y02", L"x01y2"},           // the first zero difference decides
        {L"x99999999999999999999998", L"x99999999999999999999999"},  // beyond 64 bits
        {L"x9", L"x10000000000000000000000"},
        {L"a.jpg", L"a1.jpg"},          // '.' sorts below the digits
        {L"가1", L"가2"},
        {L"가", L"나"},
        {L"z", L"가"},                  // code units above ASCII after the letters
        {L"\uFF11", L"\uFF12"},         // full-width digits are plain characters
    };
    for (const auto& c : before) {
        EXPECT_EQ(natural_compare(c.a, c.b), -1) << testing::PrintToString(c.a);
        EXPECT_EQ(natural_compare(c.b, c.a), 1);
    }
    for (const wchar_t* same : {L"", L"a", L"007", L"IMG_0001.JPG", L"사진 1.png"}) {
        EXPECT_EQ(natural_compare(same, same), 0);
    }
}

TEST(NaturalOrder, FullWidthDigitsAreNotRunsOfNumbers) {
    // \uFF11\uFF10 ("10" in full width) sorts by its first character, not by value.
    EXPECT_EQ(natural_compare(L"\uFF11\uFF10", L"\uFF19"), -1);
}

// Names drawn from an alphabet that exercises digits, leading zeros, case and punctuation.
std::vector<std::wstring> generated_names(std::size_t count) {
    const std::wstring alphabet = L"0019aAbB._가";
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> length(0, 7);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::set<std::wstring> unique;
    while (unique.size() < count) {
        std::wstring name;
        for (std::size_t n = length(random); n > 0; --n) name.push_back(alphabet[pick(random)]);
        unique.insert(name);
    }
    return {unique.begin(), unique.end()};
}

TEST(NaturalOrder, IsAStrictTotalOrderOverGeneratedNames) {
    std::vector<std::wstring> names = generated_names(1500);
    for (const auto& a : names) {
        ASSERT_EQ(natural_compare(a, a), 0);
        for (const auto& b : names) {
            if (&a == &b) continue;
            const int ab = natural_compare(a, b);
            ASSERT_NE(ab, 0) << "distinct names compared equal";
            ASSERT_EQ(sign(ab), -sign(natural_compare(b, a)));
        }
    }
    // Sorted, every earlier name must precede every later one; an intransitive triple would break
    // this somewhere.
    std::sort(names.begin(), names.end(), NaturalLess{});
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            ASSERT_LT(natural_compare(names[i], names[j]), 0) << i << " " << j;
        }
    }
}

}  // namespace
}  // namespace lx::core
