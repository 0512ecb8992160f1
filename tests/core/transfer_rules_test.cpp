// The rules of the move, copy and undo commands: free names in the target folder, finding a
// recycled file among the Recycle Bin's items, the keys, and the notes and failures in words.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lx/core/files/free_name.h"
#include "lx/core/input/key_commands.h"
#include "lx/core/text/transfer_text.h"

namespace lx::core {
namespace {

// The number goes before the last dot, and a dot at the very start does not begin an extension. A
// name already ending in a number from 2 up is counted on from there, while "(1)" and "(x)" are
// taken as part of the name.
TEST(FreeName, ANameTakenGetsTheNextFreeNumberBeforeItsExtension) {
    struct Case {
        std::wstring name;
        std::set<std::wstring> taken;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"a.jpg", {}, L"a.jpg"},
        {L"a.jpg", {L"a.jpg"}, L"a (2).jpg"},
        {L"a.jpg", {L"a.jpg", L"a (2).jpg", L"a (3).jpg"}, L"a (4).jpg"},
        {L"a (2).jpg", {L"a (2).jpg"}, L"a (3).jpg"},  // counts on, not "a (2) (2).jpg"
        {L"a (1).jpg", {L"a (1).jpg"}, L"a (1) (2).jpg"},
        {L"x.tar.gz", {L"x.tar.gz"}, L"x.tar (2).gz"},
        {L"README", {L"README"}, L"README (2)"},
        {L".hidden", {L".hidden"}, L".hidden (2)"},
        {L"b (x).png", {L"b (x).png"}, L"b (x) (2).png"},
    };
    for (const Case& c : cases) {
        const auto taken = [&](const std::wstring& n) { return c.taken.count(n) != 0; };
        EXPECT_EQ(free_name(c.name, taken), c.expected);
    }
    // Every name taken: none, rather than one more try forever.
    EXPECT_EQ(free_name(L"a.jpg", [](const std::wstring&) { return true; }, 5), std::nullopt);
}

TEST(FreeName, FoldersAreOneWhateverTheCaseOfTheirLettersAndATrailingSeparator) {
    EXPECT_TRUE(same_folder(L"D:\\Keep", L"d:\\keep\\"));
    EXPECT_TRUE(same_folder(L"C:\\", L"c:\\"));
    // The names share a beginning, so a comparison by prefix would wrongly match them.
    EXPECT_FALSE(same_folder(L"D:\\keep", L"D:\\keep2"));
}

TEST(FindRecycled, TheItemFromThatFolderAndNameTheNewestAmongSeveral) {
    const std::vector<BinItem> items = {
        {L"C:\\other", L"a.jpg", 10.0},      // 0: another folder
        {L"C:\\pics", L"a.jpg", 11.0},       // 1
        {L"C:\\pics", L"a.jpg", 12.5},       // 2: the newest deletion of it
        {L"C:\\pics", L"b.jpg", 13.0},       // 3: another name
        {L"c:\\PICS\\", L"A.JPG", 12.0},     // 4: the same, spelled otherwise, older
    };
    // Items 1, 2 and 4 all match, since letter case and a trailing separator don't count. Item 2
    // has the latest date, 12.5. The result is an index into items, or -1 when nothing matches.
    EXPECT_EQ(find_recycled(items, L"C:\\pics\\a.jpg"), 2);
    EXPECT_EQ(find_recycled(items, L"C:\\pics\\b.jpg"), 3);
    EXPECT_EQ(find_recycled(items, L"C:\\pics\\c.jpg"), -1);
    EXPECT_EQ(find_recycled({}, L"C:\\pics\\a.jpg"), -1);
}

TEST(FindRecycled, AHiddenExtensionCountsOnlyWhereNoFullNameMatchesAndUnknownDatesTakeTheLast) {
    // The shell left the extension out of the display name.
    EXPECT_EQ(find_recycled({{L"C:\\p", L"a", 1.0}}, L"C:\\p\\a.jpg"), 0);
    // The full name wins although the shortened one is newer, because a bare "a" could stand for
    // any extension.
    EXPECT_EQ(find_recycled({{L"C:\\p", L"a.jpg", 1.0}, {L"C:\\p", L"a", 9.0}}, L"C:\\p\\a.jpg"), 0);
    // An extension that is shown and differs is no match, even with nothing better in the bin.
    EXPECT_EQ(find_recycled({{L"C:\\p", L"a.png", 9.0}}, L"C:\\p\\a.jpg"), -1);
    // Without dates (Wine's bin tells none) the last one listed; a known date beats an unknown one.
    EXPECT_EQ(find_recycled({{L"C:\\p", L"a.jpg", {}}, {L"C:\\p", L"a.jpg", {}}}, L"C:\\p\\a.jpg"), 1);
    EXPECT_EQ(find_recycled({{L"C:\\p", L"a.jpg", 3.0}, {L"C:\\p", L"a.jpg", {}}}, L"C:\\p\\a.jpg"), 0);
}

TEST(TransferKeys, MMovesShiftMCopiesCtrlMChoosesCtrlZUndoesAndZAloneEnlarges) {
    const KeyState state;
    // 0x4D and 0x5A are the Windows virtual-key codes of M and Z. The braces in the calls below
    // hold Shift first, then Ctrl.
    const std::int32_t m = key_code(0x4D);
    const std::int32_t z = key_code(0x5A);
    EXPECT_EQ(key_command(m, {}, state), command_move_to_target);
    EXPECT_EQ(key_command(m, {true, false}, state), command_copy_to_target);
    EXPECT_EQ(key_command(m, {false, true}, state), command_choose_target);
    EXPECT_EQ(key_command(z, {false, true}, state), command_undo);
    EXPECT_EQ(key_command(z, {}, state), command_toggle_enlarge);
    EXPECT_EQ(key_command(z, {true, false}, state), command_none);
    EXPECT_EQ(key_command(z, {true, true}, state), command_none) << "no redo: Ctrl+Shift+Z is nothing";
}

TEST(TransferText, NotesSayWhereTheFileWentAndWhatWasUndone) {
    EXPECT_EQ(transfer_note(TransferKind::move, L"D:\\keep", L"D:\\keep\\a.jpg", false), L"옮김: D:\\keep");
    // With the last argument true the note shows the file's full new path, as its name now has a
    // number; otherwise the folder is enough.
    EXPECT_EQ(transfer_note(TransferKind::copy, L"D:\\keep", L"D:\\keep\\a (2).jpg", true),
              L"복사함: D:\\keep\\a (2).jpg");
    EXPECT_EQ(undone_note(UndoneKind::restored, L"C:\\p\\a.jpg"), L"되돌림: 휴지통에서 꺼냄 — a.jpg");
    // The count is that of files restored. Two still name the one file, while seven are given as a
    // number.
    EXPECT_EQ(undone_note(UndoneKind::restored, L"C:\\p\\a.jpg", 2), L"되돌림: 휴지통에서 꺼냄 — a.jpg") << "a pair";
    EXPECT_EQ(undone_note(UndoneKind::restored, L"C:\\p\\a.jpg", 7), L"되돌림: 휴지통에서 꺼냄 — 파일 7 개") << "a sweep";
    EXPECT_EQ(undone_note(UndoneKind::mark_restored, L"C:\\p\\a.jpg"), L"되돌림: 별점을 전으로 — a.jpg");
    EXPECT_EQ(nothing_to_undo_note(), L"되돌릴 것이 없음");
    EXPECT_EQ(target_chosen_note(L"D:\\keep"), L"옮기거나 복사할 폴더: D:\\keep");
}

// The codes are HRESULTs that carry a Win32 error in their low 16 bits: 2 is file not found, 3
// path not found, 0x20 a sharing violation and 0x50 file exists. Comparing rfind(text, 0) with 0
// tests that the message starts with that text.
TEST(TransferText, FailuresSayWhyFromTheCode) {
    const std::wstring gone_target = transfer_failure_text(TransferKind::move, L"C:\\p\\a.jpg", 0x80070003);
    EXPECT_EQ(gone_target.rfind(L"옮기거나 복사할 폴더가 없습니다.", 0), 0u) << gone_target;
    EXPECT_NE(gone_target.find(L"C:\\p\\a.jpg"), std::wstring::npos);
    EXPECT_EQ(transfer_failure_text(TransferKind::copy, L"a", static_cast<std::int32_t>(0x80070020u)).rfind(
                  L"다른 프로그램이 이 파일을 쓰고 있어 복사하지", 0),
              0u);
    // undo_not_in_bin is the program's own code for a recycled file that was not found in the bin.
    EXPECT_EQ(undo_failure_text(UndoneKind::restored, L"a", undo_not_in_bin).rfind(L"휴지통에 이 파일이 없어", 0), 0u);
    EXPECT_EQ(undo_failure_text(UndoneKind::moved_back, L"a", static_cast<std::int32_t>(0x80070002u))
                  .rfind(L"파일이 이미 없어 되돌리지", 0),
              0u);
    // The same path-not-found code blames the target folder when a move fails but the original
    // folder when an undo fails, so the wording depends on the operation as well as the code.
    EXPECT_EQ(undo_failure_text(UndoneKind::restored, L"a", static_cast<std::int32_t>(0x80070003u))
                  .rfind(L"원래 폴더가 없어 되돌리지", 0),
              0u);
    EXPECT_EQ(undo_failure_text(UndoneKind::moved_back, L"a", static_cast<std::int32_t>(0x80070050u))
                  .rfind(L"원래 자리에 같은 이름의 파일이 있어", 0),
              0u);
}

}  // namespace
}  // namespace lx::core
