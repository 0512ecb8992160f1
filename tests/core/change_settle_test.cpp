/*
 * Plays timed stories of file writes and stamp reads against ChangeSettle, which reports a written
 * file once its stamp has stayed the same long enough. A record makes the name pending, due gives
 * the names to read at a time, and read takes the stamp found and may return a change. Times are
 * plain numbers passed in, so no test waits on a clock. A last test checks the sorted list of
 * pictures and their stamps.
 */
#include "lx/core/files/change_settle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lx/core/files/listed_order.h"

namespace lx::core {
namespace {

constexpr FileStamp s1{100, 1}, s2{200, 2}, s3{300, 3};

// One story of reads: at each time, the stamp read when the name is due (none: gone).
struct Step {
    std::uint64_t at;
    std::optional<FileStamp> stamp;
    bool record = false;  // a record for the file came at this time, before the read
};

// The record goes in before the read of the same time, as when a write arrives just ahead of it. A
// step at which the name is not due reads nothing. The state stays in settle, so a later call goes
// on with the same story.
std::vector<FolderChange> play(ChangeSettle& settle, const std::vector<Step>& steps) {
    std::vector<FolderChange> out;
    for (const Step& s : steps) {
        if (s.record) settle.written(L"a.jpg", s.at);
        for (const std::wstring& name : settle.due(s.at)) {
            if (auto c = settle.read(name, s.stamp, s.at)) out.push_back(*c);
        }
    }
    return out;
}

TEST(ChangeSettle, AWrittenFileIsToldOnceItsStampStopsChanging) {
    ChangeSettle settle;
    settle.written(L"a.jpg", 0);
    EXPECT_EQ(settle.next_due(), 0u);
    // Growing for a second and a half, with records all along, then quiet.
    std::vector<Step> steps;
    // The stamp moves at each step and the last record comes at 1500. The record at 0 was given
    // above, which is why the first step brings none.
    for (std::uint64_t t = 0; t <= 1500; t += 100) steps.push_back({t, FileStamp{t + 1, t}, t > 0});
    EXPECT_TRUE(play(settle, steps).empty());
    EXPECT_EQ(play(settle, {{1700, FileStamp{1501, 1500}}}), std::vector<FolderChange>{});  // too soon after a record
    // 300 after the last record, and the stamp has not moved since.
    EXPECT_EQ(play(settle, {{1800, FileStamp{1501, 1500}}}),
              (std::vector<FolderChange>{{FolderChangeKind::changed, L"a.jpg", {}, FileStamp{1501, 1500}}}));
    EXPECT_TRUE(settle.empty());
    EXPECT_EQ(settle.next_due(), std::nullopt);  // nothing pending: no timer
}

TEST(ChangeSettle, StoriesOfReads) {
    struct Case {
        const char* what;
        std::optional<FileStamp> told;
        std::vector<Step> steps;
        std::vector<FolderChange> out;
    };
    const FolderChange changed_s2{FolderChangeKind::changed, L"a.jpg", {}, s2};
    // Two equal reads have to be at least 300 apart: 299 is too close. A moved stamp or a new
    // record restarts the wait, so s2 seen at 300 is told at 600. The told stamp is the one
    // already reported, and settling on it gives nothing. A file that is gone at 300 is forgotten,
    // so its stamp at 600 is not asked for.
    const std::vector<Case> cases{
        {"two equal reads far enough apart", {}, {{0, s2}, {300, s2}}, {changed_s2}},
        {"two equal reads too close together", {}, {{0, s2}, {299, s2}}, {}},
        {"a stamp that moved starts again", {}, {{0, s1}, {300, s2}, {600, s2}}, {changed_s2}},
        {"a record between equal reads starts again", {}, {{0, s2}, {200, s2, true}, {300, s2}, {600, s2}}, {changed_s2}},
        {"an added file told whole is not told again", s2, {{0, s2}, {300, s2}}, {}},
        {"an added file still growing is told when settled", s1, {{0, s1}, {300, s2}, {600, s2}}, {changed_s2}},
        {"a file that went is forgotten", {}, {{0, s1}, {300, std::nullopt}, {600, s2}}, {}},
    };
    for (const Case& c : cases) {
        ChangeSettle settle;
        settle.written(L"a.jpg", 0, c.told);
        EXPECT_EQ(play(settle, c.steps), c.out) << c.what;
    }
}

TEST(ChangeSettle, FollowsRenamesAndRemovals) {
    ChangeSettle settle;
    settle.written(L"a.jpg", 0);
    // This first read has to survive the rename: the one at 300 under the new name is then the
    // second equal read and completes the change.
    settle.read(L"a.jpg", s3, 0);
    settle.renamed(L"a.jpg", L"b.jpg");
    EXPECT_EQ(settle.due(300), std::vector<std::wstring>{L"b.jpg"});
    EXPECT_EQ(settle.read(L"b.jpg", s3, 300), (FolderChange{FolderChangeKind::changed, L"b.jpg", {}, s3}));
    settle.written(L"c.jpg", 0);
    settle.removed(L"c.jpg");
    EXPECT_TRUE(settle.empty());
}

TEST(ListedOrder, KeepsPicturesInNaturalOrderWithTheirStamps) {
    // Numbers compare by value, so 9 comes before 10, and the case of the letters does not matter.
    // The text file is dropped and the stamps move with their names.
    const std::vector<ListedFile> listed =
        pictures_in_order({{L"a10.jpg", s1}, {L"notes.txt", s2}, {L"a9.jpg", s2}, {L"A9.png", s3}});
    EXPECT_EQ(listed, (std::vector<ListedFile>{{L"a9.jpg", s2}, {L"A9.png", s3}, {L"a10.jpg", s1}}));
    EXPECT_TRUE(pictures_in_order({}).empty());
}

}  // namespace
}  // namespace lx::core
