// Ctrl+Z's record of steps: newest first, bounded, every kind kept as it was given.
#include <gtest/gtest.h>

#include <string>

#include "lx/core/files/undo_stack.h"

namespace lx::core {
namespace {

TEST(UndoStack, StepsComeBackNewestFirstAndNothingAfterTheLast) {
    UndoStack stack;
    stack.push(RecycledStep{{L"C:\\p\\a.jpg"}});
    // A pair moved is one step of two files.
    const MovedStep pair{{{L"C:\\p\\b.jpg", L"D:\\keep\\b (2).jpg"}, {L"C:\\p\\b.cr2", L"D:\\keep\\b.cr2"}}};
    stack.push(pair);
    stack.push(CopiedStep{{L"D:\\keep\\c.jpg"}});
    EXPECT_EQ(stack.take(), UndoRecord(CopiedStep{{L"D:\\keep\\c.jpg"}}));
    EXPECT_EQ(stack.take(), UndoRecord(pair));
    EXPECT_EQ(stack.take(), UndoRecord(RecycledStep{{L"C:\\p\\a.jpg"}}));
    EXPECT_TRUE(stack.empty());
    EXPECT_EQ(stack.take(), std::nullopt);
}

TEST(UndoStack, PastItsDepthTheOldestStepIsForgotten) {
    UndoStack stack;
    for (int i = 0; i < 60; ++i) stack.push(RecycledStep{{L"C:\\p\\" + std::to_wstring(i) + L".jpg"}});
    EXPECT_EQ(stack.size(), undo_depth);
    std::optional<UndoRecord> last;
    while (std::optional<UndoRecord> r = stack.take()) last = r;
    // Steps 0 to 9 were forgotten; 10 is the oldest left.
    EXPECT_EQ(last, UndoRecord(RecycledStep{{L"C:\\p\\10.jpg"}}));
}

TEST(UndoStack, AStepPutBackIsTheNextOneTried) {
    UndoStack stack(2);
    stack.push(RecycledStep{{L"a"}});
    stack.push(RecycledStep{{L"b"}});
    std::optional<UndoRecord> b = stack.take();
    ASSERT_TRUE(b);
    stack.put_back(*b);
    EXPECT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack.take(), UndoRecord(RecycledStep{{L"b"}}));
}

// The written files of one mark command (a pair's JPEG, then its RAW's sidecar) make one step; the
// next command, or any other step between, begins another.
TEST(UndoStack, TheFilesOfOneMarkCommandAreOneStep) {
    UndoStack stack;
    stack.add_marked(1, {L"C:\\p\\a.jpg", PictureMark{2}});
    stack.add_marked(1, {L"C:\\p\\a.cr2", PictureMark{0}});
    stack.add_marked(2, {L"C:\\p\\a.jpg", PictureMark{4}});
    stack.push(RecycledStep{{L"C:\\p\\b.jpg"}});
    stack.add_marked(2, {L"C:\\p\\c.jpg", PictureMark{-1}});
    ASSERT_EQ(stack.size(), 4u);
    EXPECT_EQ(stack.take(), UndoRecord(MarkedStep{{{L"C:\\p\\c.jpg", PictureMark{-1}}}, 2}));
    stack.take();
    EXPECT_EQ(stack.take(), UndoRecord(MarkedStep{{{L"C:\\p\\a.jpg", PictureMark{4}}}, 2}));
    EXPECT_EQ(stack.take(),
              UndoRecord(MarkedStep{{{L"C:\\p\\a.jpg", PictureMark{2}}, {L"C:\\p\\a.cr2", PictureMark{0}}}, 1}));
}

}  // namespace
}  // namespace lx::core
