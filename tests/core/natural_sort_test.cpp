#include "lx/core/files/natural_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "lx/core/files/natural_order.h"

namespace lx::core {
namespace {

using Names = std::vector<std::wstring>;

Names compare_sorted(Names names) {
    std::sort(names.begin(), names.end(), NaturalLess{});
    return names;
}

TEST(NaturalSort, SmallFolders) {
    Names names{L"a10.jpg", L"a9.jpg", L"A9.jpg", L"a09.jpg"};
    natural_sort(names);
    EXPECT_EQ(names, (Names{L"A9.jpg", L"a9.jpg", L"a09.jpg", L"a10.jpg"}));

    Names none;
    natural_sort(none);
    EXPECT_TRUE(none.empty());
    Names twice{L"b", L"a", L"b", L""};  // duplicates and an empty name are kept
    natural_sort(twice);
    EXPECT_EQ(twice, (Names{L"", L"a", L"b", L"b"}));
}

// Characters at the edges of the key's value code and of the digits, long numbers, long runs
// of zeros and long shared beginnings.
TEST(NaturalSort, MatchesTheComparisonOverGeneratedNames) {
    const std::wstring alphabet = L"0019aAzZ_./: \u00EE\u00EF\u00F0\u00FF\u0100\uAC00\uFFFF";
    std::mt19937 random(99);
    std::uniform_int_distribution<std::size_t> length(0, 14);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    Names names;
    for (int i = 0; i < 20000; ++i) {
        std::wstring name;
        if (i % 7 == 0) name = L"IMG_2024_0615_";  // a shared beginning longer than one slice
        for (std::size_t n = length(random); n > 0; --n) name.push_back(alphabet[pick(random)]);
        names.push_back(name);
    }
    for (const std::size_t run : {239u, 240u, 241u, 300u, 70000u}) {
        names.push_back(L"n" + std::wstring(run, L'7') + L".png");
        names.push_back(L"n" + std::wstring(run, L'0') + L"7.png");
        names.push_back(L"n" + std::wstring(run - 1, L'7') + L"8.png");
        names.push_back(L"N" + std::wstring(run, L'7') + L".png");
    }
    std::shuffle(names.begin(), names.end(), random);
    const Names expected = compare_sorted(names);
    // The order as positions leaves the names where they are and names them in the same order.
    const std::vector<std::uint32_t> order = natural_order_of(names);
    ASSERT_EQ(order.size(), names.size());
    Names by_order;
    for (const std::uint32_t at : order) by_order.push_back(names[at]);
    EXPECT_EQ(by_order, expected);
    natural_sort(names);
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(natural_order_of({}).empty());
    EXPECT_EQ(natural_order_of({L"b"}), (std::vector<std::uint32_t>{0}));
}

}  // namespace
}  // namespace lx::core
