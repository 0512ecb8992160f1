// Ctrl+Z's record of steps: newest first, bounded, every kind kept as it was given.
#include <gtest/gtest.h>

#include <string>

#include "lx/core/files/undo_stack.h"

namespace lx::core {
namespace {

TEST(UndoStack, StepsComeBackNewestFirstAndNothingAfterTheLast) {
    UndoStack stack;
    stack.push(RecycledStep{L"C:\\p\\a.jpg"});
    stack.push(MovedStep{L"C:\\p\\b.jpg", L"D:\\keep\\b (2).jpg"});
    stack.push(CopiedStep{L"D:\\keep\\c.jpg"});
    EXPECT_EQ(stack.take(), UndoRecord(CopiedStep{L"D:\\keep\\c.jpg"}));
    EXPECT_EQ(stack.take(), UndoRecord(MovedStep{L"C:\\p\\b.jpg", L"D:\\keep\\b (2).jpg"}));
    EXPECT_EQ(stack.take(), UndoRecord(RecycledStep{L"C:\\p\\a.jpg"}));
    EXPECT_TRUE(stack.empty());
    EXPECT_EQ(stack.take(), std::nullopt);
}

TEST(UndoStack, PastItsDepthTheOldestStepIsForgotten) {
    UndoStack stack;
    for (int i = 0; i < 60; ++i) stack.push(RecycledStep{L"C:\\p\\" + std::to_wstring(i) + L".jpg"});
    EXPECT_EQ(stack.size(), undo_depth);
    std::optional<UndoRecord> last;
    while (std::optional<UndoRecord> r = stack.take()) last = r;
    // Steps 0 to 9 were forgotten; 10 is the oldest left.
    EXPECT_EQ(last, UndoRecord(RecycledStep{L"C:\\p\\10.jpg"}));
}

TEST(UndoStack, AStepPutBackIsTheNextOneTried) {
    UndoStack stack(2);
    stack.push(RecycledStep{L"a"});
    stack.push(RecycledStep{L"b"});
    std::optional<UndoRecord> b = stack.take();
    ASSERT_TRUE(b);
    stack.put_back(*b);
    EXPECT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack.take(), UndoRecord(RecycledStep{L"b"}));
}

}  // namespace
}  // namespace lx::core
