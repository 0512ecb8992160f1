// The folder's orders as tables: each row lists files in a scrambled order and names the order
// they must come out in, forward and reversed; then the list's own moves under a non-name order
// (a change lands at its place, the current entry follows its file), and the sibling folder choice.

#include "lx/core/files/sort_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lx/core/files/file_list.h"
#include "lx/core/files/sibling_folders.h"

namespace lx::core {
namespace {

using Names = std::vector<std::wstring>;

// A capture time of 0 leaves the last field false, so the file counts as one whose time has not
// been read. Write times are small made-up numbers, since only their order matters; capture times
// are written as year, month, day, hour, minute and second run together.
ListedFile file(const wchar_t* name, std::uint64_t size, std::uint64_t written, std::uint64_t taken = 0) {
    return {name, {size, written}, taken, taken != 0};
}

struct OrderCase {
    const char* what;
    SortKey key;
    std::vector<ListedFile> files;  // any order
    // Only the forward order is listed; the test derives the reversed one from it.
    Names forward;
};

class SortOrders : public ::testing::TestWithParam<OrderCase> {};

// Reversed must be the exact mirror image, ties included. In the size row, c (20), a (300), b
// (300) becomes b, a, c, so the names of equal files run backwards too.
TEST_P(SortOrders, SortForwardAndExactlyBackwardsReversed) {
    const OrderCase& c = GetParam();
    for (const bool reversed : {false, true}) {
        // A fresh copy for each direction, so both sorts start from the scrambled order of the
        // row.
        std::vector<ListedFile> files = c.files;
        const SortOrder order{c.key, reversed};
        std::sort(files.begin(), files.end(), [order](const ListedFile& a, const ListedFile& b) { return sorts_before(a, b, order); });
        Names names;
        for (const ListedFile& f : files) names.push_back(f.name);
        Names expected = c.forward;
        if (reversed) std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << c.what << (reversed ? " (reversed)" : "");
    }
}

// In the taken row c.jpg leads with its 2023 time although it was written last, at 99. a.jpg and
// b.jpg share one capture time and go by name. y.jpg (40) and z.jpg (50) have none, so they follow
// all the timed files in order of writing.
INSTANTIATE_TEST_SUITE_P(
    Table, SortOrders,
    ::testing::Values(
        OrderCase{"name: natural, digits by value", SortKey::name,
                  {file(L"img10.jpg", 1, 1), file(L"img2.jpg", 1, 1), file(L"IMG1.jpg", 1, 1)},
                  {L"IMG1.jpg", L"img2.jpg", L"img10.jpg"}},
        OrderCase{"taken: by time, ties by name, none after by modified time", SortKey::taken,
                  {file(L"z.jpg", 1, 50), file(L"b.jpg", 1, 9, 20240101120000), file(L"a.jpg", 1, 1, 20240101120000),
                   file(L"y.jpg", 1, 40), file(L"c.jpg", 1, 99, 20231231235959)},
                  {L"c.jpg", L"a.jpg", L"b.jpg", L"y.jpg", L"z.jpg"}},
        OrderCase{"modified: by write time, ties by name", SortKey::modified,
                  {file(L"b.jpg", 1, 5), file(L"c.jpg", 1, 2), file(L"a.jpg", 9, 5)},
                  {L"c.jpg", L"a.jpg", L"b.jpg"}},
        OrderCase{"size: smallest first, ties by name", SortKey::size,
                  {file(L"b.jpg", 300, 1), file(L"a.jpg", 300, 1), file(L"c.jpg", 20, 1)},
                  {L"c.jpg", L"a.jpg", L"b.jpg"}},
        OrderCase{"type: extension without case, then name; none first", SortKey::type,
                  {file(L"b.PNG", 1, 1), file(L"a.png", 1, 1), file(L"z.gif", 1, 1), file(L"c.jpg", 1, 1),
                   file(L"noext", 1, 1)},
                  {L"noext", L"z.gif", L"c.jpg", L"a.png", L"b.PNG"}}));

TEST(SortOrder, KeysCycleAndHaveTheirWordsAndTexts) {
    SortKey key = SortKey::name;
    Names labels;
    // Starting at name and taking sort_key_count steps must end at name again with each label met
    // in order, so a new key needs the count, the cycle, the word and the label changed together.
    for (int i = 0; i < sort_key_count; ++i) {
        EXPECT_EQ(sort_key_from_word(sort_key_word(key)), key);
        labels.emplace_back(sort_key_label(key));
        key = next_sort_key(key);
    }
    EXPECT_EQ(key, SortKey::name) << "S comes back to the name order";
    EXPECT_EQ(labels, (Names{L"이름", L"찍은 날짜", L"수정한 날짜", L"크기", L"종류"}));
    EXPECT_EQ(sort_order_text({SortKey::taken, false}), L"정렬: 찍은 날짜");
    EXPECT_EQ(sort_order_text({SortKey::size, true}), L"정렬: 크기 (거꾸로)");
    EXPECT_FALSE(sort_key_from_word("Taken").has_value());
}

TEST(SortOrder, CaptureTimesReadAsNumbersInTheirOrder) {
    // The digits are joined into one number from the year down to the second, so comparing numbers
    // compares times. Both - and : are taken between the date parts.
    EXPECT_EQ(capture_time_value("2024-05-01 12:34:56"), 20240501123456u);
    EXPECT_EQ(capture_time_value("2024:05:01 12:34:56"), 20240501123456u);
    EXPECT_LT(capture_time_value("2023-12-31 23:59:59"), capture_time_value("2024-01-01 00:00:00"));
    for (const char* bad : {"", "0000:00:00 00:00:00", "2024-13-01 00:00:00", "2024-05-01T12:34:56", "2024-05-01 12:34",
                            "20x4-05-01 12:34:56"}) {
        // Malformed text gives 0, the same value as no capture time, so such a file sorts among
        // the untimed ones by its write time.
        EXPECT_EQ(capture_time_value(bad), 0u) << bad;
    }
}

// The list under the date-taken order: a new file lands by its modified time until its capture
// time comes, then moves to its place; the current entry keeps naming its file through it all.
TEST(SortedFileList, ChangesLandAtTheirPlaceAndTheCurrentEntryFollowsItsFile) {
    FileList list;
    list.set_order({SortKey::taken, false});
    list.assign(L"D:\\pics", {file(L"a.jpg", 1, 30), file(L"b.jpg", 1, 10), file(L"c.jpg", 1, 20)});
    // No capture times are known yet, so the write times decide: b (10), c (20), a (30).
    EXPECT_EQ(list.names(), (Names{L"b.jpg", L"c.jpg", L"a.jpg"}));
    list.select_name(L"c.jpg");
    // a.jpg (2020) and b.jpg (2021) move ahead of c.jpg. The 0 given for c.jpg is an answer too:
    // it marks the file as read, so it is not asked for again.
    EXPECT_TRUE(list.take_capture_times({file(L"a.jpg", 1, 30, 20200101000000), file(L"b.jpg", 1, 10, 20210101000000),
                                         file(L"c.jpg", 1, 20, 0)}));
    EXPECT_EQ(list.names(), (Names{L"a.jpg", L"b.jpg", L"c.jpg"}));
    EXPECT_EQ(list.name_at(list.current()), L"c.jpg");
    EXPECT_TRUE(list.without_capture_time().empty()) << "c.jpg was read: it has none";
    // d.jpg has no capture time yet, so it goes behind the timed a and b, and its write time 15
    // puts it before c (20).
    list.apply({FolderChangeKind::added, L"d.jpg", {}, {1, 15}});
    EXPECT_EQ(list.names(), (Names{L"a.jpg", L"b.jpg", L"d.jpg", L"c.jpg"}));
    ASSERT_EQ(list.without_capture_time().size(), 1u);
    // The 2019 capture time is the earliest of all and takes d.jpg from third place to first.
    list.take_capture_times({file(L"d.jpg", 1, 15, 20190101000000)});
    EXPECT_EQ(list.names(), (Names{L"d.jpg", L"a.jpg", L"b.jpg", L"c.jpg"}));
    EXPECT_EQ(list.name_at(list.current()), L"c.jpg");
    // Written anew, a.jpg's time is read again; meanwhile it goes by its new write time.
    list.apply({FolderChangeKind::changed, L"a.jpg", {}, {2, 5}});
    // The new stamp dropped a.jpg's 2020 time, so it falls behind d and b, which are timed, and
    // its write time 5 puts it before e's later self, c.jpg (20).
    EXPECT_EQ(list.names(), (Names{L"d.jpg", L"b.jpg", L"a.jpg", L"c.jpg"}));
    list.apply({FolderChangeKind::renamed, L"c.jpg", L"e.jpg", {1, 20}});
    EXPECT_EQ(list.name_at(list.current()), L"e.jpg");
    EXPECT_EQ(list.index_of(L"B.JPG"), 1) << "found as the file system finds it";
    // A new listing keeps the times read under unchanged stamps, and its current entry.
    list.take_listing({file(L"a.jpg", 2, 5), file(L"b.jpg", 1, 10), file(L"d.jpg", 1, 15), file(L"e.jpg", 1, 20)}, L"e.jpg");
    // The listing itself carries no capture times. d (2019) and b (2021) keep their places only
    // because their stamps match the ones known before; a (5) and e (20) still go by write time.
    EXPECT_EQ(list.names(), (Names{L"d.jpg", L"b.jpg", L"a.jpg", L"e.jpg"}));
    EXPECT_EQ(list.name_at(list.current()), L"e.jpg");
    // Back to the name order, reversed: the same file stays current.
    list.set_order({SortKey::name, true});
    EXPECT_EQ(list.names(), (Names{L"e.jpg", L"d.jpg", L"b.jpg", L"a.jpg"}));
    // e.jpg was last and is now first, so the current index had to move with it from 3 to 0.
    EXPECT_EQ(list.current(), 0);
    // The place must be looked up in the reversed order: c goes between d and b, which moves b.jpg
    // from index 2 to 3.
    list.apply({FolderChangeKind::added, L"c.jpg", {}, {1, 1}});
    EXPECT_EQ(list.names(), (Names{L"e.jpg", L"d.jpg", L"c.jpg", L"b.jpg", L"a.jpg"}));
    EXPECT_EQ(list.index_of(L"b.jpg"), 3);
}

TEST(SiblingFolders, TheNearestFolderWithPicturesInNaturalOrderWithoutWrapping) {
    const std::vector<std::wstring> siblings{L"2024-05-10", L"2024-05-2", L"2024-05-9", L"empty", L"2024-05-1"};
    // Stands in for looking into a folder: 2024-05-9 and empty have no pictures and must be passed
    // over.
    const auto has = [](const std::wstring& name) { return name != L"2024-05-9" && name != L"empty"; };
    struct Case {
        const wchar_t* current;
        int direction;
        const wchar_t* expected;  // empty: none
    };
    // In natural order the folders run 1, 2, 9, 10, empty. From 2 going forward, 9 is passed over
    // and 10 is found; from 10 only empty is left, so there is no result. 2024-05-5 is not in the
    // list, and the search starts where it would stand, between 2 and 9. Direction 0 finds
    // nothing.
    for (const Case& c : {Case{L"2024-05-2", +1, L"2024-05-10"}, Case{L"2024-05-10", -1, L"2024-05-2"},
                          Case{L"2024-05-1", -1, L""}, Case{L"2024-05-10", +1, L""},
                          Case{L"2024-05-5", +1, L"2024-05-10"}, Case{L"2024-05-5", -1, L"2024-05-2"},
                          Case{L"2024-05-1", 0, L""}}) {
        const std::optional<std::wstring> found = sibling_folder(siblings, c.current, c.direction, has);
        EXPECT_EQ(found.value_or(L""), c.expected) << "from " << testing::PrintToString(std::wstring(c.current))
                                                   << " by " << c.direction;
    }
    EXPECT_EQ(sibling_folder({L"A", L"B"}, L"a", +1, has).value_or(L""), L"B") << "the folder spelt in other case";
    int asked = 0;
    // The comma expression counts the call and then accepts the folder. The first neighbour,
    // 2024-05-2, is taken at once, so the count must stay at 1.
    sibling_folder(siblings, L"2024-05-1", +1, [&](const std::wstring&) { return ++asked, true; });
    EXPECT_EQ(asked, 1) << "only the folders on the way are listed";
}

}  // namespace
}  // namespace lx::core
