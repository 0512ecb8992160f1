/*
 * Checks that a JPEG and a RAW file with the same stem become one list entry, shown under the
 * JPEG's name with the RAW as its companion. The same pairs must come out whether the list is
 * assigned, taken over as an ordered listing, or changed one file at a time by apply,
 * remove_listed_name or skip_missing. The helpers build lists from bare names and turn entries
 * into strings, so that one comparison covers order and pairing together. Several tests also
 * follow the current entry, which has to stay on the same picture, or on the partner left behind,
 * while entries join and split.
 */
#include "lx/core/files/raw_pairs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lx/core/files/file_list.h"
#include "lx/core/files/list_removal.h"
#include "lx/core/files/listed_order.h"
#include "lx/core/files/sort_order.h"

namespace lx::core {
namespace {

using Names = std::vector<std::wstring>;

// Keeps the names in the order given and leaves the stamps at their defaults; tests that depend on
// size or stamp build their entries themselves.
std::vector<ListedFile> files(const Names& names) {
    std::vector<ListedFile> out;
    for (const std::wstring& name : names) out.push_back({name, {}});
    return out;
}

// An entry as "shown+companion", or the name alone.
Names entries(const FileList& list) {
    Names out;
    for (std::int32_t i = 0; i < list.size(); ++i) {
        const std::wstring& companion = list.companion_at(i);
        out.push_back(companion.empty() ? list.name_at(i) : list.name_at(i) + L"+" + companion);
    }
    return out;
}

// The names may come in any order, as from a folder, since assign brings them into list order. An
// empty current skips select_name and leaves the list's own choice of current entry.
FileList listed(const Names& names, const std::wstring& current = {}) {
    FileList list;
    list.assign(L"D:\\pics", files(names));
    if (!current.empty()) list.select_name(current);
    return list;
}

// "First" means first in list order, not in folder order: a.CR2 sorts before a.DNG, so it is the
// one a.JPG takes, and the joined entry stands at the JPEG's place, after a.DNG. A stem runs up to
// the last dot: x.jpg.png has the stem x.jpg and does not meet x.cr2. Leading zeros count, so
// IMG_01 and IMG_1 stay apart.
TEST(RawPairs, ListingJoinsEachStemsFirstJpegWithItsFirstRaw) {
    struct Case {
        const char* what;
        Names folder;
        Names want;
    } const cases[] = {
        {"a pair beside files alone", {L"IMG_2.JPG", L"IMG_1.CR2", L"IMG_3.NEF", L"IMG_1.JPG"},
         {L"IMG_1.JPG+IMG_1.CR2", L"IMG_2.JPG", L"IMG_3.NEF"}},
        {"stems compared without letter case", {L"img_1.cr2", L"IMG_1.JPG"}, {L"IMG_1.JPG+img_1.cr2"}},
        {"every JPEG and RAW extension", {L"a.jfif", L"a.rw2"}, {L"a.jfif+a.rw2"}},
        // IMG_1.jpeg sorts before IMG_1.JPG (e before g): it takes the RAW, the other spelling is alone.
        {"two JPEG spellings", {L"IMG_1.CR2", L"IMG_1.JPG", L"IMG_1.jpeg"}, {L"IMG_1.jpeg+IMG_1.CR2", L"IMG_1.JPG"}},
        {"two RAWs", {L"a.DNG", L"a.CR2", L"a.JPG"}, {L"a.DNG", L"a.JPG+a.CR2"}},
        {"other stems never pair", {L"IMG_01.CR2", L"IMG_1.JPG", L"a.b.cr2", L"a.jpg", L"x.cr2", L"x.jpg.png"},
         {L"a.b.cr2", L"a.jpg", L"IMG_01.CR2", L"IMG_1.JPG", L"x.cr2", L"x.jpg.png"}},
        {"only a JPEG takes a RAW", {L"a.png", L"a.cr2", L"b.tif", L"b.nef"}, {L"a.cr2", L"a.png", L"b.nef", L"b.tif"}},
        {"a RAW alone and a JPEG alone", {L"a.cr2", L"b.jpg"}, {L"a.cr2", L"b.jpg"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entries(listed(c.folder)), c.want) << c.what;
        // The follower's listings are joined the same way.
        FileList taken;
        // take_listing is handed names already put in order by pictures_in_order, while assign
        // above got them in folder order.
        taken.take_listing(pictures_in_order(files(c.folder)), {});
        EXPECT_EQ(entries(taken), c.want) << c.what;
    }
}

// Each case applies its changes to a list and, in step, to a plain set of file names. The changed
// list must then equal a new listing of that set, so pairing may not depend on the path by which
// the folder reached its state.
TEST(RawPairs, FollowersChangesKeepThePairsAListingWouldMake) {
    struct Case {
        const char* what;
        Names before;
        std::wstring current;
        std::vector<FolderChange> changes;
        Names want;
        // When the shown file goes, the current entry follows its partner. With a.jpeg+a.cr2
        // current and a.jpeg removed, a.cr2 is freed and joins a.jpg, so a.jpg becomes current.
        std::wstring want_current;  // the entry's own name
    };
    using K = FolderChangeKind;
    const Case cases[] = {
        {"a RAW appears beside a listed JPEG", {L"a.jpg", L"b.jpg"}, L"a.jpg", {{K::added, L"a.CR2"}},
         {L"a.jpg+a.CR2", L"b.jpg"}, L"a.jpg"},
        {"a JPEG appears beside the RAW on screen", {L"a.cr2", L"b.jpg"}, L"a.cr2", {{K::added, L"a.jpg"}},
         {L"a.jpg+a.cr2", L"b.jpg"}, L"a.jpg"},
        {"the JPEG of the pair on screen goes", {L"a.cr2", L"a.jpg", L"b.jpg"}, L"a.jpg", {{K::removed, L"a.jpg"}},
         {L"a.cr2", L"b.jpg"}, L"a.cr2"},
        {"the RAW of a pair goes", {L"a.cr2", L"a.jpg", L"b.jpg"}, L"b.jpg", {{K::removed, L"A.CR2"}},
         {L"a.jpg", L"b.jpg"}, L"b.jpg"},
        {"a first JPEG spelling comes and takes the RAW", {L"a.cr2", L"a.jpg"}, L"a.jpg", {{K::added, L"a.jpeg"}},
         {L"a.jpeg+a.cr2", L"a.jpg"}, L"a.jpg"},
        {"the first spelling goes and the RAW goes to the next", {L"a.cr2", L"a.jpeg", L"a.jpg"}, L"a.jpeg",
         {{K::removed, L"a.jpeg"}}, {L"a.jpg+a.cr2"}, L"a.jpg"},
        {"a second RAW waits alone until the first goes", {L"a.cr2", L"a.jpg"}, L"a.jpg",
         {{K::added, L"a.nef"}, {K::removed, L"a.cr2"}}, {L"a.jpg+a.nef"}, L"a.jpg"},
        {"the JPEG on screen is renamed", {L"a.cr2", L"a.jpg", L"c.jpg"}, L"a.jpg",
         {{K::renamed, L"a.jpg", L"b.jpg"}}, {L"a.cr2", L"b.jpg", L"c.jpg"}, L"b.jpg"},
        {"a RAW is renamed to another JPEG's stem", {L"a.cr2", L"a.jpg", L"b.jpg"}, L"a.jpg",
         {{K::renamed, L"a.cr2", L"b.cr2"}}, {L"a.jpg", L"b.jpg+b.cr2"}, L"a.jpg"},
        {"a RAW that was a pair's is written again", {L"a.cr2", L"a.jpg"}, L"a.jpg", {{K::changed, L"a.cr2"}},
         {L"a.jpg+a.cr2"}, L"a.jpg"},
        {"a RAW already paired is added again", {L"a.cr2", L"a.jpg"}, L"a.jpg", {{K::added, L"a.cr2"}},
         {L"a.jpg+a.cr2"}, L"a.jpg"},
    };
    for (const Case& c : cases) {
        FileList list = listed(c.before, c.current);
        std::set<std::wstring> folder(c.before.begin(), c.before.end());
        for (const FolderChange& change : c.changes) {
            list.apply(change);
            // A removal and a rename both take the old name out of the set; a changed file keeps
            // its name, so the set stays as it is.
            if (change.kind != K::added && change.kind != K::changed) {
                for (auto it = folder.begin(); it != folder.end();) {
                    // Names are compared without letter case, since a change may spell a file
                    // differently from the listing: the removal of A.CR2 has to take out a.cr2.
                    // erase returns the next iterator, which keeps the loop valid after the
                    // element is gone.
                    it = same_file_name(*it, change.name) ? folder.erase(it) : std::next(it);
                }
            }
            if (change.kind == K::renamed) folder.insert(change.new_name);
            // Adding a name the set already holds does nothing, which matches the case where a
            // paired RAW is reported as added again.
            if (change.kind == K::added) folder.insert(change.name);
        }
        EXPECT_EQ(entries(list), c.want) << c.what;
        EXPECT_EQ(list.name_at(list.current()), c.want_current) << c.what;
        // The same as listing the folder afresh.
        EXPECT_EQ(entries(listed(Names(folder.begin(), folder.end()))), c.want) << c.what;
    }
}

TEST(RawPairs, AListingWithoutRawFilesStillPairsTheRawThatComesLater) {
    std::vector<ListedFile> listing = pictures_in_order(files({L"a.jpg", L"b.jpg"}));
    // Has to be asked before the listing is moved into the list below. It is an ASSERT because the
    // false passed to take_listing repeats this answer.
    ASSERT_FALSE(listing_holds_raw(listing));
    EXPECT_TRUE(listing_holds_raw(pictures_in_order(files({L"a.jpg", L"a.cr2"}))));
    EXPECT_TRUE(listing_holds_raw(files({L"c.NEF"})));
    FileList list;
    list.take_listing(std::move(listing), L"a.jpg", false);
    list.apply({FolderChangeKind::added, L"a.cr2"});
    // a.jpeg sorts before a.jpg, so the RAW that had just joined a.jpg must change over to it even
    // though the listing began with no RAW at all.
    list.apply({FolderChangeKind::added, L"a.jpeg"});
    EXPECT_EQ(entries(list), (Names{L"a.jpeg+a.cr2", L"a.jpg", L"b.jpg"}));
}

TEST(RawPairs, StampsOfBothFilesAreKeptApart) {
    FileList list = listed({});
    list.apply({FolderChangeKind::added, L"a.jpg", {}, {10, 1}});
    list.apply({FolderChangeKind::added, L"a.cr2", {}, {20, 2}});
    // The new stamp reaches the RAW while it is hidden behind the JPEG; the last check of the test
    // depends on it.
    list.apply({FolderChangeKind::changed, L"a.cr2", {}, {30, 3}});
    ASSERT_EQ(entries(list), Names{L"a.jpg+a.cr2"});
    // The picture shown is the JPEG's: a RAW written again does not make it stale.
    EXPECT_EQ(list.stamp_at(0), (FileStamp{10, 1}));
    list.apply({FolderChangeKind::removed, L"a.jpg"});
    // Once the JPEG is gone the RAW is the picture shown, with the stamp from its latest change,
    // {30, 3}, and not the {20, 2} it was added with.
    EXPECT_EQ(list.stamp_at(0), (FileStamp{30, 3}));
}

TEST(RawPairs, AnEntryListsItsFilesAndIsFoundByEither) {
    const FileList list = listed({L"a.cr2", L"a.jpg", L"b.jpg"});
    // The shown JPEG comes first and its companion second, both as full paths.
    EXPECT_EQ(list.files_at(0), (Names{L"D:\\pics\\a.jpg", L"D:\\pics\\a.cr2"}));
    EXPECT_EQ(list.files_at(1), (Names{L"D:\\pics\\b.jpg"}));
    // Two entries make index 2 the first one past the end; it gives an empty result instead of
    // reading beyond the list.
    EXPECT_TRUE(list.files_at(2).empty());
    EXPECT_EQ(list.index_of(L"a.CR2"), 0);
    EXPECT_EQ(list.index_of(L"a.jpg"), 0);
    EXPECT_EQ(list.index_of(L"b.cr2"), -1);
    EXPECT_EQ(list.size(), 2);  // the pair counts once

    // Opened by its RAW, a pair is current; a listing that keeps the RAW keeps its pair.
    FileList opened = listed({L"b.jpg"});
    // a.cr2 is not in the list yet at this point. The listing taken next brings it together with
    // its JPEG, so the current name has to be found again as a companion.
    opened.select_name(L"a.cr2");
    EXPECT_TRUE(opened.take_listing(pictures_in_order(files({L"a.cr2", L"a.jpg", L"b.jpg"})), L"a.cr2"));
    EXPECT_EQ(opened.name_at(opened.current()), L"a.jpg");
    opened.select_name(L"A.CR2");
    // Selecting by the RAW's name in other letter case finds the existing pair and adds no third
    // entry.
    EXPECT_EQ(opened.size(), 2);
}

TEST(RawPairs, TheViewersOwnRemovalsLeaveTheOtherFile) {
    // Only the JPEG: the RAW stays, in its place on screen, whichever way the user went.
    for (const int direction : {+1, -1}) {
        FileList list = listed({L"0.jpg", L"a.cr2", L"a.jpg", L"b.jpg"}, L"a.jpg");
        const ListRemoval removal = remove_listed_name(list, L"a.jpg", direction);
        // The current entry counts as removed although the RAW takes over its place: the file on
        // screen is gone, and another has to be shown. Neither neighbour, 0.jpg nor b.jpg, may
        // become current while the RAW is there.
        EXPECT_TRUE(removal.removed && removal.current_removed);
        EXPECT_EQ(entries(list), (Names{L"0.jpg", L"a.cr2", L"b.jpg"}));
        EXPECT_EQ(list.name_at(list.current()), L"a.cr2") << direction;
    }
    // Both, the RAW first: the JPEG is alone, then leaves, and the next picture is current.
    FileList list = listed({L"a.cr2", L"a.jpg", L"b.jpg"}, L"a.jpg");
    // Removing the companion leaves the entry and its JPEG as they are, so the current picture
    // does not change.
    EXPECT_TRUE(remove_listed_name(list, L"a.cr2", +1).removed);
    EXPECT_EQ(entries(list), (Names{L"a.jpg", L"b.jpg"}));
    EXPECT_EQ(list.name_at(list.current()), L"a.jpg");
    EXPECT_TRUE(remove_listed_name(list, L"a.jpg", +1).current_removed);
    EXPECT_EQ(entries(list), Names{L"b.jpg"});
    // Only the exact spelling is the viewer's own file.
    EXPECT_FALSE(remove_listed_name(list, L"B.JPG", +1).removed);

    // A JPEG found gone by a flip leaves its RAW to be shown.
    FileList flipped = listed({L"a.cr2", L"a.jpg", L"b.jpg"}, L"b.jpg");
    // Steps from b.jpg onto the pair, whose JPEG the predicate below reports as missing.
    // skip_missing then drops just that name; a.cr2 passes the predicate, so the search ends
    // there.
    flipped.move(-1);
    EXPECT_TRUE(flipped.skip_missing(-1, [](const std::wstring& name) { return name != L"a.jpg"; }));
    EXPECT_EQ(flipped.name_at(flipped.current()), L"a.cr2");
}

// In an order other than the names', a RAW that joins or leaves its JPEG still lands where that
// order puts it, and the lookups that find a pair by its RAW hold.
TEST(RawPairs, PairsKeepToTheListsOrderWhenNotByName) {
    FileList list;
    // Set before assign, so the files are sorted by it as they come in. With false the sizes
    // ascend: 100, 200, 300 gives a, c, b.
    list.set_order({SortKey::size, false});
    list.assign(L"D:\\pics", {{L"b.jpg", {300, 1}}, {L"a.jpg", {100, 1}}, {L"c.jpg", {200, 1}}});
    EXPECT_EQ(entries(list), (Names{L"a.jpg", L"c.jpg", L"b.jpg"}));
    list.select_name(L"c.jpg");
    // The RAW's 900 bytes do not move the pair: it keeps the place that the JPEG's size of 100
    // gives it.
    list.apply({FolderChangeKind::added, L"a.cr2", {}, {900, 1}});
    EXPECT_EQ(entries(list), (Names{L"a.jpg+a.cr2", L"c.jpg", L"b.jpg"}));
    // A lookup by name cannot lean on the list's order here, because the entries are sorted by
    // size.
    EXPECT_EQ(list.index_of(L"A.CR2"), 0);
    EXPECT_EQ(list.name_at(list.current()), L"c.jpg");
    list.apply({FolderChangeKind::removed, L"a.jpg"});
    EXPECT_EQ(entries(list), (Names{L"c.jpg", L"b.jpg", L"a.cr2"})) << "the RAW alone sorts by its own size";
    EXPECT_EQ(list.name_at(list.current()), L"c.jpg");
    // d.nef has no JPEG to join, so its own size of 50 puts it first. Adding it after a split also
    // shows that the order still holds for later insertions.
    list.apply({FolderChangeKind::added, L"d.nef", {}, {50, 1}});
    EXPECT_EQ(entries(list), (Names{L"d.nef", L"c.jpg", L"b.jpg", L"a.cr2"}));
}

}  // namespace
}  // namespace lx::core
