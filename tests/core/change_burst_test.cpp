/*
 * Feeds bursts of folder change records to ChangeBurst and compares the merged steps it hands
 * back. Records go in one at a time through add, and take_steps turns them into the net effect on
 * the listed pictures and leaves the burst empty. Names such as .txt, .tmp or .crdownload are not
 * listed, so a rename across that border becomes an add or a removal.
 */
#include "lx/core/files/change_burst.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lx::core {
namespace {

using A = ChangeAction;
using K = BurstStepKind;

// In a step the third value is the new name of a rename and is empty otherwise. The last one tells
// that the contents were written, so an add followed by writes stays one add with the flag set.
struct Case {
    const char* what;
    std::vector<ChangeRecord> records;
    std::vector<BurstStep> steps;
};

TEST(ChangeBurst, MergesABurstIntoSteps) {
    // What counts is the state before and after. Saving through a.tmp removes a.jpg and renames
    // a.tmp onto it, so a.jpg was there before and is there now with other contents: one write.
    // The swap moves a to t, b to a and t to b. Neither rename could be carried out first without
    // meeting a name still in use, so both become removals followed by adds. The steps come in the
    // order removals, renames, adds, writes, whatever the order of the records.
    const std::vector<Case> cases{
        {"an add", {{A::added, L"a.jpg"}}, {{K::added, L"a.jpg", {}, false}}},
        {"added and written", {{A::added, L"a.jpg"}, {A::modified, L"a.jpg"}, {A::modified, L"a.jpg"}},
         {{K::added, L"a.jpg", {}, true}}},
        {"added then removed is nothing", {{A::added, L"a.jpg"}, {A::modified, L"a.jpg"}, {A::removed, L"a.jpg"}}, {}},
        {"a removal", {{A::removed, L"a.jpg"}, {A::removed, L"a.jpg"}}, {{K::removed, L"a.jpg", {}, false}}},
        {"many writes are one", {{A::modified, L"a.jpg"}, {A::modified, L"a.jpg"}}, {{K::written, L"a.jpg", {}, true}}},
        {"a rename chain collapses",
         {{A::renamed_old, L"a.jpg"}, {A::renamed_new, L"b.jpg"}, {A::renamed_old, L"b.jpg"}, {A::renamed_new, L"c.jpg"}},
         {{K::renamed, L"a.jpg", L"c.jpg", false}}},
        {"renamed back is nothing",
         {{A::renamed_old, L"a.jpg"}, {A::renamed_new, L"b.jpg"}, {A::renamed_old, L"b.jpg"}, {A::renamed_new, L"a.jpg"}},
         {}},
        {"listed to unlisted is a removal", {{A::renamed_old, L"a.jpg"}, {A::renamed_new, L"a.txt"}},
         {{K::removed, L"a.jpg", {}, false}}},
        {"unlisted to listed is an add", {{A::renamed_old, L"a.part"}, {A::renamed_new, L"a.jpg"}},
         {{K::added, L"a.jpg", {}, false}}},
        {"a download: written under a temporary name, renamed when whole",
         {{A::added, L"a.crdownload"}, {A::modified, L"a.crdownload"}, {A::renamed_old, L"a.crdownload"},
          {A::renamed_new, L"a.jpg"}},
         {{K::added, L"a.jpg", {}, true}}},
        {"saved over through a temporary file",
         {{A::added, L"a.tmp"}, {A::modified, L"a.tmp"}, {A::removed, L"a.jpg"}, {A::renamed_old, L"a.tmp"},
          {A::renamed_new, L"a.jpg"}},
         {{K::written, L"a.jpg", {}, true}}},
        {"removed and created again is written over", {{A::removed, L"a.jpg"}, {A::added, L"a.jpg"}},
         {{K::written, L"a.jpg", {}, true}}},
        {"renamed onto a name just removed",
         {{A::removed, L"a.jpg"}, {A::renamed_old, L"b.jpg"}, {A::renamed_new, L"a.jpg"}},
         {{K::removed, L"b.jpg", {}, false}, {K::written, L"a.jpg", {}, true}}},
        {"a swap of two names",
         {{A::renamed_old, L"a.jpg"}, {A::renamed_new, L"t.jpg"}, {A::renamed_old, L"b.jpg"}, {A::renamed_new, L"a.jpg"},
          {A::renamed_old, L"t.jpg"}, {A::renamed_new, L"b.jpg"}},
         {{K::removed, L"a.jpg", {}, false}, {K::removed, L"b.jpg", {}, false}, {K::added, L"b.jpg", {}, false},
          {K::added, L"a.jpg", {}, false}}},
        {"unlisted names come to nothing", {{A::added, L"notes.txt"}, {A::modified, L"notes.txt"}, {A::removed, L"x.ini"}},
         {}},
        {"an old name without its new one left the folder", {{A::renamed_old, L"a.jpg"}, {A::added, L"b.jpg"}},
         {{K::removed, L"a.jpg", {}, false}, {K::added, L"b.jpg", {}, false}}},
        {"a new name without an old one came in", {{A::renamed_new, L"b.jpg"}}, {{K::added, L"b.jpg", {}, false}}},
        {"names in subfolders are passed over", {{A::added, L"sub\\a.jpg"}, {A::renamed_old, L"sub/b.jpg"},
                                                 {A::renamed_new, L"c.jpg"}},
         {{K::added, L"c.jpg", {}, false}}},
        {"removals come before renames and adds",
         {{A::added, L"n.jpg"}, {A::renamed_old, L"a.jpg"}, {A::renamed_new, L"b.jpg"}, {A::removed, L"z.jpg"},
          {A::modified, L"w.jpg"}},
         {{K::removed, L"z.jpg", {}, false}, {K::renamed, L"a.jpg", L"b.jpg", false}, {K::added, L"n.jpg", {}, false},
          {K::written, L"w.jpg", {}, true}}},
    };
    for (const Case& c : cases) {
        // A new burst for each case, so a name left over from one story cannot pair with a record
        // of the next.
        ChangeBurst burst;
        for (const ChangeRecord& r : c.records) burst.add(r);
        EXPECT_EQ(burst.take_steps(), c.steps) << c.what;
        // Holds for the cases without steps too: records that cancel out leave nothing pending.
        EXPECT_TRUE(burst.empty()) << c.what;
    }
}

TEST(ChangeBurst, AnOldNameAtTheEndOfOneBufferPairsWithTheNextBuffer) {
    ChangeBurst burst;
    burst.add({A::renamed_old, L"a.jpg"});
    // A lone old name counts as pending. Taken by itself it would be a removal, as in the table
    // above, so the burst must not be taken between the two buffers if the rename is to stay one
    // step.
    EXPECT_FALSE(burst.empty());
    burst.add({A::renamed_new, L"b.jpg"});
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(burst.take_steps(), (std::vector<BurstStep>{{K::renamed, L"a.jpg", L"b.jpg", false}}));
}

}  // namespace
}  // namespace lx::core
