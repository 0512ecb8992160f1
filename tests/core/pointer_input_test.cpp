#include "lx/core/input/pointer_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace lx::core {
namespace {

TEST(MessageWords, PositionsAndWheelDeltasAreSigned) {
    EXPECT_EQ(point_from_param(0x00C8'0064u), (ClientPoint{100, 200}));
    // A captured drag left of and above the window gives negative coordinates.
    EXPECT_EQ(point_from_param(0xFFF6'FFFBu), (ClientPoint{-5, -10}));
    // Only the two low words count, even in a 64-bit parameter with its upper half set.
    EXPECT_EQ(point_from_param(0xFFFF'FFFF'0002'0001u), (ClientPoint{1, 2}));
    // The wheel delta is the high word of wParam: -120 is a notch toward the user.
    EXPECT_EQ(signed_high_word(0xFF88'0008u), -120);
    EXPECT_EQ(signed_low_word(0xFF88'0008u), 8);
    EXPECT_EQ(signed_high_word(0x0078'0000u), 120);
}

TEST(WheelOutcome, NotchesAccumulateAcrossMessages) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> deltas;
        bool ctrl;
        std::vector<WheelOutcome> outcomes;
        std::int32_t remainder;
    };
    const WheelOutcome none{};
    const WheelOutcome previous{WheelAction::navigate, 0, -1};
    const WheelOutcome next{WheelAction::navigate, 0, +1};
    const Case cases[] = {
        {"fine wheel: a picture every third message", {40, 40, 40, 40}, false, {none, none, previous, none}, 40},
        {"two notches in one message still move one picture", {240}, false, {previous}, 0},
        {"toward the user moves forward", {-120, -130}, false, {next, next}, -10},
        {"turning back cancels the remainder", {80, -80, -80}, false, {none, none, none}, -80},
        {"remainder keeps the sign of the sum", {100, -250}, false, {none, next}, -30},
        {"Ctrl zooms by the notches", {360, -40, -200}, true,
         {{WheelAction::zoom, 3, 0}, none, {WheelAction::zoom, -2, 0}}, 0},
    };
    for (const Case& c : cases) {
        std::int32_t remainder = 0;
        for (std::size_t i = 0; i < c.deltas.size(); ++i) {
            EXPECT_EQ(wheel_outcome(remainder, c.deltas[i], c.ctrl), c.outcomes[i]) << c.name << " #" << i;
        }
        EXPECT_EQ(remainder, c.remainder) << c.name;
    }
}

TEST(WheelOutcome, CtrlDoesTheOtherJob) {
    EXPECT_FALSE(wheel_zooms(WheelJob::flip, false));
    EXPECT_TRUE(wheel_zooms(WheelJob::flip, true));
    EXPECT_TRUE(wheel_zooms(WheelJob::zoom, false));
    EXPECT_FALSE(wheel_zooms(WheelJob::zoom, true));
}

TEST(DragTracker, StartsOnlyOnAnOverflowingPicture) {
    DragTracker drag;
    EXPECT_FALSE(drag.press({10, 10}, false));
    EXPECT_FALSE(drag.dragging());
    EXPECT_EQ(drag.move({20, 20}), std::nullopt);
    EXPECT_FALSE(drag.release());  // nothing to release: no capture was taken

    ASSERT_TRUE(drag.press({10, 10}, true));
    EXPECT_EQ(drag.move({15, 4}), (ClientPoint{5, -6}));
    EXPECT_EQ(drag.move({15, 4}), std::nullopt);  // no movement, nothing to pan
    EXPECT_EQ(drag.move({-20, 4}), (ClientPoint{-35, 0}));
    EXPECT_TRUE(drag.release());
    EXPECT_FALSE(drag.release());
    EXPECT_EQ(drag.move({0, 0}), std::nullopt);

    ASSERT_TRUE(drag.press({0, 0}, true));
    drag.capture_lost();
    EXPECT_FALSE(drag.dragging());
    EXPECT_EQ(drag.move({30, 30}), std::nullopt);
}

TEST(DraggedView, PansUntilTheEdgeThenReportsNoChange) {
    const PixelSize picture{400, 300};
    const PixelSize area{200, 200};
    ViewState view{ViewMode::actual, 1.0f, 0.0f, 0.0f};  // overhangs 100 px left and right, 50 up and down

    const auto moved = dragged_view(view, picture, area, {60, -20});
    ASSERT_TRUE(moved.has_value());
    EXPECT_FLOAT_EQ(moved->pan_x, 60.0f);
    EXPECT_FLOAT_EQ(moved->pan_y, -20.0f);

    const auto at_edge = dragged_view(*moved, picture, area, {80, 0});
    ASSERT_TRUE(at_edge.has_value());
    EXPECT_FLOAT_EQ(at_edge->pan_x, 100.0f);  // clamped to the edge
    EXPECT_EQ(dragged_view(*at_edge, picture, area, {30, 0}), std::nullopt);
    // Along the other axis it still moves.
    EXPECT_TRUE(dragged_view(*at_edge, picture, area, {30, 10}).has_value());

    // A picture that fits cannot be moved at all.
    EXPECT_EQ(dragged_view(ViewState{}, picture, {800, 600}, {25, 25}), std::nullopt);
}

}  // namespace
}  // namespace lx::core
