#include "lx/core/input/command_steps.h"

#include <gtest/gtest.h>

#include "lx/core/input/key_commands.h"

namespace lx::core {
namespace {

TEST(CommandPan, FifteenPercentOfTheClientAtLeastFortyPixels) {
    struct Case {
        std::int32_t command;
        PixelSize area;
        float x, y;
    };
    const Case cases[] = {
        {command_pan_left, {1000, 800}, 150.0f, 0.0f},  // pan left shows the left side: picture moves right
        {command_pan_right, {1000, 800}, -150.0f, 0.0f},
        {command_pan_up, {1000, 800}, 0.0f, 120.0f},
        {command_pan_down, {1000, 800}, 0.0f, -120.0f},
        {command_pan_left, {200, 100}, 40.0f, 0.0f},  // small window: the 40-pixel floor
        {command_pan_down, {200, 100}, 0.0f, -40.0f},
        {command_pan_left, {0, 800}, 0.0f, 0.0f},  // empty client area: nothing
        {command_zoom_in, {1000, 800}, 0.0f, 0.0f},  // not a pan command
    };
    for (const Case& c : cases) {
        const PanStep p = command_pan(c.command, c.area);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.command << " " << c.area.width;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.command << " " << c.area.width;
    }
}

TEST(FirstAndLast, DeltasFromTheCurrentPicture) {
    EXPECT_EQ(first_picture_delta(20, 7), -7);
    EXPECT_EQ(last_picture_delta(20, 7), 12);
    EXPECT_EQ(first_picture_delta(20, 0), 0);
    EXPECT_EQ(last_picture_delta(20, 19), 0);
    // An empty list, or an index outside it, moves nowhere.
    for (const auto& [count, current] : {std::pair{0, -1}, {0, 0}, {5, -1}, {5, 5}}) {
        EXPECT_EQ(first_picture_delta(count, current), 0) << count << " " << current;
        EXPECT_EQ(last_picture_delta(count, current), 0) << count << " " << current;
    }
}

TEST(OverlayLayers, HelpAndInformationNeverShowTogether) {
    const OverlayLayers none{}, info{true, false}, help{false, true}, help_over_info{true, true};
    EXPECT_EQ(toggle_info(none), info);
    EXPECT_EQ(toggle_info(info), none);
    EXPECT_EQ(toggle_info(help), info);  // I over the help panel swaps it for the information
    EXPECT_EQ(toggle_info(help_over_info), info);
    EXPECT_EQ(toggle_help(none), help);
    EXPECT_EQ(toggle_help(help), none);
    // The panel covers the information and gives it back when it goes.
    EXPECT_EQ(toggle_help(info), help_over_info);
    EXPECT_EQ(toggle_help(help_over_info), info);
}

TEST(AutoAdvance, ClosesOnTheStepThatUsesUpTheCount) {
    std::int32_t remaining = 3;
    EXPECT_FALSE(auto_advance_step(remaining));
    EXPECT_FALSE(auto_advance_step(remaining));
    EXPECT_TRUE(auto_advance_step(remaining));
    EXPECT_EQ(remaining, 0);
    // Without auto-advance (0, or a bad negative count) the slideshow never closes the window.
    for (std::int32_t none : {0, -4}) {
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(auto_advance_step(none));
    }
}

}  // namespace
}  // namespace lx::core
