/*
 * Drives PlacementMemory through the events of a window's life and checks which rectangle and
 * maximised state it ends up remembering. A session starts with remember, goes on with size and
 * full-screen notices, and ends with closing, whose result is read back through rect and
 * maximized. What decides the outcome is whether the window was ever shown windowed: until then,
 * the maximised flag in the closing placement does not replace the remembered one.
 */
#include "lx/core/window/placement_memory.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

constexpr int show_normal = 1;     // SW_SHOWNORMAL
constexpr int show_minimized = 2;  // SW_SHOWMINIMIZED

// The two rectangles differ in every field, so an assertion on either cannot pass with the other's
// values.
const PlacementRect remembered{80, 70, 500, 400};
const PlacementRect moved{10, 20, 640, 480};

TEST(PlacementMemory, FirstShowFollowsTheRememberedStateUnlessMinimisedOrInFullScreen) {
    PlacementMemory m;
    m.remember(remembered, true);
    EXPECT_EQ(m.first_show(show_normal), FirstShow::maximized);
    EXPECT_EQ(m.first_show(show_minimized), FirstShow::as_asked);
    // Full screen outranks the remembered maximised state, so the same request that gave maximized
    // above now gives plain.
    m.entered_fullscreen();
    EXPECT_EQ(m.first_show(show_normal), FirstShow::plain);
    m.remember(remembered, false);
    m.left_fullscreen();
    EXPECT_EQ(m.first_show(show_normal), FirstShow::as_asked);
}

// Whole sessions: what the window did, the placement it closed with, what is remembered.
TEST(PlacementMemory, SessionsThatNeverShowedTheWindowWindowedKeepTheRememberedMaximisedState) {
    enum class Session { windowed, minimised_throughout, restored_after_minimised, full_screen_throughout,
                         full_screen_after_windowed };
    struct Case {
        const char* what;
        Session session;
        bool closing_maximized;  // as the closing placement says
        bool remembered_after;
    } cases[] = {
        {"windowed, un-maximised by the user", Session::windowed, false, false},
        {"started minimised, closed minimised", Session::minimised_throughout, false, true},
        {"started minimised, restored by the user", Session::restored_after_minimised, false, false},
        {"started in full screen, closed in it", Session::full_screen_throughout, false, true},
        {"full screen entered from a normal window", Session::full_screen_after_windowed, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlacementMemory m;
        m.remember(remembered, true);
        // A size notice for a hidden window must not count as a windowed show, or the minimised
        // and full-screen sessions would lose their remembered state.
        m.sized(false, false);  // created hidden
        switch (c.session) {
            case Session::windowed:
                m.sized(true, false);
                break;
            case Session::minimised_throughout:
                m.sized(true, true);
                break;
            case Session::restored_after_minimised:
                m.sized(true, true);
                m.sized(true, false);
                break;
            case Session::full_screen_throughout:
                // The order matters: full screen is entered before the first visible size, so that
                // size does not count as windowed. The next case makes the same two calls the
                // other way round and takes the closing state.
                m.entered_fullscreen();
                m.sized(true, false);
                break;
            case Session::full_screen_after_windowed:
                m.sized(true, false);
                m.entered_fullscreen();
                break;
        }
        // Each case closes with a flag of false, so a remembered true can only have survived from
        // the remember call.
        m.closing(true, moved, c.closing_maximized);
        EXPECT_EQ(m.maximized(), c.remembered_after);
        EXPECT_EQ(m.rect(), moved) << "the rectangle is always the window's";
    }
}

TEST(PlacementMemory, LeavingAFullScreenEnteredBeforeAnyWindowedShowRestoresTheRememberedState) {
    PlacementMemory started_in_it;
    started_in_it.remember(remembered, true);
    started_in_it.entered_fullscreen();
    EXPECT_FALSE(started_in_it.left_fullscreen()) << "the saved placement is the hidden window's";
    // No size notice comes between leaving and closing, so leaving full screen is by itself enough
    // for the closing flag to be accepted.
    started_in_it.closing(true, moved, false);
    EXPECT_FALSE(started_in_it.maximized()) << "after leaving, the window is the user's";

    PlacementMemory entered_later;
    entered_later.remember(remembered, false);
    entered_later.sized(true, false);
    entered_later.entered_fullscreen();
    EXPECT_TRUE(entered_later.left_fullscreen());
    EXPECT_FALSE(entered_later.fullscreen());
}

TEST(PlacementMemory, UnreadablePlacementChangesNothing) {
    PlacementMemory m;
    m.remember(remembered, true);
    m.sized(true, false);
    // The first argument says the placement could not be read. The window has been shown windowed,
    // so with true here both the rectangle and the flag would have been replaced.
    m.closing(false, moved, false);
    EXPECT_EQ(m.rect(), remembered);
    EXPECT_TRUE(m.maximized());
}

}  // namespace
}  // namespace lx::core
