#pragma once
// Which picture the window shows and which one it waits for, in one place: the list entry on screen
// and the cache key of the variant handed to the renderer, the picture a flip left to the prefetch
// worker, the direction of travel, when a flip's transition ends, and which variant of the picture
// on screen is wanted.
//
// Why a picture came up blurry is answered here. A flip shows the reduced variant (decoded into the
// window's box). Zooming past the fit scale wants the full-size variant, and a camera RAW file's
// embedded preview wants the sensor decode once its timer ran; another page of a multi-page file is
// a variant too. The wanted variant replaces the one on screen only when the cache holds it ready
// (`variant_to_show`), and the plan asks the worker for it only while no flip is pending
// (`plan_wishes`). A new decode box or monitor profile forgets the shown key, so the same variant is
// handed over again once the worker has redone it.
//
// The viewer controller (viewer_controller.h) tells it what happened (the list moved, a picture was
// handed over, the worker sent a note) and carries out what it answers. The cache and the clock are
// read through the two small interfaces below, so the rules run without Windows.

#include <cstdint>
#include <string>

#include "lx/core/cache/cache_plan.h"
#include "lx/core/view/viewport.h"

namespace lx::core {

// What the show rules read of the prefetch cache.
class ShowCache {
public:
    virtual ~ShowCache() = default;
    // Stored now.
    virtual bool ready(const CacheKey& key) const = 0;
    // Expected without the window's own decode: stored, being decoded, or planned.
    virtual bool coming(const CacheKey& key) const = 0;
};

// The millisecond clock that times transitions.
class ShowClock {
public:
    virtual ~ShowClock() = default;
    virtual double now_ms() const = 0;
};

// The variant a flip shows and the worker prefetches: decoded into the box, from the embedded
// preview for a camera RAW file; at full size with `kept_full` (a kept view past fit, kept_view.h).
// `stamp` is the file's as the folder list has it.
CacheKey first_variant(const std::wstring& path, FileStamp stamp, bool kept_full = false);

// What a flip to a new list entry asks of the window.
enum class FlipStep {
    skip,             // input already waiting moves on from this entry: decode nothing, show nothing
    show_ready,       // the cache holds the picture: show it, then hand the worker its new plan
    wait_for_worker,  // update (or hold) the plan, then ask `keep_waiting` whether the worker's note will show it
};

// What a worker's note asks of the window.
enum class NoteStep {
    nothing,       // the pending picture is still on its way
    show_pending,  // the pending picture arrived or will not come: show it quietly, end the transition
    show_variant,  // no flip is pending: a better variant of the picture on screen may be ready
};

// The zoom's verdict on the picture on screen, from `resolution_need`.
enum class ResolutionStep {
    nothing,
    replan,          // the full-size wish changed: update the plan, then show what is ready
    new_box,         // the window outgrew the decode box: forget the shown key, replan, show
};

// The plan's view of the show (the rest of PlanInputs comes from the list and the cache).
struct PlanWishes {
    bool plan = false;                // a picture is shown or a flip is pending
    bool has_current = false;
    bool navigation_pending = false;
    bool full_wish = false;
    bool sensor_wish = false;
    bool full_seen = false;  // the current picture's full-size variant was handed over since its show
    std::int32_t page = 0;  // the page the current picture is wanted at
};

struct Transition {
    double start_ms = 0.0;
    bool hit = false;  // came straight from the cache
};

class ShowState {
public:
    ShowState(const ShowCache& cache, const ShowClock& clock) : cache_(cache), clock_(clock) {}

    // --- Flips ------------------------------------------------------------------------------------
    // A move of `delta` places was asked for: it sets the direction of travel (a zero delta keeps
    // it) and starts the transition's clock.
    void begin_flip(std::int32_t delta);
    // The list now stands at an entry with `path` and `stamp`. `waiting_moves_on`: input already in
    // the queue will flip again from here. `kept_full`: the flip shows the full-size variant.
    FlipStep flipped_to(const std::wstring& path, FileStamp stamp, bool waiting_moves_on, bool kept_full);
    // After the plan was updated for a `wait_for_worker` flip: true while the worker will deliver the
    // picture; false drops the pending show (the picture never comes: it is shown as failed).
    bool keep_waiting();
    // The transition of the last flip, ended by the show it asked for.
    Transition flip_transition(bool hit) const { return {flip_start_ms_, hit}; }
    std::int32_t direction() const { return direction_; }
    void set_direction(std::int32_t direction) { direction_ = direction < 0 ? -1 : 1; }

    // A key repeats and the file's own preview stands in: the next flip comes long before a decode
    // could end, so the worker is handed no new plan until the key is let go, and the previews that
    // follow the key decode without it. Meanwhile the pending picture counts as coming.
    void hold_plan() { plan_held_ = true; }
    bool plan_held() const { return plan_held_; }
    // The worker was handed the plan of what is shown and pending now.
    void plan_handed() { plan_held_ = false; }

    // --- The worker's note ------------------------------------------------------------------------
    NoteStep note() const;
    // The transition a `show_pending` note ends.
    Transition pending_transition() const { return {pending_start_ms_, false}; }
    bool pending() const { return pending_; }
    // The key the pending show waits for.
    const CacheKey& pending_key() const { return pending_key_; }
    // The pending show is not wanted any more (what it waited for left the folder).
    void drop_pending() { pending_ = false; }

    // --- What is on screen ------------------------------------------------------------------------
    // A show of list entry `index` begins: nothing is pending, the previous picture, the sensor
    // request, a page wanted and the full-size variant seen are gone. -1: nothing is shown.
    void begin_show(std::int32_t index);
    // The first show ran: later pictures are not prepared before the window.
    void first_open_done() { first_open_pending_ = false; }
    bool first_open_pending() const { return first_open_pending_; }
    // The renderer holds the cached picture of `key`.
    void handed_over(const CacheKey& key);
    // The renderer's picture is not a cached one any more (cleared, a page, an animation's canvas),
    // or must be handed over again (a new decode box or monitor profile).
    void forget_shown() { shown_set_ = false; }
    bool shows(const CacheKey& key) const { return shown_set_ && shown_key_ == key; }
    bool shown_set() const { return shown_set_; }
    const CacheKey& shown_key() const { return shown_key_; }
    // The list entry whose picture, title and panel are on screen; -1 for none. A pending flip does
    // not move it: the title never pairs the new position with the old file name.
    std::int32_t shown_index() const { return shown_index_; }
    // The list was read again and the entry on screen now stands at `index`.
    void relisted(std::int32_t index) { shown_index_ = index; }
    // The file on screen was renamed to `path`: the picture handed over is the new name's.
    void renamed(const std::wstring& path) { shown_key_.path = path; }

    // --- Variants ---------------------------------------------------------------------------------
    // (path, zoomed past fit, sensor requested, page wanted, stamp).
    CacheKey wanted_key(const EntryState& entry) const;
    // Another page of the file on screen is wanted: the worker decodes it, and it replaces the page
    // on screen once the cache holds it. A new show wants the first page again.
    void want_page(std::int32_t page) { page_wanted_ = page; }
    std::int32_t page_wanted() const { return page_wanted_; }
    // The variant to hand over when the cache holds it: only with no animation playing, and only
    // when it differs from the one on screen. False: keep the screen.
    bool variant_to_show(const EntryState& entry, bool animating, CacheKey& key) const;
    // The RAW timer ran with an embedded preview on screen: true the first time, when the sensor
    // decode is to be planned.
    bool request_sensor(bool raw_preview_on_screen);
    bool sensor_requested() const { return sensor_requested_; }
    // `need` is resolution_need's answer; `box_changed` whether the cache took a new decode box
    // (asked only when the need is resolution_too_few). Updates the entry's zoomed-past-fit flag.
    ResolutionStep resolution(EntryState& entry, std::int32_t need, bool box_changed);
    PlanWishes plan_wishes(const EntryState& entry) const;

private:
    const ShowCache& cache_;
    const ShowClock& clock_;

    bool first_open_pending_ = true;
    std::int32_t direction_ = 1;
    double flip_start_ms_ = 0.0;

    bool pending_ = false;
    bool plan_held_ = false;
    CacheKey pending_key_;
    double pending_start_ms_ = 0.0;

    bool shown_set_ = false;
    CacheKey shown_key_;
    std::int32_t shown_index_ = -1;
    bool sensor_requested_ = false;
    bool full_seen_ = false;
    std::int32_t page_wanted_ = 0;
};

}  // namespace lx::core
