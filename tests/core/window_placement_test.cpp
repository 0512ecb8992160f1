#include "lx/core/window/window_placement.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

const std::vector<ScreenRect> one_screen{{0, 0, 1920, 1080}};

TEST(WindowPlacement, VisibleOnSomeMonitor) {
    const std::vector<ScreenRect> two_screens{{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}};
    struct Case { PlacementRect rect; const std::vector<ScreenRect>& monitors; bool visible; } cases[] = {
        {{100, 100, 800, 600}, one_screen, true},
        {{1820, 1050, 800, 600}, one_screen, false},  // only 100 × 30 of a corner shows
        {{1800, 1040, 800, 600}, one_screen, true},   // 120 × 40 is enough
        {{10, 10, 100, 30}, one_screen, true},        // small: its own size is the threshold
        {{1900, 10, 100, 30}, one_screen, false},     // small and partly off: 20 of 100
        {{3000, 100, 800, 600}, two_screens, true},   // on the second monitor only
        {{3000, 100, 800, 600}, one_screen, false},
        {{100, 100, 0, 600}, one_screen, false},
        {{100, 100, 800, -5}, one_screen, false},
        {{100, 100, 800, 600}, {}, false},  // no monitors
        // Far coordinates from an edited file must not wrap around into view.
        {{2147483000, 0, 2147483000, 600}, one_screen, false},
        {{-1000000000, -1000000000, 2147483647, 2147483647}, one_screen, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(placement_visible(c.rect, c.monitors), c.visible)
            << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
    }
}

TEST(WindowPlacement, DefaultAndPredictedClientSizes) {
    EXPECT_EQ(default_client_size(96), (PixelSize{1280, 800}));
    EXPECT_EQ(default_client_size(144), (PixelSize{1920, 1200}));
    EXPECT_EQ(default_client_size(120), (PixelSize{1600, 1000}));
    EXPECT_EQ(mul_div(5, 1, 2), 3);  // halves round away from zero
    EXPECT_EQ(mul_div(-5, 1, 2), -3);
    EXPECT_EQ(mul_div(1, 1, 0), 0);
    EXPECT_EQ(mul_div(2147483647, 4, 1), 0);

    const PixelSize frame{16, 39};
    const PixelSize fallback{1280, 800};
    EXPECT_EQ(predicted_client_size({10, 10, 816, 639}, true, frame, fallback), (PixelSize{800, 600}));
    EXPECT_EQ(predicted_client_size({10, 10, 816, 639}, false, frame, fallback), fallback);
    EXPECT_EQ(predicted_client_size({10, 10, 16, 639}, true, frame, fallback), (PixelSize{}));  // unknown
}

TEST(WindowPlacement, FirstWindowFitsTheWorkArea) {
    const ScreenRect laptop{0, 0, 1280, 760};  // 1280 × 800 with a 40-pixel taskbar below
    const PixelSize default_outer{1288, 812};  // 1280 × 800 of client and its frame
    struct Case { PlacementRect remembered; bool usable; ScreenRect work; PlacementRect want; } cases[] = {
        // No remembered rectangle: the default size, shortened to the work area.
        {{}, false, laptop, {0, 0, 1280, 760}},
        // On a large screen the default is centred.
        {{}, false, {0, 0, 1920, 1040}, {316, 114, 1288, 812}},
        {{}, false, {1920, 0, 3840, 1040}, {2236, 114, 1288, 812}},
        // A remembered rectangle inside the area stays where it was.
        {{100, 120, 700, 520}, true, laptop, {100, 120, 700, 520}},
        // Larger than the area: shortened and moved inside.
        {{-20, 30, 2000, 1500}, true, laptop, {0, 0, 1280, 760}},
        {{300, 200, 1200, 700}, true, laptop, {80, 60, 1200, 700}},
        // Hanging over an edge of a work area that leaves out a taskbar on the left.
        {{-50, 700, 640, 480}, true, {60, 0, 1280, 800}, {60, 320, 640, 480}},
        // Far coordinates from an edited file do not wrap around.
        {{2147483000, 0, 2147483000, 600}, true, laptop, {0, 0, 1280, 600}},
        // Without a work area the rectangle is left as it is.
        {{10, 20, 3000, 2000}, true, {}, {10, 20, 3000, 2000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(first_window_rect(c.remembered, c.usable, default_outer, c.work), c.want)
            << c.remembered.x << "," << c.remembered.y << " " << c.remembered.width << "x" << c.remembered.height;
    }
}

TEST(WindowPlacement, EveryMinimisedShowCommandCounts) {
    for (int command = 0; command <= 11; ++command) {
        const bool minimised = command == 2 || command == 6 || command == 7 || command == 11;
        EXPECT_EQ(starts_minimized(command), minimised) << command;
    }
}

TEST(WindowPlacement, WorkspaceRectangleMovesByTheWorkAreaOffset) {
    PlacementRect out;
    // A taskbar of 40 pixels on the left: workspace x 100 is screen x 140, so the window does not
    // creep left by the taskbar's width at every start.
    ASSERT_TRUE(workspace_to_screen({100, 50, 900, 650}, {0, 0, 1920, 1080}, {40, 0, 1920, 1080}, out));
    EXPECT_EQ(out, (PlacementRect{140, 50, 800, 600}));
    // A taskbar at the top of a second monitor.
    ASSERT_TRUE(workspace_to_screen({1920, 0, 2720, 600}, {1920, 0, 3840, 1080}, {1920, 30, 3840, 1080}, out));
    EXPECT_EQ(out, (PlacementRect{1920, 30, 800, 600}));
    EXPECT_FALSE(workspace_to_screen({100, 50, 100, 650}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, out));
    EXPECT_FALSE(workspace_to_screen({-2147483647, 0, 2147483647, 10}, {0, 0, 1, 1}, {0, 0, 1, 1}, out));
}

}  // namespace
}  // namespace lx::core
