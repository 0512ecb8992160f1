/*
 * Checks the arithmetic that decides where a picture lands in a window and how many pixels have to
 * be decoded for it. A view state, a picture size and an area size give a scale, the scale gives a
 * centred rectangle, and a pan offset shifts that rectangle within limits. Zooming and panning
 * return new states that go back into the same functions. Later tests follow orientation, quarter
 * turns and the state of one entry through decoding, page changes, animation and failure.
 */
#include "lx/core/view/viewport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace lx::core {
namespace {

// Relies on the default state being fit mode without enlargement or pan; the reset tests compare
// against it as well.
constexpr ViewState fitted{};
constexpr ViewState one_to_one{ViewMode::actual, 1.0f, 0.0f, 0.0f};

// Pan is an offset from the centred position, not from the window's corner. The enlarge flag is
// left out and keeps its default, which matters where whole states are compared.
ViewState custom(float zoom, float pan_x = 0.0f, float pan_y = 0.0f) {
    return {ViewMode::custom, zoom, pan_x, pan_y};
}

// Compares within four units in the last place, so an expected 0 leaves practically no room for
// rounding noise.
void expect_rect(const RectF& r, float left, float top, float width, float height) {
    EXPECT_FLOAT_EQ(r.left, left);
    EXPECT_FLOAT_EQ(r.top, top);
    EXPECT_FLOAT_EQ(r.width, width);
    EXPECT_FLOAT_EQ(r.height, height);
}

TEST(Viewport, FitNeverEnlargesAndCentres) {
    const PixelSize area{1000, 800};
    const PixelSize small{400, 300};
    EXPECT_FLOAT_EQ(fit_scale(small, area, false), 1.0f);
    // The tighter side decides: 1000 / 400 = 2.5 against 800 / 300 = 2.67.
    EXPECT_FLOAT_EQ(fit_scale(small, area, true), 2.5f);
    expect_rect(place(fitted, small, area), 300, 250, 400, 300);
    EXPECT_FALSE(can_pan(fitted, small, area));

    const PixelSize large{4000, 3000};
    EXPECT_FLOAT_EQ(effective_scale(fitted, large, area), 0.25f);
    // At 0.25 the height is 750, and half of the 50 pixels left over goes above the picture.
    expect_rect(place(fitted, large, area), 0, 25, 1000, 750);
    EXPECT_FALSE(can_pan(fitted, large, area));

    // 1:1 of the large picture overhangs the window on every side and can be panned.
    EXPECT_FLOAT_EQ(effective_scale(one_to_one, large, area), 1.0f);
    const RectF actual = place(one_to_one, large, area);
    // Overhang makes the centred origin negative: (1000 - 4000) / 2 = -1500 and (800 - 3000) / 2 =
    // -1100.
    expect_rect(actual, -1500, -1100, 4000, 3000);
    EXPECT_TRUE(can_pan(one_to_one, large, area));
    EXPECT_TRUE(covers(actual, area));
}

TEST(Viewport, FitThatEnlargesFillsTheAreaWithSmallPicturesOnly) {
    // The mode is not named, so it stays at the default fit; only the enlargement rule differs
    // from the fitted constant.
    const ViewState enlarging{.enlarge = true};
    struct Case {
        const char* what;
        PixelSize picture;
        PixelSize area;
        float scale;
        RectF rect;
    };
    const Case cases[] = {
        {"a 3x3 picture in a square window", {3, 3}, {600, 600}, 200.0f, {0, 0, 600, 600}},
        {"a 3x3 picture in a wide window: the height limits", {3, 3}, {900, 600}, 200.0f, {150, 0, 600, 600}},
        {"a wide small picture: the width limits", {200, 50}, {1000, 800}, 5.0f, {0, 275, 1000, 250}},
        {"exactly the window's size stays 1:1", {1000, 800}, {1000, 800}, 1.0f, {0, 0, 1000, 800}},
        {"a large picture is reduced as before", {4000, 3000}, {1000, 800}, 0.25f, {0, 25, 1000, 750}},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(effective_scale(enlarging, c.picture, c.area), c.scale) << c.what;
        const RectF r = place(enlarging, c.picture, c.area);
        // Exact comparison holds up because the scales in the table, 200, 5, 1 and 0.25, have
        // exact binary values.
        EXPECT_EQ(r, c.rect) << c.what;
        // Enlarged to fit, it never overhangs: the arrows still flip.
        EXPECT_FALSE(can_pan(enlarging, c.picture, c.area)) << c.what;
        // Full resolution enlarged: drawn with the nearest-neighbour filter, as a zoom in is.
        EXPECT_EQ(nearest_applies(c.scale, c.scale, true), c.scale >= 0.999f) << c.what;
        // Enlarged to fit is no zoom past fit: no full-size decode is asked for.
        EXPECT_EQ(resolution_need(enlarging, c.picture, c.picture, c.area, true), resolution_enough) << c.what;
    }
    // The same small picture without the setting stays at 100 %.
    EXPECT_FLOAT_EQ(effective_scale(fitted, {3, 3}, {600, 600}), 1.0f);
    // A new entry, and another page, keep the window's fit rule.
    EntryState entry;
    // The zoom is there to be dropped: both resets must return the view to fit and keep its
    // enlarge flag.
    entry.view = custom(3.0f);
    entry.view.enlarge = true;
    entry.reset_entry();
    EXPECT_EQ(entry.view, enlarging);
    entry.view.zoom = 2.0f;
    entry.reset_view();
    EXPECT_EQ(entry.view, enlarging);
}

// A fitted side is the picture side times a rounded quotient, so it can come out a hair wider than
// the window, and a bare comparison would then report something to pan. The loops sweep 334 widths
// by 100 heights for three picture sizes, about 100,000 combinations, to meet many different
// quotients.
TEST(Viewport, AFittedPictureNeverPansWhateverTheRoundingOfItsScale) {
    const ViewState fitted{};
    for (const PixelSize picture : {PixelSize{900, 700}, PixelSize{4000, 3000}, PixelSize{6000, 4000}}) {
        for (std::int32_t width = 400; width < 1400; width += 3) {
            for (std::int32_t height = 300; height < 1000; height += 7) {
                // ASSERT ends the test at the first bad size instead of printing one failure per
                // combination.
                ASSERT_FALSE(can_pan(fitted, picture, {width, height}))
                    << picture.width << "x" << picture.height << " in " << width << "x" << height;
            }
        }
    }
    // One pixel more than the window does pan.
    EXPECT_TRUE(can_pan(custom(1.0f), {1001, 800}, {1000, 800}));
}

// A side of zero or less counts as invalid, whether it belongs to the picture or to the window.
// Callers then get a value they can go on with, such as a scale of 0, an empty rectangle or a
// reduction factor of 1.
TEST(Viewport, InvalidSizesGiveNeutralResults) {
    for (const PixelSize bad : {PixelSize{0, 300}, PixelSize{400, -1}, PixelSize{}}) {
        EXPECT_EQ(fit_scale(bad, {1000, 800}, false), 0.0f);
        EXPECT_EQ(fit_scale({400, 300}, bad, false), 0.0f);
        EXPECT_EQ(effective_scale(one_to_one, bad, {1000, 800}), 0.0f);
        EXPECT_EQ(place(one_to_one, {400, 300}, bad), RectF{});
        EXPECT_FALSE(can_pan(one_to_one, bad, {1000, 800}));
        // The pan is dropped while mode and zoom stay, unlike zoom_about below, which hands the
        // state back with its pan.
        EXPECT_EQ(clamp_pan(custom(2, 50, 50), bad, {1000, 800}), custom(2));
        EXPECT_EQ(zoom_about(custom(2, 5, 5), bad, {1000, 800}, 4, 1, 1), custom(2, 5, 5));
        EXPECT_EQ(pan_step(bad).x, 0.0f);
        // decode_box passes an invalid size through as it is; fit_decode_size turns it into an
        // empty one.
        EXPECT_EQ(decode_box(bad), bad);
        EXPECT_EQ(fit_decode_size(bad, {1024, 640}), PixelSize{});
        EXPECT_EQ(reduction_factor(bad, {1024, 640}), 1);
        EXPECT_EQ(resolution_need(custom(4), bad, {10, 10}, {1000, 800}, true), 0);
    }
    // A scale of 0 must give the empty rectangle, not a zero-sized one in the middle at (500,
    // 400).
    EXPECT_EQ(centred_rect({400, 300}, {1000, 800}, 0.0f), RectF{});
    EXPECT_EQ(effective_scale({static_cast<ViewMode>(7), 1.0f, 0, 0}, {400, 300}, {1000, 800}), 0.0f);
}

// The limits of 0.02 and 32 also apply when the scale is computed, so a state can hold 100 and
// still draw at 32.
TEST(Viewport, CustomZoomIsKeptWithinItsLimits) {
    EXPECT_FLOAT_EQ(effective_scale(custom(100.0f), {400, 300}, {1000, 800}), 32.0f);
    EXPECT_FLOAT_EQ(effective_scale(custom(0.001f), {400, 300}, {1000, 800}), 0.02f);
    // One step multiplies or divides by 1.25: three steps from 1 give 1.953125, and 30 × 1.25 =
    // 37.5 stops at 32. A thousand steps leave the float range in either direction and must still
    // land on a limit. Zero, negative and NaN scales give 0; NaN compares false with everything,
    // so a check for scale <= 0 alone would let it through.
    struct Case { float scale; std::int32_t steps; float expected; } cases[] = {
        {0.25f, 1, 0.3125f}, {30.0f, 1, 32.0f}, {0.02f, -1, 0.02f}, {1.0f, -1, 0.8f},
        {1.0f, 3, 1.953125f}, {1.0f, 1000, 32.0f}, {1.0f, -1000, 0.02f},
        {0.0f, 1, 0.0f}, {-1.0f, 1, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 1, 0.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(zoom_step(c.scale, c.steps), c.expected) << c.scale;
}

TEST(Viewport, ZoomAboutAPointKeepsThatPointStill) {
    const PixelSize picture{4000, 3000};
    const PixelSize area{1000, 800};
    // Fitted at 0.25 the picture spans (0, 25)–(1000, 775). Zoom 4× about an inner point.
    const float x = 300.0f;
    const float y = 200.0f;
    const RectF before = place(fitted, picture, area);
    // The cursor is 0.3 across and 175 / 750 = 0.2333 down the fitted picture. At full size the
    // left edge must be 300 - 0.3 × 4000 = -900 and the top 200 - 700 = -500; both keep the window
    // covered, so clamping does not interfere.
    const ViewState zoomed = zoom_about(fitted, picture, area, 1.0f, x, y);
    EXPECT_EQ(zoomed.mode, ViewMode::custom);
    EXPECT_FLOAT_EQ(zoomed.zoom, 1.0f);
    const RectF after = place(zoomed, picture, area);
    EXPECT_NEAR((x - before.left) / before.width, (x - after.left) / after.width, 1e-6);
    EXPECT_NEAR((y - before.top) / before.height, (y - after.top) / after.height, 1e-6);

    // The picture's top-left corner under the cursor stays there when clamping allows it: the
    // picture fills a window of its own shape exactly.
    const PixelSize same_shape{1000, 750};
    // Half size gives 2000 × 1500, whose centred left is -500. Holding the corner at 0 takes a pan
    // of +500, exactly the limit.
    const ViewState corner = zoom_about(fitted, picture, same_shape, 0.5f, 0.0f, 0.0f);
    const RectF at_corner = place(corner, picture, same_shape);
    EXPECT_FLOAT_EQ(at_corner.left, 0.0f);
    EXPECT_FLOAT_EQ(at_corner.top, 0.0f);
    EXPECT_FLOAT_EQ(at_corner.width, 2000.0f);

    // Near the edge, clamping wins: the picture must keep covering the area.
    const ViewState clamped = zoom_about(fitted, {400, 300}, area, 4.0f, 300.0f, 250.0f);
    const RectF r = place(clamped, {400, 300}, area);
    EXPECT_FLOAT_EQ(r.left, 0.0f);  // the unclamped left would have been +300
    EXPECT_FLOAT_EQ(r.width, 1600.0f);

    // The limit applies to the stored zoom too, so later steps start from 32 and not from 1000.
    EXPECT_FLOAT_EQ(zoom_about(fitted, picture, area, 1000.0f, 0, 0).zoom, 32.0f);
}

TEST(Viewport, PanIsClampedToThePictureEdges) {
    const PixelSize area{1000, 800};
    const PixelSize wider{1200, 500};  // 200 wider than the window at 1:1, shorter than it
    // The pan limit is half the overhang, (1200 - 1000) / 2 = 100; the height of 500 has none, so
    // its limit is 0.
    const ViewState far = pan_by(one_to_one, wider, area, 10000.0f, 10000.0f);
    EXPECT_FLOAT_EQ(far.pan_x, 100.0f);
    EXPECT_FLOAT_EQ(far.pan_y, 0.0f);  // a side that fits stays centred
    // Panning keeps the actual mode, whereas zooming about a point moves a fitted view to custom.
    EXPECT_EQ(far.mode, ViewMode::actual);
    EXPECT_FLOAT_EQ(pan_by(far, wider, area, -10000.0f, 0.0f).pan_x, -100.0f);
    // The clamped offset is what gets stored: 100 - 30 = 70. Had the 10000 been kept, this small
    // move back would show nothing.
    EXPECT_FLOAT_EQ(pan_by(far, wider, area, -30.0f, 0.0f).pan_x, 70.0f);
    EXPECT_TRUE(can_pan(one_to_one, wider, area));

    // A resize that makes the picture fit recentres it without changing the mode.
    const ViewState resized = clamp_pan(far, wider, {1300, 800});
    EXPECT_EQ(resized, one_to_one);
}

TEST(Viewport, CoversNeedsOverhangOnEverySide) {
    const PixelSize area{1000, 800};
    // Flush edges do not count as covering.
    EXPECT_FALSE(covers({0, 0, 1000, 800}, area));
    EXPECT_TRUE(covers({-1, -1, 1002, 802}, area));
    // The right edge ends at -1 + 1001 = 1000, flush with the window, which is enough to fail.
    EXPECT_FALSE(covers({-1, -1, 1001, 802}, area));
    EXPECT_FALSE(covers({-5, -5, 0, 900}, area));
}

// A pan step is 15 % of the window side with a floor of 40: sides of 100 and 200 would give 15 and
// 30, while 1000 and 800 give 150 and 120.
TEST(Viewport, PanStepAndWheelNotches) {
    const PanStep small = pan_step({100, 200});
    EXPECT_FLOAT_EQ(small.x, 40.0f);
    EXPECT_FLOAT_EQ(small.y, 40.0f);
    const PanStep big = pan_step({1000, 800});
    EXPECT_FLOAT_EQ(big.x, 150.0f);
    EXPECT_FLOAT_EQ(big.y, 120.0f);

    // Holds what is left of earlier wheel movement. wheel_steps adds the new delta, takes out
    // whole notches of 120 and writes the rest back, so the same variable has to go into
    // successive calls.
    std::int32_t acc = 0;
    EXPECT_EQ(wheel_steps(acc, 60), 0);
    EXPECT_EQ(wheel_steps(acc, 60), 1);
    EXPECT_EQ(acc, 0);
    // Division truncates towards zero: -250 is two notches with -10 left, and the next call makes
    // -10 + 130 = 120, one full notch the other way.
    EXPECT_EQ(wheel_steps(acc, -250), -2);
    EXPECT_EQ(acc, -10);
    EXPECT_EQ(wheel_steps(acc, 130), 1);
    EXPECT_EQ(acc, 0);
    acc = 100;
    EXPECT_EQ(wheel_steps(acc, INT32_MAX), 17895697);  // (100 + 2^31 - 1) / 120, no overflow
    // 17895697 × 120 = 2147483640, which leaves 107 of 2147483747.
    EXPECT_EQ(acc, 107);
}

TEST(Viewport, NearestNeighbourOnlyAtFullResolutionAndNearOneToOne) {
    EXPECT_TRUE(nearest_applies(1.0f, 1.0f, true));
    // 0.999 passes and 0.998 does not, so a scale a rounding error below 1 still counts as one to
    // one.
    EXPECT_TRUE(nearest_applies(0.5f, 0.999f, true));
    EXPECT_FALSE(nearest_applies(0.998f, 0.5f, true));
    EXPECT_FALSE(nearest_applies(4.0f, 4.0f, false));
}

// Orientations are the EXIF values 1 to 8, and anything else is sanitized to 1. Values 5 to 8 lie
// on their side, so 6 swaps width and height and 4 does not.
TEST(Viewport, OrientationAndQuarterTurns) {
    EXPECT_EQ(sanitize_orientation(0), 1);
    EXPECT_EQ(sanitize_orientation(9), 1);
    EXPECT_EQ(sanitize_orientation(8), 8);
    EXPECT_EQ(oriented_size({4000, 3000}, 6), (PixelSize{3000, 4000}));
    EXPECT_EQ(oriented_size({4000, 3000}, 4), (PixelSize{4000, 3000}));

    // A positive turn moves along the cycle 1, 6, 3, 8 or, for mirrored pictures, 2, 7, 4, 5.
    // Turns count modulo 4: -5 acts as -1 and takes 6 back to 1, and INT32_MIN is a multiple of 4
    // that cannot be negated in 32 bits. Orientations outside 1 to 8 come back unchanged rather
    // than sanitized.
    struct Case { std::int32_t orientation, turns, expected; } cases[] = {
        {1, 1, 6}, {6, 1, 3}, {8, 1, 1}, {2, 1, 7}, {5, 1, 2}, {1, -1, 8},
        {3, 2, 1}, {7, -2, 5}, {4, 4, 4}, {6, -5, 1}, {1, INT32_MIN, 1},
        {0, 1, 0}, {9, 3, 9}, {-2, 1, -2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(turn_orientation(c.orientation, c.turns), c.expected) << c.orientation << " " << c.turns;
    }
    // Four turns of every orientation come back to it, passing through four distinct values.
    for (std::int32_t o = 1; o <= 8; ++o) {
        std::int32_t turned = o;
        for (int i = 0; i < 4; ++i) turned = turn_orientation(turned, 1);
        EXPECT_EQ(turned, o);
        EXPECT_EQ(turn_orientation(turn_orientation(o, 1), -1), o);
    }

    EntryState entry;
    entry.file_orientation = 6;
    // The turn is counted apart from the file's orientation and combined on demand: 6 turned once
    // is 3.
    ASSERT_TRUE(entry.rotate(1));
    EXPECT_EQ(turn_orientation(entry.file_orientation, entry.quarter_turns), 3);
    // 1 - 2 = -1 wraps to 3.
    ASSERT_TRUE(entry.rotate(-2));
    EXPECT_EQ(entry.quarter_turns, 3);
    entry.failed = true;
    // A failed entry refuses the turn and leaves the count alone.
    EXPECT_FALSE(entry.rotate(1));
    EXPECT_EQ(entry.quarter_turns, 3);
}

TEST(Viewport, EntryStateLifecycle) {
    EntryState entry;
    entry.path = L"D:\\a.tif";
    entry.set_decoded(false, 9, true, 3);
    EXPECT_EQ(entry.file_orientation, 1);
    EXPECT_TRUE(entry.reduced);
    EXPECT_EQ(entry.page_count, 3);
    entry.view = custom(2.0f, 10.0f, 10.0f);
    entry.rotate(1);
    entry.page = 1;
    entry.zoomed_beyond_fit = true;

    entry.reset_view();  // a page change keeps the turn
    EXPECT_EQ(entry.view, fitted);
    EXPECT_FALSE(entry.zoomed_beyond_fit);
    EXPECT_EQ(entry.quarter_turns, 1);

    // Working on a copy leaves the entry as it is for the failure steps below.
    EntryState animated = entry;
    animated.set_decoded(false, 6, true, 1);
    animated.view = custom(2.0f, 10.0f, 10.0f);
    animated.reset_for_animation();  // the canvas is upright and full size
    EXPECT_EQ(animated.file_orientation, 1);
    EXPECT_FALSE(animated.reduced);
    EXPECT_EQ(animated.view, fitted);
    EXPECT_EQ(animated.quarter_turns, 1);

    entry.set_decoded(true, 6, false, 1);  // a failure keeps the previous picture facts
    EXPECT_TRUE(entry.failed);
    // The page count of 1 and the false reduced flag passed along with the failure are ignored.
    EXPECT_EQ(entry.page_count, 3);
    EXPECT_TRUE(entry.reduced);

    entry.reset_entry();
    EXPECT_EQ(entry.path, L"");
    EXPECT_EQ(entry.quarter_turns, 0);
    EXPECT_EQ(entry.page, 0);
    EXPECT_EQ(entry.page_count, 1);

    entry.path = L"x";
    entry.clear_entry();
    EXPECT_EQ(entry.path, L"");
    EXPECT_FALSE(entry.failed);
}

// Every road that puts a picture on screen records it the same way; what differs is the kind.
TEST(Viewport, PuttingAPictureOnScreenRecordsWhatIsDrawn) {
    // Orientation 6 lies on its side, so these 3000 × 2000 pixels display as 2000 × 3000 until a
    // turn swaps the sides back.
    const PictureFacts reduced_on_side{{600, 400}, {3000, 2000}, 6, 2, 16, true, false};
    const PictureFacts full_size{{300, 200}, {300, 200}, 9, 1, 8, false, false};
    struct Case {
        const char* name;
        PictureKind kind;
        PictureFacts facts;
        std::int32_t turns;
        std::int32_t orientation;  // drawn with
        PixelSize display;
        bool reduced;
        ViewState view;
    };
    const Case cases[] = {
        {"cached, reduced, on its side", PictureKind::cached, reduced_on_side, 0, 6, {2000, 3000}, true, custom(2.0f)},
        {"cached variant, turned once", PictureKind::cached, reduced_on_side, 1, 3, {3000, 2000}, true, custom(2.0f)},
        {"full size, bad orientation", PictureKind::cached, full_size, 2, 3, {300, 200}, false, custom(2.0f)},
        {"stand-in of full size", PictureKind::stand_in, full_size, 0, 1, {300, 200}, true, custom(2.0f)},
        {"animation canvas, turned once", PictureKind::animation, reduced_on_side, 1, 6, {2000, 3000}, false, fitted},
    };
    for (const Case& c : cases) {
        // Starts zoomed, turned and failed, to show that put clears the failure but keeps the
        // turns.
        EntryState entry;
        entry.view = custom(2.0f);
        entry.quarter_turns = c.turns;
        entry.failed = true;
        entry.put(c.kind, c.facts);
        EXPECT_EQ(entry.picture, c.kind) << c.name;
        EXPECT_TRUE(entry.shows_picture()) << c.name;
        EXPECT_FALSE(entry.failed) << c.name;
        EXPECT_EQ(entry.stand_in(), c.kind == PictureKind::stand_in) << c.name;
        EXPECT_EQ(entry.orientation(), c.orientation) << c.name;
        EXPECT_EQ(entry.display_size(), c.display) << c.name;
        EXPECT_EQ(entry.reduced, c.reduced) << c.name;
        EXPECT_EQ(entry.view, c.view) << c.name;
        EXPECT_EQ(entry.decoded_size, c.facts.decoded_size) << c.name;
        EXPECT_EQ(entry.bit_depth, c.facts.bit_depth) << c.name;
        EXPECT_EQ(entry.raw_preview, c.facts.raw_preview) << c.name;
        EXPECT_EQ(entry.quarter_turns, c.turns) << c.name;
    }

    EntryState entry;
    entry.put(PictureKind::cached, reduced_on_side);
    EXPECT_EQ(entry.page_count, 2);
    entry.take_down();  // nothing drawn; the entry's own facts stay
    EXPECT_FALSE(entry.shows_picture());
    EXPECT_EQ(entry.display_size(), (PixelSize{}));
    EXPECT_FALSE(entry.raw_preview);
    EXPECT_EQ(entry.page_count, 2);
    EXPECT_EQ(entry.file_orientation, 6);
}

// The decode box rounds each side up to a multiple of 64, so nearby window sizes share one box.
// Rounding up INT32_MAX would pass the 32-bit range, so that side stays at INT32_MAX.
TEST(Viewport, DecodeSizes) {
    EXPECT_EQ(decode_box({1001, 601}), (PixelSize{1024, 640}));
    EXPECT_EQ(decode_box({1024, 640}), (PixelSize{1024, 640}));
    EXPECT_EQ(decode_box({1, 1}), (PixelSize{64, 64}));
    EXPECT_EQ(decode_box({INT32_MAX, 100}), (PixelSize{INT32_MAX, 128}));

    struct Case { PixelSize source, box, expected; } cases[] = {
        {{6000, 4000}, {1024, 640}, {960, 640}},
        {{6000, 4000}, {1024, 1024}, {1024, 683}},     // 682.67 rounded up
        {{800, 600}, {1024, 640}, {800, 600}},          // already fits
        {{6000, 4000}, {0, 0}, {6000, 4000}},           // no box: full size
        {{100, 2000}, {1024, 640}, {32, 640}},
        {{100000, 1}, {1024, 640}, {1024, 1}},          // a side never drops below 1
        {{3000, 4000}, {1024, 1024}, {768, 1024}},
        // Products above 32 bits: 1024 × 2^31 − 1 and the like.
        {{INT32_MAX, 1000}, {1024, 640}, {1024, 1}},
        {{1000, INT32_MAX}, {1024, 640}, {1, 640}},
        {{INT32_MAX, INT32_MAX}, {1024, 640}, {640, 640}},
        {{INT32_MAX, INT32_MAX - 1}, {INT32_MAX, INT32_MAX - 2}, {INT32_MAX - 1, INT32_MAX - 2}},
    };
    // The last row needs more precision than a float has: its sides differ by one or two in about
    // 2^31, while a float carries 24 significant bits.
    for (const auto& c : cases) {
        EXPECT_EQ(fit_decode_size(c.source, c.box), c.expected)
            << c.source.width << "x" << c.source.height << " into " << c.box.width << "x" << c.box.height;
    }

    // The factor is the largest of 1, 2, 4 and 8 that does not exceed 1/c, where c is the scale
    // into the box. Rounding down keeps enough pixels: 6000 / 4 = 1500 is still above the 960
    // wanted. 60000 × 40000 gives 1/c = 62.5 and stops at 8.
    struct Factor { PixelSize source, box; std::int32_t expected; } factors[] = {
        {{6000, 4000}, {1024, 640}, 4},  // c = 0.16, 1/c = 6.25
        {{6000, 4000}, {3000, 2000}, 2},
        {{6000, 4000}, {3001, 2001}, 1},  // 1/c just under 2
        {{6000, 4000}, {6000, 4000}, 1},
        {{6000, 4000}, {8000, 8000}, 1},
        {{60000, 40000}, {1024, 640}, 8},
        {{6000, 4000}, {0, 0}, 1},
    };
    for (const auto& f : factors) EXPECT_EQ(reduction_factor(f.source, f.box), f.expected);
}

// Two signals are told apart: the reduced flag together with a zoom past fit, and a decode with
// fewer pixels than the scale needs. At 0.5 both hold, and the first one is reported.
TEST(Viewport, ResolutionNeed) {
    const PixelSize picture{6000, 4000};
    const PixelSize area{1000, 800};
    // The box for 1000 × 800 is 1024 × 832, and the width limits: 4000 × 1024 / 6000 = 682.67,
    // rounded to 683.
    const PixelSize fit_decode = fit_decode_size(picture, decode_box(area));
    ASSERT_EQ(fit_decode, (PixelSize{1024, 683}));  // a scale of 0.1707; fit is 0.1667
    // Fitted, the reduced decode is enough.
    EXPECT_EQ(resolution_need(fitted, picture, fit_decode, area, true), resolution_enough);
    // Zoomed past fit on a reduced decode.
    EXPECT_EQ(resolution_need(custom(0.5f), picture, fit_decode, area, true), resolution_beyond_fit);
    // Not flagged reduced, but the decode holds too few pixels for 1:1.
    EXPECT_EQ(resolution_need(one_to_one, picture, fit_decode, area, false), resolution_too_few);
    // A full decode is enough at any zoom.
    EXPECT_EQ(resolution_need(custom(8.0f), picture, picture, area, false), resolution_enough);
    // Within the 0.1 % tolerance of the decode's own scale.
    EXPECT_EQ(resolution_need(custom(0.17f), picture, fit_decode, area, false), resolution_enough);
    // 0.172 lies about 0.8 % above the decode's 0.1707, well outside the tolerance.
    EXPECT_EQ(resolution_need(custom(0.172f), picture, fit_decode, area, false), resolution_too_few);
    // No decoded picture yet: only the reduced flag speaks.
    EXPECT_EQ(resolution_need(one_to_one, picture, {}, area, false), resolution_enough);
}

}  // namespace
}  // namespace lx::core
