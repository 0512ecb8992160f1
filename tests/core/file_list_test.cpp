#include "lx/core/files/file_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace lx::core {
namespace {

using Names = std::vector<std::wstring>;
using Files = std::vector<ListedFile>;

// Names as a listing gives them, their stamps unknown.
Files files(const Names& names) {
    Files out;
    for (const std::wstring& name : names) out.push_back({name, {}});
    return out;
}

const auto no_files = [](const std::wstring&) { return Files{}; };

FileList list_of(Names names, std::int32_t current = 0) {
    FileList list;
    list.assign(L"D:\\pics", files(names));
    while (list.current() != current && list.move(1)) {
    }
    return list;
}

TEST(FileList, AssignKeepsListedPicturesInNaturalOrder) {
    FileList list;
    list.assign(L"D:\\pics", files({L"b10.jpg", L"notes.txt", L"b9.PNG", L"B9.png", L"noextension", L"a.gif"}));
    EXPECT_EQ(list.names(), (Names{L"a.gif", L"B9.png", L"b9.PNG", L"b10.jpg"}));
    EXPECT_EQ(list.current(), 0);
    EXPECT_EQ(list.folder(), L"D:\\pics");

    list.assign(L"E:\\empty", files({L"readme.txt"}));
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

// A pair's two files brought back one after the other (an undone move or delete, JPEG first or RAW
// first) are one entry again, the pair current.
TEST(FileList, APairsFilesSelectedBackArePairedAgain) {
    for (const bool raw_first : {false, true}) {
        FileList list = list_of({L"a.jpg", L"c.jpg", L"x.cr2"});
        list.select_name(raw_first ? L"b.cr2" : L"b.jpg");
        list.select_name(raw_first ? L"b.jpg" : L"b.cr2");
        EXPECT_EQ(list.names(), (Names{L"a.jpg", L"b.jpg", L"c.jpg", L"x.cr2"})) << raw_first;
        EXPECT_EQ(list.companion_at(1), L"b.cr2") << raw_first;
        EXPECT_EQ(list.current(), 1) << raw_first;
    }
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

        FileList added = listed;
        added.apply({FolderChangeKind::added, c.name, {}, {7, 7}});
        EXPECT_EQ(added.size(), listed.size() + (c.index < 0 ? 1 : 0)) << c.what;
        EXPECT_EQ(added.stamp_at(added.index_of(c.name)), (FileStamp{7, 7})) << c.what;

        FileList removed = listed;
        removed.apply({FolderChangeKind::removed, c.name, {}, {}});
        EXPECT_EQ(removed.size(), listed.size() - (c.index >= 0 ? 1 : 0)) << c.what;
    }
}

// Opening C:\pics\PHOTO.JPG while the folder lists photo.jpg: once the folder is read the list holds
// photo.jpg once, current, and following the folder later changes nothing.
TEST(FileList, AFileOpenedInAnotherCaseIsListedOnceAfterTheScan) {
    FileList list;
    open_path(list, L"C:\\pics\\PHOTO.JPG", false, {}, no_files);
    EXPECT_TRUE(list.take_listing(files({L"a.jpg", L"photo.jpg", L"z.jpg"}), L"PHOTO.JPG"));
    EXPECT_EQ(list.names(), (Names{L"a.jpg", L"photo.jpg", L"z.jpg"}));
    EXPECT_EQ(list.path_at(list.current()), L"C:\\pics\\photo.jpg");

    list.apply({FolderChangeKind::added, L"PHOTO.JPG", {}, {1, 2}});
    EXPECT_EQ(list.names(), (Names{L"a.jpg", L"photo.jpg", L"z.jpg"}));
    EXPECT_EQ(list.index_of(L"PHOTO.JPG"), 1);
}

TEST(FileList, OpeningAFileGivesAOneEntryListUntilTheFolderIsRead) {
    FileList list;
    int listings = 0;
    const auto lister = [&](const std::wstring&) {
        ++listings;
        return Files{};
    };
    EXPECT_FALSE(open_path(list, L"D:\\pics\\x.jpg", false, {3, 4}, lister));
    EXPECT_EQ(listings, 0);
    EXPECT_EQ(list.folder(), L"D:\\pics");
    EXPECT_EQ(list.names(), (Names{L"x.jpg"}));
    EXPECT_EQ(list.current(), 0);

    EXPECT_EQ(list.stamp_at(0), (FileStamp{3, 4}));

    // The follower's listing: the shown file becomes current in the full list.
    EXPECT_TRUE(list.take_listing(files({L"a.jpg", L"m.png", L"x.jpg", L"z.jpg"}), L"x.jpg"));
    EXPECT_EQ(list.current(), 2);
    EXPECT_EQ(list.path_at(list.current()), L"D:\\pics\\x.jpg");

    EXPECT_FALSE(open_path(list, L"C:\\x.jpg", false, {}, lister));
    EXPECT_EQ(list.folder(), L"C:\\");
    EXPECT_EQ(list.path_at(0), L"C:\\x.jpg");

    // A hidden file of an unknown kind is still the entry shown.
    EXPECT_FALSE(open_path(list, L"C:\\.secret.dat", false, {}, lister));
    EXPECT_EQ(list.names(), (Names{L".secret.dat"}));
}

TEST(FileList, OpeningAFolderListsItAtOnce) {
    FileList list;
    std::wstring asked;
    const auto lister = [&](const std::wstring& folder) {
        asked = folder;
        return Files{{L"2.jpg", {2, 20}}, {L"10.jpg", {10, 100}}, {L"1.txt", {1, 1}}};
    };
    EXPECT_TRUE(open_path(list, L"D:\\pics", true, {}, lister));
    EXPECT_EQ(asked, L"D:\\pics");
    EXPECT_EQ(list.names(), (Names{L"2.jpg", L"10.jpg"}));
    EXPECT_EQ(list.stamp_at(0), (FileStamp{2, 20})) << "each name keeps its own stamp through the sort";
    EXPECT_EQ(list.stamp_at(1), (FileStamp{10, 100}));
    EXPECT_EQ(list.current(), 0);

    EXPECT_TRUE(open_path(list, L"D:\\nothing", true, {}, no_files));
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
    // The result tells whether the index changed: 3 + 4 = 7 is 3 again modulo 4, so a full circle
    // returns false.
    EXPECT_FALSE(list.move(4));
    EXPECT_FALSE(list.move(0));
    EXPECT_TRUE(list.move(-9));  // 3 - 9 = -6, which is 2 modulo 4
    EXPECT_EQ(list.current(), 2);
    // Extreme deltas neither overflow nor leave the list: 2^63 is 0 and 2^63 - 1 is 3 modulo 4.
    EXPECT_FALSE(list.move(INT64_MIN));
    EXPECT_TRUE(list.move(INT64_MAX));
    // From index 2, a step worth 3 gives 5, which is 1 modulo 4.
    EXPECT_EQ(list.current(), 1);
}

TEST(FileList, OnePictureOrNoneNeverMoves) {
    FileList one = list_of({L"only.jpg"});
    for (std::int64_t delta : {1, -1, 0, 5, -7}) {
        EXPECT_FALSE(one.move(delta));
        EXPECT_EQ(one.current(), 0);
    }
    FileList none;
    // An empty list must be answered before any modulo, since its size is zero.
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
        // In the first row c.jpg slides from index 2 to 1. In the third, index 3 no longer exists
        // among three names, so it becomes 0.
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
    // Stands in for the disk: erasing a name here makes the file vanish while the list still holds
    // it.
    std::set<std::wstring> on_disk;

    // Returns whether skip_missing dropped anything, not whether the move succeeded. The same
    // delta goes to both calls, so skipping continues in the direction of the move.
    bool step(int delta) {
        list.move(delta);
        return list.skip_missing(delta, [&](const std::wstring& name) { return on_disk.count(name) != 0; });
    }
    std::wstring shown() const { return list.current() < 0 ? L"" : list.names()[list.current()]; }
};

Folder folder_of(Names names, std::int32_t current) {
    // The list gets a copy of the names; moving them into it would leave nothing for the set to be
    // built from.
    Folder f{list_of(names, current), {names.begin(), names.end()}};
    return f;
}

TEST(FileList, VanishedFilesAreSkippedInTheDirectionOfTravel) {
    {
        Folder f = folder_of({L"1.jpg", L"2.jpg", L"3.jpg", L"4.jpg", L"5.jpg"}, 0);
        f.on_disk.erase(L"2.jpg");
        f.on_disk.erase(L"3.jpg");
        // The step lands on 2.jpg; once it and 3.jpg are dropped, 4.jpg has slid into index 1.
        EXPECT_TRUE(f.step(1));
        EXPECT_EQ(f.shown(), L"4.jpg");
        EXPECT_EQ(f.list.names(), (Names{L"1.jpg", L"4.jpg", L"5.jpg"}));
    }
    {
        Folder f = folder_of({L"1.jpg", L"2.jpg", L"3.jpg", L"4.jpg"}, 2);
        f.on_disk.erase(L"2.jpg");
        // Dropping 2.jpg lets 3.jpg slide into its index, so travelling back must go one lower or
        // it would show the starting picture again.
        EXPECT_TRUE(f.step(-1));
        EXPECT_EQ(f.shown(), L"1.jpg");
    }
    {
        // Backwards across the start: the vanished last entry is dropped and the one before it shown.
        Folder f = folder_of({L"1.jpg", L"2.jpg", L"3.jpg"}, 0);
        f.on_disk.erase(L"3.jpg");
        // Removal alone would wrap the index to 0 and show 1.jpg, so the direction has to be
        // applied after the wrap.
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
        // Nothing was missing, hence false, although the step did move to 2.jpg.
        EXPECT_FALSE(f.step(1));
        EXPECT_EQ(f.shown(), L"2.jpg");
    }
}

TEST(FileList, EveryFileVanishedEmptiesTheListInOneStep) {
    // With no survivor to stop at, skipping must end when the list runs empty instead of circling,
    // in either direction.
    for (int direction : {1, -1}) {
        Folder f = folder_of({L"1.jpg", L"2.jpg", L"3.jpg", L"4.jpg"}, 1);
        f.on_disk.clear();
        EXPECT_TRUE(f.step(direction));
        EXPECT_TRUE(f.list.empty());
        EXPECT_EQ(f.list.current(), -1);
        EXPECT_EQ(f.list.path_at(0), L"");
    }
    FileList empty;
    // False even though the lambda calls every file missing, because there is nothing to drop.
    EXPECT_FALSE(empty.skip_missing(1, [](const std::wstring&) { return false; }));
}

TEST(FileList, PathAtJoinsTheFolder) {
    FileList list = list_of({L"사진 2.jpg", L"사진 10.jpg"});
    EXPECT_EQ(list.path_at(1), L"D:\\pics\\사진 10.jpg");
    EXPECT_EQ(list.path_at(2), L"");
    EXPECT_EQ(list.path_at(-1), L"");

    FileList relative;
    open_path(relative, L"x.jpg", false, {}, no_files);
    EXPECT_EQ(relative.folder(), L"");
    EXPECT_EQ(relative.path_at(0), L"x.jpg");
}

}  // namespace
}  // namespace lx::core

namespace lx::core {
namespace {

// The follower's change records applied one by one, as idempotent as the records are: the list,
// the entry current afterwards and the stamps it keeps.
TEST(FileList, ChangeRecordsKeepTheListAndTheCurrentEntry) {
    using K = FolderChangeKind;
    struct Case {
        const char* what;
        Names before;
        std::int32_t current;
        std::vector<FolderChange> changes;
        Names after;
        std::wstring current_after;  // empty: no entry
        std::wstring stamped = {};   // a name whose stamp must be {9, 9} afterwards
    };
    const Case cases[] = {
        {"an added file comes in at its place, the current one stays", {L"a1.jpg", L"a10.jpg"}, 1,
         {{K::added, L"a2.jpg", {}, {9, 9}}}, {L"a1.jpg", L"a2.jpg", L"a10.jpg"}, L"a10.jpg", L"a2.jpg"},
        {"an added name already listed only takes its stamp", {L"a.jpg", L"b.jpg"}, 0,
         {{K::added, L"B.JPG", {}, {9, 9}}}, {L"a.jpg", L"b.jpg"}, L"a.jpg", L"b.jpg"},
        {"a file of a kind the viewer does not list stays out", {L"a.jpg"}, 0, {{K::added, L"notes.txt", {}, {}}},
         {L"a.jpg"}, L"a.jpg"},
        {"a removed file leaves; the current one stays", {L"a.jpg", L"b.jpg", L"c.jpg"}, 2,
         {{K::removed, L"a.jpg", {}, {}}}, {L"b.jpg", L"c.jpg"}, L"c.jpg"},
        {"the current one removed: the one that followed", {L"a.jpg", L"b.jpg", L"c.jpg"}, 1,
         {{K::removed, L"b.jpg", {}, {}}}, {L"a.jpg", L"c.jpg"}, L"c.jpg"},
        {"the last one removed while current: the first", {L"a.jpg", L"b.jpg"}, 1, {{K::removed, L"b.jpg", {}, {}}},
         {L"a.jpg"}, L"a.jpg"},
        {"a removed name that is not listed changes nothing", {L"a.jpg", L"b.jpg"}, 1,
         {{K::removed, L"x.jpg", {}, {}}}, {L"a.jpg", L"b.jpg"}, L"b.jpg"},
        {"all removed", {L"a.jpg"}, 0, {{K::removed, L"a.jpg", {}, {}}}, {}, L""},
        {"a rename moves the entry to its new place", {L"a.jpg", L"b.jpg", L"c.jpg"}, 1,
         {{K::renamed, L"a.jpg", L"d.jpg", {9, 9}}}, {L"b.jpg", L"c.jpg", L"d.jpg"}, L"b.jpg", L"d.jpg"},
        {"the current one renamed: it stays current under its new name", {L"a.jpg", L"b.jpg", L"c.jpg"}, 0,
         {{K::renamed, L"a.jpg", L"z.jpg", {9, 9}}}, {L"b.jpg", L"c.jpg", L"z.jpg"}, L"z.jpg", L"z.jpg"},
        {"renamed in case only: the new spelling, still current", {L"a.jpg", L"photo.jpg", L"z.jpg"}, 1,
         {{K::renamed, L"photo.jpg", L"Photo.jpg", {}}}, {L"a.jpg", L"Photo.jpg", L"z.jpg"}, L"Photo.jpg"},
        {"renamed onto a listed name: that one takes the stamp, the old one leaves", {L"a.jpg", L"b.jpg", L"c.jpg"},
         0, {{K::renamed, L"a.jpg", L"c.jpg", {9, 9}}}, {L"b.jpg", L"c.jpg"}, L"c.jpg", L"c.jpg"},
        {"a rename of a name not listed adds the new name", {L"a.jpg"}, 0,
         {{K::renamed, L"x.tmp", L"b.jpg", {9, 9}}}, {L"a.jpg", L"b.jpg"}, L"a.jpg", L"b.jpg"},
        {"renamed to a kind the viewer does not list: it leaves", {L"a.jpg", L"b.jpg"}, 0,
         {{K::renamed, L"a.jpg", L"a.jpg.part", {}}}, {L"b.jpg"}, L"b.jpg"},
        {"a change gives the file its new stamp", {L"a.jpg", L"b.jpg"}, 1, {{K::changed, L"a.jpg", {}, {9, 9}}},
         {L"a.jpg", L"b.jpg"}, L"b.jpg", L"a.jpg"},
        {"the first into an empty list", {}, -1, {{K::added, L"n.jpg", {}, {}}}, {L"n.jpg"}, L"n.jpg"},
        {"a burst: added, renamed, removed again", {L"a.jpg", L"c.jpg"}, 1,
         {{K::added, L"b.jpg", {}, {}}, {K::renamed, L"b.jpg", L"d.jpg", {}}, {K::removed, L"d.jpg", {}, {}},
          {K::removed, L"d.jpg", {}, {}}},
         {L"a.jpg", L"c.jpg"}, L"c.jpg"},
    };
    for (const Case& c : cases) {
        FileList list = list_of(c.before, c.current);
        for (const FolderChange& change : c.changes) list.apply(change);
        EXPECT_EQ(list.names(), c.after) << c.what;
        EXPECT_EQ(list.name_at(list.current()), c.current_after) << c.what;
        if (!c.stamped.empty()) {
            EXPECT_EQ(list.stamp_at(list.index_of(c.stamped)), (FileStamp{9, 9})) << c.what;
        }
    }
}

// A listing (the first, or one after the records overflowed) is taken as it is; the current entry
// is found again by name, or the one that followed it.
TEST(FileList, AListingIsTakenAsItIsAndTheCurrentEntryFoundAgain) {
    struct Case {
        const char* what;
        Names listed;
        std::wstring keep;
        bool kept;
        std::wstring current_after;
    };
    const Case cases[] = {
        {"found", {L"a.jpg", L"b.jpg", L"c.jpg"}, L"b.jpg", true, L"b.jpg"},
        {"found in another case", {L"a.jpg", L"photo.jpg"}, L"PHOTO.JPG", true, L"photo.jpg"},
        {"gone: the one that followed", {L"a.jpg", L"c.jpg"}, L"b.jpg", false, L"c.jpg"},
        {"gone past the last: the first", {L"a.jpg", L"b.jpg"}, L"c.jpg", false, L"a.jpg"},
        {"nothing kept: the first", {L"a.jpg", L"b.jpg"}, L"", false, L"a.jpg"},
        {"an empty listing", {}, L"a.jpg", false, L""},
    };
    for (const Case& c : cases) {
        FileList list = list_of({L"old.jpg"});
        EXPECT_EQ(list.take_listing(files(c.listed), c.keep), c.kept) << c.what;
        EXPECT_EQ(list.names(), c.listed) << c.what << ": taken as it is";
        EXPECT_EQ(list.name_at(list.current()), c.current_after) << c.what;
        EXPECT_EQ(list.folder(), L"D:\\pics") << c.what;
    }
}

// A folder of 100,000 pictures: its listing is moved in and each change finds its place by
// searching, as in a small folder.
TEST(FileList, AHundredThousandPicturesFollowChangesExactly) {
    constexpr int count = 100000;
    const auto name = [](int i, const wchar_t* tail = L"") {
        wchar_t buffer[32];
        std::swprintf(buffer, 32, L"img%06d%ls.jpg", i, tail);
        return std::wstring(buffer);
    };
    Files listing;
    listing.reserve(count);
    for (int i = 0; i < count; ++i) listing.push_back({name(i), {static_cast<std::uint64_t>(i + 1), 1}});

    // The folder-open road sorts what the system gives in its own order; the same list comes out.
    Files shuffled = listing;
    std::reverse(shuffled.begin(), shuffled.end());
    std::rotate(shuffled.begin(), shuffled.begin() + count / 3, shuffled.end());
    FileList opened;
    opened.assign(L"D:\\big", std::move(shuffled));
    ASSERT_EQ(opened.size(), count);
    for (int i : {0, 1, 4999, 50000, count - 1}) {
        EXPECT_EQ(opened.name_at(i), name(i));
        EXPECT_EQ(opened.stamp_at(i), (FileStamp{static_cast<std::uint64_t>(i + 1), 1}));
    }

    FileList list;
    list.assign(L"D:\\big", {});
    EXPECT_TRUE(list.take_listing(std::move(listing), name(50000)));
    EXPECT_EQ(list.current(), 50000);

    using K = FolderChangeKind;
    list.apply({K::added, name(10, L"a"), {}, {5, 5}});  // before the current one
    EXPECT_EQ(list.name_at(list.current()), name(50000));
    EXPECT_EQ(list.index_of(name(10, L"a")), 11);
    list.apply({K::removed, name(50000), {}, {}});
    EXPECT_EQ(list.name_at(list.current()), name(50001)) << "the one that followed";
    list.apply({K::renamed, name(50001), L"zzz.jpg", {6, 6}});
    EXPECT_EQ(list.current(), count - 1) << "renamed to the end, still current";
    EXPECT_EQ(list.stamp_at(list.current()), (FileStamp{6, 6}));
    list.apply({K::changed, name(99999), {}, {7, 7}});
    EXPECT_EQ(list.stamp_at(list.index_of(name(99999))), (FileStamp{7, 7}));
    EXPECT_EQ(list.size(), count);
    EXPECT_EQ(list.name_at(count - 2), name(99999));
}

}  // namespace
}  // namespace lx::core
