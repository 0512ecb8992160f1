#include "lx/core/view/show_state.h"

namespace lx::core {

CacheKey first_variant(const std::wstring& path, FileStamp stamp, bool kept_full) {
    return {path, kept_full, false, 0, stamp};
}

void ShowState::begin_flip(std::int32_t delta) {
    if (delta != 0) direction_ = delta < 0 ? -1 : 1;
    flip_start_ms_ = clock_.now_ms();
}

FlipStep ShowState::flipped_to(const std::wstring& path, FileStamp stamp, bool waiting_moves_on, bool kept_full) {
    if (waiting_moves_on) {
        // Whatever an earlier flip left to the worker has been flipped past too: its note must not
        // make the window decode this entry on its own thread.
        pending_ = false;
        return FlipStep::skip;
    }
    const CacheKey key = first_variant(path, stamp, kept_full);
    if (cache_.ready(key)) return FlipStep::show_ready;
    pending_ = true;
    pending_key_ = key;
    pending_start_ms_ = flip_start_ms_;
    sensor_requested_ = false;
    return FlipStep::wait_for_worker;
}

bool ShowState::keep_waiting() {
    if (pending_ && cache_.coming(pending_key_)) return true;
    pending_ = false;
    return false;
}

NoteStep ShowState::note() const {
    if (!pending_) return NoteStep::show_variant;
    if (cache_.ready(pending_key_)) return NoteStep::show_pending;
    return plan_held_ || cache_.coming(pending_key_) ? NoteStep::nothing : NoteStep::show_pending;
}

void ShowState::begin_show(std::int32_t index) {
    pending_ = false;
    shown_set_ = false;
    sensor_requested_ = false;
    full_seen_ = false;
    page_wanted_ = 0;
    shown_index_ = index;
}

void ShowState::handed_over(const CacheKey& key) {
    shown_set_ = true;
    shown_key_ = key;
    if (key.full && !key.sensor && key.page == 0) full_seen_ = true;
}

CacheKey ShowState::wanted_key(const EntryState& entry) const {
    // A camera RAW file's sensor data has no pages.
    // Another page comes fitted, whatever the zoom on the page it replaces.
    const bool full = entry.zoomed_beyond_fit && page_wanted_ == entry.page;
    return {entry.path, full, sensor_requested_ && page_wanted_ == 0, page_wanted_, entry.stamp};
}

bool ShowState::variant_to_show(const EntryState& entry, bool animating, CacheKey& key) const {
    if (entry.path.empty() || animating) return false;
    CacheKey wanted = wanted_key(entry);
    if (shows(wanted) || !cache_.ready(wanted)) return false;
    key = std::move(wanted);
    return true;
}

bool ShowState::request_sensor(bool raw_preview_on_screen) {
    if (!raw_preview_on_screen || sensor_requested_) return false;
    sensor_requested_ = true;
    return true;
}

ResolutionStep ShowState::resolution(EntryState& entry, std::int32_t need, bool box_changed) {
    const bool beyond = need == resolution_beyond_fit;
    const bool changed = beyond != entry.zoomed_beyond_fit;
    entry.zoomed_beyond_fit = beyond;
    if (need == resolution_too_few && box_changed) {
        shown_set_ = false;  // the picture on screen was fitted into the old box
        return ResolutionStep::new_box;
    }
    return changed ? ResolutionStep::replan : ResolutionStep::nothing;
}

PlanWishes ShowState::plan_wishes(const EntryState& entry) const {
    PlanWishes w;
    w.has_current = !entry.path.empty();
    w.plan = w.has_current || pending_;
    w.navigation_pending = pending_;
    // While a flip is pending the worker's first task is the picture flipped to.
    w.full_wish = !pending_ && entry.zoomed_beyond_fit;
    w.sensor_wish = !pending_ && sensor_requested_ && page_wanted_ == 0;
    w.page = pending_ ? 0 : page_wanted_;
    w.full_seen = !pending_ && full_seen_;
    return w;
}

}  // namespace lx::core
