#include "lx/core/files/list_removal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lx::core {
namespace {

using Names = std::vector<std::wstring>;

FileList list_at(std::int32_t current) {
    FileList list;
    list.assign(L"D:\\pics", {{L"a.jpg", {}}, {L"b.jpg", {}}, {L"c.jpg", {}}, {L"d.jpg", {}}});
    list.move(current);
    return list;
}

// Which picture is current after one leaves the folder: for the one on screen, the next in the
// direction of travel (wrapping); for any other, the same picture as before.
TEST(ListRemoval, TheNextPictureInTheDirectionOfTravelComesUp) {
    struct Case {
        std::int32_t current;
        const wchar_t* removed;
        int direction;
        const wchar_t* now_current;
        bool current_removed;
    };
    const Case cases[] = {
        {1, L"b.jpg", +1, L"c.jpg", true},   // forwards: the one after it
        {1, L"b.jpg", -1, L"a.jpg", true},   // backwards: the one before it
        {3, L"d.jpg", +1, L"a.jpg", true},   // the last, forwards: wraps to the first
        {0, L"a.jpg", -1, L"d.jpg", true},   // the first, backwards: wraps to the last
        {3, L"d.jpg", -1, L"c.jpg", true},
        {2, L"a.jpg", +1, L"c.jpg", false},  // another picture: the one on screen stays current
        {2, L"a.jpg", -1, L"c.jpg", false},
        {0, L"d.jpg", -1, L"a.jpg", false},
    };
    for (const Case& c : cases) {
        FileList list = list_at(c.current);
        const ListRemoval r = remove_listed_name(list, c.removed, c.direction);
        EXPECT_TRUE(r.removed) << c.removed;
        EXPECT_EQ(r.current_removed, c.current_removed) << c.removed << " " << c.direction;
        EXPECT_EQ(list.size(), 3);
        EXPECT_EQ(list.names()[static_cast<std::size_t>(list.current())], c.now_current)
            << "at " << c.current << ", removing " << c.removed << " going " << c.direction;
    }
}

TEST(ListRemoval, AnUnknownNameChangesNothingAndTheLastEntryEmptiesTheList) {
    FileList list = list_at(2);
    EXPECT_FALSE(remove_listed_name(list, L"B.jpg", +1).removed);  // names are exact
    EXPECT_FALSE(remove_listed_name(list, L"", +1).removed);
    EXPECT_EQ(list.size(), 4);
    EXPECT_EQ(list.current(), 2);

    FileList one;
    one.assign(L"D:\\pics", {{L"only.png", {}}});
    const ListRemoval r = remove_listed_name(one, L"only.png", -1);
    EXPECT_TRUE(r.removed && r.current_removed);
    EXPECT_TRUE(one.empty());
    EXPECT_EQ(one.current(), -1);
}

}  // namespace
}  // namespace lx::core
