#include "lx/core/files/file_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace lx::core {
namespace {

using Names = std::vector<std::wstring>;

FileList list_of(Names names, std::int32_t current = 0) {
    FileList list;
    list.assign(L"D:\\pics", std::move(names));
    while (list.current() != current && list.move(1)) {
    }
    return list;
}

TEST(FileList, AssignKeepsListedPicturesInNaturalOrder) {
    FileList list;
    list.assign(L"D:\\pics", {L"b10.jpg", L"notes.txt", L"b9.PNG", L"B9.png", L"noextension", L"a.gif"});
    EXPECT_EQ(list.names(), (Names{L"a.gif", L"B9.png", L"b9.PNG", L"b10.jpg"}));
    EXPECT_EQ(list.current(), 0);
    EXPECT_EQ(list.folder(), L"D:\\pics");

    list.assign(L"E:\\empty", {L"readme.txt"});
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.current(), -1);
    EXPECT_EQ(list.folder(), L"E:\\empty");
}

TEST(FileList, SelectNameFindsOrInsertsInOrder) {
    FileList list = list_of({L"a1.jpg", L"a3.jpg", L"a10.jpg"});
    list.select_name(L"a10.jpg");
    EXPECT_EQ(list.current(), 2);
    EXPECT_EQ(list.size(), 3);

    // An unlisted name (hidden, or an unknown extension) is added where it sorts.
    list.select_name(L"a2.raw-ish");
    EXPECT_EQ(list.names(), (Names{L"a1.jpg", L"a2.raw-ish", L"a3.jpg", L"a10.jpg"}));
    EXPECT_EQ(list.current(), 1);

    list.select_name(L"");
    EXPECT_EQ(list.current(), 1);
    EXPECT_EQ(list.size(), 4);
}

// A name the file system takes for a listed one (only the letters A to Z differ in case) finds that
// entry and keeps its listed spelling, in every lookup; the identical name wins where a folder that
// tells case apart lists both.
TEST(FileList, NamesDifferingOnlyInCaseAreOneEntry) {
    struct Case {
        const char* what;
        Names listed;
        std::wstring name;
        std::int32_t index;  // index_of; −1: none
    };
    const Case cases[] = {
        {"upper case finds lower", {L"a.jpg", L"photo.jpg", L"z.jpg"}, L"PHOTO.JPG", 1},
        {"mixed case finds lower", {L"a.jpg", L"photo.jpg", L"z.jpg"}, L"Photo.Jpg", 1},
        {"lower case finds upper", {L"a.jpg", L"PHOTO.JPG", L"z.jpg"}, L"photo.jpg", 1},
        {"the first and the last", {L"b.jpg", L"c.jpg"}, L"B.JPG", 0},
        {"the last", {L"b.jpg", L"c.jpg"}, L"C.JPG", 1},
        {"among numbered neighbours", {L"img2.jpg", L"IMG10.jpg", L"img10b.jpg", L"img100.jpg"}, L"img10.JPG", 1},
        {"leading zeros are another name", {L"img7.jpg", L"img007.jpg"}, L"IMG07.jpg", -1},
        {"the identical spelling first", {L"a.jpg", L"A.jpg", L"b.jpg"}, L"a.jpg", 1},
        {"the identical spelling first, upper", {L"a.jpg", L"A.jpg", L"b.jpg"}, L"A.jpg", 0},
        {"letters beyond ASCII are not folded", {L"\u00e9t\u00e9.jpg"}, L"\u00c9T\u00c9.jpg", -1},
        {"a different name", {L"a.jpg", L"photo.jpg"}, L"photos.jpg", -1},
        {"an empty list", {}, L"a.jpg", -1},
    };
    for (const Case& c : cases) {
        const FileList listed = list_of(c.listed);
        EXPECT_EQ(listed.index_of(c.name), c.index) << c.what;

        FileList selected = listed;
        selected.select_name(c.name);
        if (c.index >= 0) {
            EXPECT_EQ(selected.names(), listed.names()) << c.what << ": select_name added a second entry";
            EXPECT_EQ(selected.current(), c.index) << c.what;
        } else {
            EXPECT_EQ(selected.size(), listed.size() + 1) << c.what;
            EXPECT_EQ(selected.names()[static_cast<std::size_t>(selected.current())], c.name) << c.what;
        }

        FileList inserted = listed;
        EXPECT_EQ(inserted.insert_name(c.name), c.index < 0) << c.what;

        FileList removed = listed;
        EXPECT_EQ(removed.remove_name(c.name), c.index >= 0) << c.what;
        EXPECT_EQ(removed.size(), listed.size() - (c.index >= 0 ? 1 : 0)) << c.what;
    }
}

// Opening C:\pics\PHOTO.JPG while the folder lists photo.jpg: once the folder is read the list holds
// photo.jpg once, current, and following the folder later changes nothing.
TEST(FileList, AFileOpenedInAnotherCaseIsListedOnceAfterTheScan) {
    FileList list;
    open_path(list, L"C:\\pics\\PHOTO.JPG", false, [](const std::wstring&) { return Names{}; });
    list.assign(list.folder(), {L"z.jpg", L"photo.jpg", L"a.jpg"});
    list.select_name(L"PHOTO.JPG");
    EXPECT_EQ(list.names(), (Names{L"a.jpg", L"photo.jpg", L"z.jpg"}));
    EXPECT_EQ(list.path_at(list.current()), L"C:\\pics\\photo.jpg");

    EXPECT_FALSE(list.follow_listing({L"a.jpg", L"photo.jpg", L"z.jpg"}, L"PHOTO.JPG"));
    EXPECT_EQ(list.names(), (Names{L"a.jpg", L"photo.jpg", L"z.jpg"}));
    EXPECT_EQ(list.index_of(L"PHOTO.JPG"), 1);
}

TEST(FileList, OpeningAFileGivesAOneEntryListUntilTheFolderIsRead) {
    FileList list;
    int listings = 0;
    const auto lister = [&](const std::wstring&) {
        ++listings;
        return Names{};
    };
    EXPECT_FALSE(open_path(list, L"D:\\pics\\x.jpg", false, lister));
    EXPECT_EQ(listings, 0);
    EXPECT_EQ(list.folder(), L"D:\\pics");
    EXPECT_EQ(list.names(), (Names{L"x.jpg"}));
    EXPECT_EQ(list.current(), 0);

    // The deferred scan: the shown file becomes current in the full list.
    list.assign(list.folder(), {L"z.jpg", L"x.jpg", L"a.jpg", L"m.png"});
    list.select_name(L"x.jpg");
    EXPECT_EQ(list.current(), 2);
    EXPECT_EQ(list.path_at(list.current()), L"D:\\pics\\x.jpg");

    EXPECT_FALSE(open_path(list, L"C:\\x.jpg", false, lister));
    EXPECT_EQ(list.folder(), L"C:\\");
    EXPECT_EQ(list.path_at(0), L"C:\\x.jpg");

    // A hidden file of an unknown kind is still the entry shown.
    EXPECT_FALSE(open_path(list, L"C:\\.secret.dat", false, lister));
    EXPECT_EQ(list.names(), (Names{L".secret.dat"}));
}

TEST(FileList, OpeningAFolderListsItAtOnce) {
    FileList list;
    std::wstring asked;
    const auto lister = [&](const std::wstring& folder) {
        asked = folder;
        return Names{L"2.jpg", L"10.jpg", L"1.txt"};
    };
    EXPECT_TRUE(open_path(list, L"D:\\pics", true, lister));
    EXPECT_EQ(asked, L"D:\\pics");
    EXPECT_EQ(list.names(), (Names{L"2.jpg", L"10.jpg"}));
    EXPECT_EQ(list.current(), 0);

    EXPECT_TRUE(open_path(list, L"D:\\nothing", true, [](const std::wstring&) { return Names{}; }));
    EXPECT_EQ(list.current(), -1);
}

TEST(FileList, MoveWrapsAtBothEnds) {
    FileList list = list_of({L"1.jpg", L"2.jpg", L"3.jpg", L"4.jpg"}, 3);
    EXPECT_TRUE(list.move(1));
    EXPECT_EQ(list.current(), 0);
    EXPECT_TRUE(list.move(-1));
    EXPECT_EQ(list.current(), 3);
    // First and last as the window asks for them.
    EXPECT_TRUE(list.move(-list.current()));
    EXPECT_EQ(list.current(), 0);
    EXPECT_TRUE(list.move(list.size() - 1 - list.current()));
    EXPECT_EQ(list.current(), 3);
    EXPECT_FALSE(list.move(4));
    EXPECT_FALSE(list.move(0));
    EXPECT_TRUE(list.move(-9));  // 3 - 9 = -6, which is 2 modulo 4
    EXPECT_EQ(list.current(), 2);
    // Extreme deltas neither overflow nor leave the list: 2^63 is 0 and 2^63 - 1 is 3 modulo 4.
    EXPECT_FALSE(list.move(INT64_MIN));
    EXPECT_TRUE(list.move(INT64_MAX));
    EXPECT_EQ(list.current(), 1);
}

TEST(FileList, OnePictureOrNoneNeverMoves) {
    FileList one = list_of({L"only.jpg"});
    for (std::int64_t delta : {1, -1, 0, 5, -7}) {
        EXPECT_FALSE(one.move(delta));
        EXPECT_EQ(one.current(), 0);
    }
    FileList none;
    EXPECT_FALSE(none.move(1));
    EXPECT_EQ(none.current(), -1);
}

TEST(FileList, RemoveAtKeepsTheCurrentIndexMeaningful) {
    struct Case { std::int32_t current, removed, after; } cases[] = {
        {2, 0, 1},  // an earlier entry: the same name stays current
        {1, 1, 1},  // the current one: the following entry
        {3, 3, 0},  // the last while current: wraps to the first
        {1, 3, 1},  // a later entry: unchanged
    };
    for (const auto& c : cases) {
        FileList list = list_of({L"a.jpg", L"b.jpg", L"c.jpg", L"d.jpg"}, c.current);
        EXPECT_TRUE(list.remove_at(c.removed));
        EXPECT_EQ(list.current(), c.after) << c.current << " " << c.removed;
        EXPECT_EQ(list.size(), 3);
    }
    FileList list = list_of({L"a.jpg"});
    EXPECT_FALSE(list.remove_at(1));
    EXPECT_FALSE(list.remove_at(-1));
    EXPECT_TRUE(list.remove_at(0));
    EXPECT_EQ(list.current(), -1);
    EXPECT_FALSE(list.remove_at(0));
}

// Navigation as the window does it: move, then drop vanished files in the same direction.
struct Folder {
    FileList list;
    std::set<std::wstring> on_disk;

    bool step(int delta) {
        list.move(delta);
        return list.skip_missing(delta, [&](const std::wstring& name) { return on_disk.count(name) != 0; });
    }
    std::wstring shown() const { return list.current() < 0 ? L"" : list.names()[list.current()]; }
};

Folder folder_of(Names names, std::int32_t current) {
    Folder f{list_of(names, current), {names.begin(), names.end()}};
    return f;
}

TEST(FileList, VanishedFilesAreSkippedInTheDirectionOfTravel) {
    {
        Folder f = folder_of({L"1.jpg", L"2.jpg", L"3.jpg", L"4.jpg", L"5.jpg"}, 0);
        f.on_disk.erase(L"2.jpg");
        f.on_disk.erase(L"3.jpg");
        EXPECT_TRUE(f.step(1));
        EXPECT_EQ(f.shown(), L"4.jpg");
        EXPECT_EQ(f.list.names(), (Names{L"1.jpg", L"4.jpg", L"5.jpg"}));
    }
    {
        Folder f = folder_of({L"1.jpg", L"2.jpg", L"3.jpg", L"4.jpg"}, 2);
        f.on_disk.erase(L"2.jpg");
        EXPECT_TRUE(f.step(-1));
        EXPECT_EQ(f.shown(), L"1.jpg");
    }
    {
        // Backwards across the start: the vanished last entry is dropped and the one before it shown.
        Folder f = folder_of({L"1.jpg", L"2.jpg", L"3.jpg"}, 0);
        f.on_disk.erase(L"3.jpg");
        EXPECT_TRUE(f.step(-1));
        EXPECT_EQ(f.shown(), L"2.jpg");
    }
    {
        // Forwards across the end: the vanished last entry is dropped and the first shown.
        Folder f = folder_of({L"1.jpg", L"2.jpg", L"3.jpg"}, 1);
        f.on_disk.erase(L"3.jpg");
        EXPECT_TRUE(f.step(1));
        EXPECT_EQ(f.shown(), L"1.jpg");
    }
    {
        Folder f = folder_of({L"1.jpg", L"2.jpg"}, 0);
        EXPECT_FALSE(f.step(1));
        EXPECT_EQ(f.shown(), L"2.jpg");
    }
}

TEST(FileList, EveryFileVanishedEmptiesTheListInOneStep) {
    for (int direction : {1, -1}) {
        Folder f = folder_of({L"1.jpg", L"2.jpg", L"3.jpg", L"4.jpg"}, 1);
        f.on_disk.clear();
        EXPECT_TRUE(f.step(direction));
        EXPECT_TRUE(f.list.empty());
        EXPECT_EQ(f.list.current(), -1);
        EXPECT_EQ(f.list.path_at(0), L"");
    }
    FileList empty;
    EXPECT_FALSE(empty.skip_missing(1, [](const std::wstring&) { return false; }));
}

TEST(FileList, PathAtJoinsTheFolder) {
    FileList list = list_of({L"사진 2.jpg", L"사진 10.jpg"});
    EXPECT_EQ(list.path_at(1), L"D:\\pics\\사진 10.jpg");
    EXPECT_EQ(list.path_at(2), L"");
    EXPECT_EQ(list.path_at(-1), L"");

    FileList relative;
    open_path(relative, L"x.jpg", false, [](const std::wstring&) { return Names{}; });
    EXPECT_EQ(relative.folder(), L"");
    EXPECT_EQ(relative.path_at(0), L"x.jpg");
}

}  // namespace
}  // namespace lx::core

namespace lx::core {
namespace {

TEST(FileList, InsertAndRemoveByNameKeepTheCurrentEntry) {
    FileList list = list_of({L"a1.jpg", L"a3.jpg", L"a10.jpg"}, 1);  // on a3
    EXPECT_TRUE(list.insert_name(L"a2.jpg"));
    EXPECT_EQ(list.names(), (Names{L"a1.jpg", L"a2.jpg", L"a3.jpg", L"a10.jpg"}));
    EXPECT_EQ(list.current(), 2) << "still a3";
    EXPECT_FALSE(list.insert_name(L"a2.jpg")) << "already there";
    EXPECT_TRUE(list.insert_name(L"a11.jpg"));
    EXPECT_EQ(list.current(), 2);

    EXPECT_EQ(list.index_of(L"a11.jpg"), 4);
    EXPECT_EQ(list.index_of(L"a12.jpg"), -1);
    EXPECT_TRUE(list.remove_name(L"a1.jpg"));
    EXPECT_EQ(list.path_at(list.current()), L"D:\\pics\\a3.jpg");
    EXPECT_FALSE(list.remove_name(L"a4.jpg")) << "not listed";
    EXPECT_TRUE(list.remove_name(L"a3.jpg"));
    EXPECT_EQ(list.path_at(list.current()), L"D:\\pics\\a10.jpg") << "the one that followed";

    FileList empty;
    EXPECT_TRUE(empty.insert_name(L"x.jpg"));
    EXPECT_EQ(empty.current(), 0);
    EXPECT_FALSE(empty.insert_name(L""));
}

TEST(FileList, FollowingTheFolderAddsAndDropsNamesAroundTheEntryOnScreen) {
    struct Case {
        const char* what;
        Names before;
        std::int32_t current;
        Names listed;
        std::wstring keep;
        Names after;
        std::wstring current_after;  // empty: no entry
        bool changed;
    };
    const Case cases[] = {
        {"a new file comes in at its place", {L"a1.jpg", L"a10.jpg"}, 1, {L"a10.jpg", L"a2.jpg", L"a1.jpg"},
         L"a10.jpg", {L"a1.jpg", L"a2.jpg", L"a10.jpg"}, L"a10.jpg", true},
        {"a removed one leaves", {L"a1.jpg", L"a2.jpg", L"a3.jpg"}, 2, {L"a3.jpg", L"a2.jpg"}, L"a3.jpg",
         {L"a2.jpg", L"a3.jpg"}, L"a3.jpg", true},
        {"a rename leaves and comes in elsewhere", {L"a.jpg", L"b.jpg", L"c.jpg"}, 0, {L"a.jpg", L"c.jpg", L"d.jpg"},
         L"a.jpg", {L"a.jpg", L"c.jpg", L"d.jpg"}, L"a.jpg", true},
        {"the picture on screen stays though its file is gone", {L"a.jpg", L"b.jpg"}, 1, {L"a.jpg"}, L"b.jpg",
         {L"a.jpg", L"b.jpg"}, L"b.jpg", false},
        {"a pending entry that vanished gives way to the next", {L"a.jpg", L"b.jpg", L"c.jpg"}, 1,
         {L"a.jpg", L"c.jpg"}, L"a.jpg", {L"a.jpg", L"c.jpg"}, L"c.jpg", true},
        {"past the last, the first", {L"a.jpg", L"b.jpg", L"c.jpg"}, 2, {L"a.jpg", L"b.jpg"}, L"",
         {L"a.jpg", L"b.jpg"}, L"a.jpg", true},
        {"other files and unlisted kinds are not pictures", {L"a.jpg"}, 0, {L"a.jpg", L"notes.txt", L"B.PNG"},
         L"a.jpg", {L"a.jpg", L"B.PNG"}, L"a.jpg", true},
        {"nothing changed", {L"a.jpg", L"b.jpg"}, 0, {L"b.jpg", L"a.jpg"}, L"a.jpg", {L"a.jpg", L"b.jpg"},
         L"a.jpg", false},
        {"all gone", {L"a.jpg", L"b.jpg"}, 0, {}, L"", {}, L"", true},
        {"the first into an empty list", {}, -1, {L"n.jpg"}, L"", {L"n.jpg"}, L"n.jpg", true},
        {"the picture on screen, opened in another case, is the listed one", {L"a.jpg", L"photo.jpg"}, 1,
         {L"photo.jpg", L"a.jpg", L"b.jpg"}, L"PHOTO.JPG", {L"a.jpg", L"b.jpg", L"photo.jpg"}, L"photo.jpg", true},
        {"a gone picture on screen stays in its listed spelling", {L"a.jpg", L"photo.jpg"}, 1, {L"a.jpg"},
         L"PHOTO.JPG", {L"a.jpg", L"photo.jpg"}, L"photo.jpg", false},
        {"renamed in case only: the folder's new spelling, still current", {L"a.jpg", L"photo.jpg", L"z.jpg"}, 1,
         {L"a.jpg", L"Photo.jpg", L"z.jpg"}, L"photo.jpg", {L"a.jpg", L"Photo.jpg", L"z.jpg"}, L"Photo.jpg", true},
    };
    for (const Case& c : cases) {
        FileList list = list_of(c.before, c.current);
        EXPECT_EQ(list.follow_listing(c.listed, c.keep), c.changed) << c.what;
        EXPECT_EQ(list.names(), c.after) << c.what;
        const std::wstring now = list.current() < 0 ? L"" : list.names()[static_cast<std::size_t>(list.current())];
        EXPECT_EQ(now, c.current_after) << c.what;
    }
}

}  // namespace
}  // namespace lx::core
