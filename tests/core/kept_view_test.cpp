/*
 * Checks that KeptView ignores the views it is given while off and, while on, hands out the last
 * one as the start for the next picture. The flag passed along with a view decides what wants_full
 * answers while that view is kept.
 */
#include "lx/core/view/kept_view.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

constexpr ViewState fitted{};
constexpr ViewState corner{ViewMode::actual, 1.0f, 700.0f, 400.0f};
constexpr ViewState zoomed{ViewMode::custom, 2.5f, -30.0f, 12.0f};

TEST(KeptView, OffEveryPictureStartsFittedAndNothingIsWantedAtFullSize) {
    KeptView kept;
    kept.follow(corner, true);
    EXPECT_EQ(kept.start_view(), fitted);
    EXPECT_FALSE(kept.wants_full());
}

TEST(KeptView, OnThePicturesStartAtTheLastViewSet) {
    KeptView kept;
    kept.toggle(corner, true);  // turned on at a 1:1 corner past fit
    EXPECT_TRUE(kept.on());
    EXPECT_EQ(kept.start_view(), corner);
    EXPECT_TRUE(kept.wants_full());

    kept.follow(zoomed, false);  // the user zooms on a picture the fitted decode shows well
    EXPECT_EQ(kept.start_view(), zoomed);
    EXPECT_FALSE(kept.wants_full());

    kept.toggle(fitted, false);
    EXPECT_FALSE(kept.on());
    EXPECT_EQ(kept.start_view(), fitted);
    EXPECT_FALSE(kept.wants_full());
}

TEST(KeptView, RememberedOnStartsFittedUntilAViewIsSet) {
    // On but without a view yet, it must answer as if it were off; the first follow supplies the
    // view.
    KeptView kept(true);
    EXPECT_EQ(kept.start_view(), fitted);
    EXPECT_FALSE(kept.wants_full());
    kept.follow(corner, true);
    EXPECT_EQ(kept.start_view(), corner);
}

}  // namespace
}  // namespace lx::core
