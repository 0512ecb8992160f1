/*
 * Drives ShowState through flips, worker notes and zoom changes, with a cache filled by hand to
 * play the worker and a clock that moves when told. A flip runs begin_flip, then flipped_to, whose
 * answer is to show, wait or skip; keep_waiting confirms a wait, and note then says what each
 * worker report calls for. begin_show and handed_over record which entry and which variant reached
 * the screen. Later answers depend on that record, so most tests start with shown().
 */
#include "lx/core/view/show_state.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lx::core {
namespace {

struct FakeCache final : ShowCache {
    std::set<CacheKey> stored;
    std::set<CacheKey> planned;  // coming without being stored yet
    bool ready(const CacheKey& key) const override { return stored.count(key) != 0; }
    // A stored key counts as coming too, so a key that moves from planned to stored is not taken
    // for one the worker gave up.
    bool coming(const CacheKey& key) const override { return stored.count(key) != 0 || planned.count(key) != 0; }
};

struct FakeClock final : ShowClock {
    // Time stands still until a test sets it, so start times can be compared exactly.
    double now = 1000.0;
    double now_ms() const override { return now; }
};

std::wstring path(int i) { return L"C:\\p\\" + std::to_wstring(i) + L".jpg"; }

EntryState entry_of(int i) {
    EntryState e;
    e.path = path(i);
    return e;
}

struct ShowStateTest : testing::Test {
    // The cache and the clock stay above show: members are built in declaration order, and show is
    // constructed from both.
    FakeCache cache;
    FakeClock clock;
    ShowState show{cache, clock};

    // Shows picture `i` (list index i) as the window does after a flip or an open.
    void shown(int i) {
        // Both calls are needed: begin_show sets the entry index, and handed_over sets the variant
        // that variant_to_show later compares with.
        show.begin_show(i);
        show.handed_over(first_variant(path(i), {}));
    }
};

TEST_F(ShowStateTest, FlipToAReadyPictureShowsItAndTimesTheTransitionAsAHit) {
    shown(0);
    cache.stored.insert(first_variant(path(1), {}));
    clock.now = 2000.0;
    show.begin_flip(+1);
    EXPECT_EQ(show.flipped_to(path(1), {}, false, false), FlipStep::show_ready);
    // The start stays at 2000 although the clock reads 2040 by now: it is taken at begin_flip, so
    // the 40 ms spent reaching the picture belong to the transition.
    clock.now = 2040.0;
    const Transition t = show.flip_transition(true);
    EXPECT_EQ(t.start_ms, 2000.0);
    EXPECT_TRUE(t.hit);
    EXPECT_FALSE(show.pending());
}

TEST_F(ShowStateTest, AKeptViewPastFitFlipsToTheFullSizePictureOnly) {
    shown(0);
    // The fitted variant alone is no hit: showing it would be the blurry step.
    cache.stored.insert(first_variant(path(1), {}));
    // The last argument of first_variant selects the full-size key; it matches the last argument
    // of flipped_to, which says that the view is kept past fit.
    cache.planned.insert(first_variant(path(1), {}, true));
    show.begin_flip(+1);
    ASSERT_EQ(show.flipped_to(path(1), {}, false, true), FlipStep::wait_for_worker);
    ASSERT_TRUE(show.keep_waiting());
    // The fitted variant of this picture is already stored, but the wait is for the full-size key,
    // which is only planned so far.
    EXPECT_EQ(show.note(), NoteStep::nothing);
    cache.stored.insert(first_variant(path(1), {}, true));
    EXPECT_EQ(show.note(), NoteStep::show_pending);

    show.begin_show(1);
    show.handed_over(first_variant(path(1), {}, true));
    cache.stored.insert(first_variant(path(2), {}, true));
    show.begin_flip(+1);
    EXPECT_EQ(show.flipped_to(path(2), {}, false, true), FlipStep::show_ready) << "prefetched at full size";
}

TEST_F(ShowStateTest, FlipLeftToTheWorkerEndsWithItsNoteAndKeepsTheTitleOnThePictureShown) {
    shown(4);
    cache.planned.insert(first_variant(path(5), {}));
    clock.now = 3000.0;
    show.begin_flip(+1);
    ASSERT_EQ(show.flipped_to(path(5), {}, false, false), FlipStep::wait_for_worker);
    ASSERT_TRUE(show.keep_waiting());
    // While it is on its way the title and the panel stay on the entry on screen, with its position.
    EXPECT_EQ(show.shown_index(), 4);
    EXPECT_TRUE(show.plan_wishes(entry_of(4)).navigation_pending);
    EXPECT_EQ(show.note(), NoteStep::nothing) << "a note for another picture";

    cache.stored.insert(first_variant(path(5), {}));
    EXPECT_EQ(show.note(), NoteStep::show_pending);
    // A waited-for picture keeps the time of its flip as the start, and counts as a miss even
    // though it is ready by now.
    EXPECT_EQ(show.pending_transition().start_ms, 3000.0);
    EXPECT_FALSE(show.pending_transition().hit);
    // begin_show is what ends the wait and moves the shown index from 4 to 5; note alone leaves
    // both as they were.
    show.begin_show(5);
    EXPECT_FALSE(show.pending());
    EXPECT_EQ(show.shown_index(), 5);
}

TEST_F(ShowStateTest, PendingPictureTheWorkerGaveUpIsShownByTheWindow) {
    shown(0);
    cache.planned.insert(first_variant(path(1), {}));
    show.begin_flip(+1);
    ASSERT_EQ(show.flipped_to(path(1), {}, false, false), FlipStep::wait_for_worker);
    ASSERT_TRUE(show.keep_waiting());
    // With the key neither stored nor planned no further note would end the wait, so note hands
    // the picture to the window.
    cache.planned.clear();  // evicted for the budget, or left to the window
    EXPECT_EQ(show.note(), NoteStep::show_pending);
}

TEST_F(ShowStateTest, FlipThatTheWorkerWillNotDeliverIsNotWaitedFor) {
    shown(0);
    show.begin_flip(+1);
    // flipped_to answers wait_for_worker for any picture that is not ready, without regard to the
    // plan. keep_waiting is the step that looks for the key among the coming ones, and it drops
    // the pending flip when the key is missing.
    ASSERT_EQ(show.flipped_to(path(1), {}, false, false), FlipStep::wait_for_worker);
    EXPECT_FALSE(show.keep_waiting()) << "not planned: nothing will come";
    EXPECT_FALSE(show.pending());
}

TEST_F(ShowStateTest, NoteAfterWaitingInputFlippedPastThePendingPictureDecodesNothing) {
    shown(0);
    cache.planned.insert(first_variant(path(1), {}));
    show.begin_flip(+1);
    ASSERT_EQ(show.flipped_to(path(1), {}, false, false), FlipStep::wait_for_worker);
    ASSERT_TRUE(show.keep_waiting());
    // A held key: the list moves on to 2, and the next key-down is already waiting.
    show.begin_flip(+1);
    // The third argument says that more input is waiting. The skip also ends the wait for 1: when
    // 1 is stored below, note answers show_variant and not show_pending.
    EXPECT_EQ(show.flipped_to(path(2), {}, true, false), FlipStep::skip);
    cache.stored.insert(first_variant(path(1), {}));
    // The note for 1 (or any other) only looks for a better variant of the picture on screen; the
    // window must not decode 2 on its own thread.
    EXPECT_EQ(show.note(), NoteStep::show_variant);
    EXPECT_EQ(show.shown_index(), 0);
}

TEST_F(ShowStateTest, PictureAHeldKeyLeftPendingWaitsForItsPlanWithoutTheWindowDecodingIt) {
    shown(0);
    show.begin_flip(+1);
    ASSERT_EQ(show.flipped_to(path(1), {}, false, false), FlipStep::wait_for_worker);
    // Without this hold, note would read the missing plan as a picture the worker gave up and send
    // it to the window, as it does after plan_handed below.
    show.hold_plan();  // its preview stands in; the worker has no plan for it yet
    EXPECT_EQ(show.note(), NoteStep::nothing) << "the note of a decode the worker had begun before";
    cache.stored.insert(first_variant(path(1), {}));
    EXPECT_EQ(show.note(), NoteStep::show_pending) << "decoded before the key was held";
    cache.stored.clear();

    // From here a missing key means again that nothing is coming, so the same empty cache that
    // gave nothing under the hold now gives show_pending.
    show.plan_handed();  // the key was let go
    EXPECT_EQ(show.note(), NoteStep::show_pending) << "still not planned: the window decodes it";
    cache.planned.insert(first_variant(path(1), {}));
    EXPECT_TRUE(show.keep_waiting());
    EXPECT_EQ(show.note(), NoteStep::nothing);
}

TEST_F(ShowStateTest, WantedVariantFollowsTheZoomAndTheRawTimerAndReplacesOnlyWhatIsReady) {
    shown(0);
    EntryState entry = entry_of(0);
    CacheKey key;
    EXPECT_FALSE(show.variant_to_show(entry, false, key)) << "the reduced variant is on screen";

    // Zoomed past fit on a reduced decode: the full-size variant is wanted and planned.
    EXPECT_EQ(show.resolution(entry, resolution_beyond_fit, false), ResolutionStep::replan);
    // The flag lives in the entry and resolution() updates it. A replan is asked for only when the
    // flag changes, so the same call repeated below gives nothing.
    EXPECT_TRUE(entry.zoomed_beyond_fit);
    EXPECT_TRUE(show.plan_wishes(entry).full_wish);
    EXPECT_EQ(show.resolution(entry, resolution_beyond_fit, false), ResolutionStep::nothing);
    EXPECT_FALSE(show.variant_to_show(entry, false, key)) << "not decoded yet: the screen keeps the reduced one";
    cache.stored.insert({path(0), true, false});
    ASSERT_TRUE(show.variant_to_show(entry, false, key));
    // The key's fields are the path, full size, sensor decode and then the page, left at its
    // default here.
    EXPECT_EQ(key, (CacheKey{path(0), true, false}));
    EXPECT_FALSE(show.variant_to_show(entry, true, key)) << "an animation keeps its canvas";
    // Once this key is recorded as shown, the same variant is not offered a second time.
    show.handed_over(key);
    EXPECT_FALSE(show.variant_to_show(entry, false, key));

    // The RAW timer asks for the sensor decode once.
    EXPECT_FALSE(show.request_sensor(false));
    // The refused call above did not use up the one request, so this one gets it and the next is
    // turned down.
    EXPECT_TRUE(show.request_sensor(true));
    EXPECT_FALSE(show.request_sensor(true));
    EXPECT_EQ(show.wanted_key(entry), (CacheKey{path(0), true, true}));
    EXPECT_TRUE(show.plan_wishes(entry).sensor_wish);
    // Another page is wanted from the worker like any variant: fitted, with no sensor decode.
    show.want_page(2);
    EXPECT_EQ(show.wanted_key(entry), (CacheKey{path(0), false, false, 2}));
    EXPECT_EQ(show.plan_wishes(entry).page, 2);
    EXPECT_FALSE(show.plan_wishes(entry).sensor_wish);
    // Back to the first page, so that the wishes checked after the flip are not shaped by page 2.
    show.want_page(0);

    // A pending flip asks the worker for the first variant only.
    cache.planned.insert(first_variant(path(1), {}));
    show.begin_flip(+1);
    ASSERT_EQ(show.flipped_to(path(1), {}, false, false), FlipStep::wait_for_worker);
    EXPECT_FALSE(show.sensor_requested());
    // The entry passed in is still the zoomed one of picture 0. Its full-size wish is left out
    // because a flip is pending, and the sensor request ended with the flip.
    const PlanWishes wishes = show.plan_wishes(entry);
    EXPECT_FALSE(wishes.full_wish);
    EXPECT_FALSE(wishes.sensor_wish);
    EXPECT_TRUE(wishes.plan);
}

TEST_F(ShowStateTest, ResolutionSteps) {
    struct Case {
        const char* what;
        std::int32_t page;
        bool zoomed_before;
        // The need is weighed against zoomed_before: beyond fit sets the flag and any other need
        // clears it, and a change of the flag gives replan. Too few pixels matter only when the
        // box changed as well, which gives new_box.
        std::int32_t need;
        bool box_changed;
        ResolutionStep step;
        bool zoomed_after;
        // False where the record of the variant on screen is dropped, as new_box does, so that a
        // decode for the larger box can be handed over under the same key.
        bool shown_kept;
    } cases[] = {
        {"enough, unchanged", 0, false, resolution_enough, false, ResolutionStep::nothing, false, true},
        {"back to fit", 0, true, resolution_enough, false, ResolutionStep::replan, false, true},
        {"window outgrew the box", 0, false, resolution_too_few, true, ResolutionStep::new_box, false, false},
        {"too few, same box", 0, false, resolution_too_few, false, ResolutionStep::nothing, false, true},
        {"later page zoomed past fit", 2, false, resolution_beyond_fit, false, ResolutionStep::replan, true, true},
        {"later page unchanged", 2, true, resolution_beyond_fit, false, ResolutionStep::nothing, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own ShowState, since a row that drops the shown variant would
        // otherwise affect the next.
        ShowState s{cache, clock};
        s.begin_show(0);
        s.handed_over(first_variant(path(0), {}));
        EntryState entry = entry_of(0);
        entry.page = c.page;
        entry.zoomed_beyond_fit = c.zoomed_before;
        EXPECT_EQ(s.resolution(entry, c.need, c.box_changed), c.step);
        EXPECT_EQ(entry.zoomed_beyond_fit, c.zoomed_after);
        EXPECT_EQ(s.shown_set(), c.shown_kept);
    }
}

TEST_F(ShowStateTest, NewProfileHandsTheSameVariantOverAgainOnceReady) {
    shown(0);
    const EntryState entry = entry_of(0);
    // Only the record of the variant is dropped. Without this call the key stored below would
    // equal the one on screen and variant_to_show would refuse it.
    show.forget_shown();
    CacheKey key;
    EXPECT_FALSE(show.variant_to_show(entry, false, key)) << "dropped from the cache with the old profile";
    cache.stored.insert(first_variant(path(0), {}));
    ASSERT_TRUE(show.variant_to_show(entry, false, key));
    EXPECT_EQ(key, first_variant(path(0), {}));
}

TEST_F(ShowStateTest, DirectionFollowsTheLastFlipAndTheFirstOpenIsOnce) {
    EXPECT_EQ(show.direction(), 1);
    // Only the sign of the step counts: -3 gives -1, and a step of 0 leaves the direction as it
    // was.
    show.begin_flip(-3);
    EXPECT_EQ(show.direction(), -1);
    show.begin_flip(0);
    EXPECT_EQ(show.direction(), -1);
    show.set_direction(1);
    EXPECT_EQ(show.direction(), 1);
    EXPECT_TRUE(show.first_open_pending());
    show.first_open_done();
    EXPECT_FALSE(show.first_open_pending());
    EXPECT_FALSE(show.plan_wishes(EntryState{}).plan) << "nothing shown, nothing pending";
    show.begin_show(-1);
    EXPECT_EQ(show.shown_index(), -1);
}

}  // namespace
}  // namespace lx::core
