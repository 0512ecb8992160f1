/*
 * Follows one BoxHold through nested boxes: handle_now either lets the caller act at once or
 * records the note, and box_closed hands back the recorded notes when the last box goes. The steps
 * share that object, so their order matters.
 */
#include "lx/core/view/box_hold.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

TEST(BoxHold, NotesWaitForTheLastBoxAndAreDeliveredOnce) {
    BoxHold hold;
    EXPECT_TRUE(hold.handle_now(HeldNote::image_ready)) << "no box: at once";
    EXPECT_FALSE(hold.box_up());

    hold.box_opened();
    EXPECT_TRUE(hold.box_up());
    EXPECT_FALSE(hold.handle_now(HeldNote::image_ready));
    // A repeated note merges with the first, as the release holds one flag for each kind, not a
    // count.
    EXPECT_FALSE(hold.handle_now(HeldNote::image_ready));
    hold.box_opened();  // a box over the box
    EXPECT_FALSE(hold.handle_now(HeldNote::folder_news));
    const HeldRelease inner = hold.box_closed();
    EXPECT_FALSE(inner.image_ready || inner.folder_news) << "the first box is still up";
    const HeldRelease last = hold.box_closed();
    EXPECT_TRUE(last.image_ready);
    EXPECT_TRUE(last.folder_news);
    EXPECT_FALSE(hold.box_up());

    hold.box_opened();
    const HeldRelease quiet = hold.box_closed();
    EXPECT_FALSE(quiet.image_ready || quiet.folder_news) << "delivered notes are not delivered again";
    EXPECT_TRUE(hold.handle_now(HeldNote::folder_news));
}

}  // namespace
}  // namespace lx::core
