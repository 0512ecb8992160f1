#include "lx/core/view/viewer_controller.h"

#include <algorithm>
#include <new>
#include <utility>

#include "lx/core/input/command_steps.h"
#include "lx/core/input/key_commands.h"
#include "lx/core/files/format_table.h"
#include "lx/core/files/free_name.h"
#include "lx/core/files/list_removal.h"
#include "lx/core/files/sibling_folders.h"
#include "lx/core/text/delete_text.h"
#include "lx/core/text/overlay_layout.h"
#include "lx/core/view/page_steps.h"
#include "lx/core/files/path_helpers.h"
#include "lx/core/files/raw_pairs.h"
#include "lx/core/decode/pixel_ops.h"

namespace lx::core {
namespace {

// What a picture the worker can never deliver (its thread could not start) is said with: not
// enough memory.
constexpr std::int32_t out_of_memory = static_cast<std::int32_t>(0x8007000E);

// What the title and the panel both say of a picture on screen that did not fail.
template <class Fields>
void put_picture_facts(Fields& f, const EntryState& entry, PixelSize client, bool view_kept, bool animating) {
    f.picture_size = entry.display_size();
    f.scale = entry.scale_in(client);
    f.raw_preview = entry.raw_preview;
    f.embedded_preview = entry.stand_in();
    f.view_kept = view_kept;
    if (!animating) {
        f.page = entry.page;
        f.page_count = entry.page_count;
    }
}

}  // namespace

ViewerController::ViewerController(ViewerWindow& window, const ShowCache& cache, const ShowClock& clock,
                                   const ViewerOptions& options)
    : window_(window),
      cache_(cache),
      options_(options),
      show_(cache, clock),
      kept_view_(options.keep_view),
      slideshow_(options.slideshow_ms, options.auto_advance),
      info_shown_(options.info),
      enlarge_small_(options.enlarge_small),
      wheel_job_(options.wheel_job) {
    list_.set_order(options.sort);
    entry_.view.enlarge = enlarge_small_;
}

ViewState ViewerController::with_fit_rule(ViewState view) const {
    view.enlarge = enlarge_small_;
    return view;
}

PixelSize ViewerController::decode_box() const {
    return options_.decode_fit ? lx::core::decode_box(client_) : PixelSize{};
}

bool ViewerController::loading() const {
    if (!show_.pending()) return false;
    return !(entry_.stand_in() && entry_.path == list_.path_at(list_.current()));
}

bool ViewerController::overflows() const {
    return entry_.shows_picture() && can_pan(entry_.view, entry_.display_size(), client_);
}

// --- Opening -------------------------------------------------------------------------------------

bool ViewerController::build_list(const std::wstring& path) { return build_list(path, window_.path_facts(path)); }

bool ViewerController::build_list(const std::wstring& path, const PathFacts& facts) {
    try {
        folder_scanned_ = open_path(list_, path, facts.directory, facts.stamp,
                                    [this](const std::wstring& folder) { return window_.list_directory(folder); });
    } catch (const std::bad_alloc&) {
        list_ = {};  // no memory for the list: nothing is open
    }
    return !list_.empty();
}

void ViewerController::request_current() {
    const std::wstring path = list_.path_at(list_.current());
    if (path.empty()) return;
    show_.plan_handed();
    window_.hand_plan({PlanItem{first_variant(path, list_.stamp_at(list_.current())), list_.current()}},
                      list_.current(), list_.size(), show_.direction());
}

void ViewerController::open(const std::wstring& path, bool listed) {
    show_.set_direction(1);
    shown_left_ = step_from_gap_ = shown_restamped_ = reshowing_ = folder_unreadable_ = false;
    held_news_ = {};
    steps_before_listing_ = 0;
    // A run that ends after its first frame reads no folder, so it follows none either.
    const bool follow = !options_.exit_after_first_frame;
    // A folder is watched before it is read, so that a file written meanwhile, or while the first
    // picture decodes, is not missed. An opened file's folder is watched, then listed, once its
    // picture is up (`picture_up`): what was written before is in that listing, and arming the
    // watch costs the first picture nothing.
    if (listed) {
        if (follow && folder_scanned_) {
            window_.watch_folder(list_.folder());
            // Listed before the window could watch: what changed meanwhile comes with a listing.
            window_.list_folder_later();
        }
    } else {
        const PathFacts facts = window_.path_facts(path);
        if (follow && facts.directory) {
            window_.watch_folder(path);
        } else {
            // The folder followed so far is left at once: its news must not reach the new list.
            window_.unwatch_folder();
        }
        build_list(path, facts);
    }
    if (list_.empty()) {
        show_nothing();
        window_.redraw(false);
        list_after_show_ = false;
        picture_up();
        if (!options_.exit_after_first_frame) window_.empty_folder_box();
        return;
    }
    if (!listed) request_current();
    list_after_show_ = follow && !folder_scanned_;
    show_entry(true);
    if (folder_scanned_) start_slideshow_once();
    first_in_order_pending_ = folder_scanned_ && needs_capture_times(list_.order());
    ask_capture_times();
    ask_marks();
}

// --- Showing -----------------------------------------------------------------------------------

bool ViewerController::show_entry(bool by_command) {
    const std::wstring path = list_.path_at(list_.current());
    const FileStamp stamp = list_.stamp_at(list_.current());
    const CacheKey key = first_variant(path, stamp, kept_view_.wants_full());
    if (!path.empty() && !cache_.ready(key)) {
        show_.flipped_to(path, stamp, false, kept_view_.wants_full());
        // The file's own preview goes up first: the new plan's decodes would take the processor
        // from it. A view kept past fit waits on the picture it left: the preview would be the
        // blurry step. A run that ends after its first frame reports the picture's own decode.
        const bool reports_first_decode = options_.exit_after_first_frame && show_.first_open_pending();
        if (!kept_view_.wants_full() && !reports_first_decode) show_stand_in(preview_need(true, false));
        update_plan();
        if (show_.keep_waiting()) {
            opening_ = by_command;
            window_.timers_changed();
            window_.texts_changed();
            return false;
        }
        // Never coming: shown as the failure it is.
    }
    show_current(by_command);
    window_.redraw(false);
    update_plan();
    return true;
}

void ViewerController::show_nothing() {
    show_.begin_show(-1);
    opening_ = false;
    reshowing_ = false;
    shown_left_ = step_from_gap_ = false;
    window_.stop_animation();
    animating_ = false;
    entry_.take_down();
    window_.take_down();
    entry_.clear_entry();
    window_.timers_changed();
    window_.panel_changed();
}

void ViewerController::show_current(bool by_command) {
    const std::wstring path = list_.path_at(list_.current());
    if (path.empty()) {
        show_nothing();
        return;
    }
    // A preview of this very file stood in, or the file on screen was written anew: what the user
    // did to it meanwhile carries over.
    const bool carry = (entry_.stand_in() || reshowing_) && entry_.path == path;
    const ViewState view = carry ? entry_.view : kept_view_.start_view();
    const std::int32_t turns = carry ? entry_.quarter_turns : 0;
    const bool beyond = carry ? entry_.zoomed_beyond_fit : kept_view_.wants_full();

    show_.begin_show(list_.current());
    opening_ = false;
    reshowing_ = false;
    shown_left_ = step_from_gap_ = shown_restamped_ = false;
    window_.stop_animation();
    animating_ = false;
    // Asked while the record still describes the picture it replaces (the memory samples read it).
    const FileStamp stamp = list_.stamp_at(list_.current());
    const CacheKey key = first_variant(path, stamp, kept_view_.wants_full());
    const CachedPut got = window_.put_cached(key);
    entry_.reset_entry();
    entry_.view = with_fit_rule(view);
    entry_.quarter_turns = turns;
    entry_.zoomed_beyond_fit = beyond;
    entry_.path = path;
    entry_.stamp = stamp;
    show_.first_open_done();
    switch (got.status) {
        case CachedPut::Status::shown:
            last_decoded_source_ = got.facts.source_size;
            last_wide_pixels_ = got.wide_pixels;
            put(PictureKind::cached, got.facts, key);
            picture_up();
            if (const std::optional<PictureFacts> canvas = window_.start_animation(path)) {
                animating_ = true;
                put(PictureKind::animation, *canvas);
            }
            break;
        case CachedPut::Status::failed:
            failed(path, got.code, by_command);
            break;
        case CachedPut::Status::absent:
            failed(path, out_of_memory, by_command);
            break;
    }
    window_.timers_changed();
    window_.panel_changed();
}

void ViewerController::failed(const std::wstring& path, std::int32_t code, bool by_command) {
    entry_.take_down();
    window_.take_down();
    entry_.failed = true;
    window_.show_failure(path, code);
    picture_up();
    // A run that ends itself (after the first frame, or after its automatic flips) is unattended:
    // a box would hold it open.
    if (by_command && !options_.exit_after_first_frame && !slideshow_.auto_advancing()) {
        window_.failure_box(path, code);
    }
}

void ViewerController::picture_up() {
    if (!first_up_) {
        first_up_ = true;
        window_.first_picture_up();
    }
    // The rest of the folder of an opened file is watched and listed once its picture is on screen.
    if (list_after_show_) {
        list_after_show_ = false;
        window_.watch_folder(list_.folder());
        window_.list_folder_later();
    }
}

void ViewerController::put(PictureKind kind, const PictureFacts& facts, const CacheKey& key) {
    // The record of the picture on screen takes its facts; an animation's canvas resets the view,
    // which a kept view then sets again.
    entry_.put(kind, facts);
    if (kind == PictureKind::animation && kept_view_.on()) entry_.view = with_fit_rule(kept_view_.start_view());
    // A view kept from the picture before is placed on this picture's own size.
    entry_.view = clamp_pan(entry_.view, entry_.display_size(), client_);
    // The show rules learn whether the cache's variant of `key` is up; a canvas or a stand-in is
    // not one, and its variant is handed over again when it is ready.
    if (kind == PictureKind::cached) {
        show_.handed_over(key);
    } else {
        show_.forget_shown();
    }
    window_.place(entry_.orientation(), entry_.view);
}

bool ViewerController::show_stand_in(PreviewNeed need) {
    const std::wstring path = list_.path_at(list_.current());
    if (need == PreviewNeed::none || path.empty()) return false;
    const std::optional<PictureFacts> facts = window_.put_stand_in(path, need);
    if (!facts) return false;
    // The entry on screen is the new one, still pending: its picture replaces the preview when the
    // worker's note shows it, and zooming past fit waits for it as for any reduced picture.
    window_.stop_animation();
    animating_ = false;
    entry_.reset_entry();
    entry_.view = with_fit_rule(kept_view_.start_view());
    entry_.path = path;
    entry_.stamp = list_.stamp_at(list_.current());
    shown_left_ = step_from_gap_ = shown_restamped_ = false;
    put(PictureKind::stand_in, *facts);
    show_.relisted(list_.current());
    picture_up();
    window_.redraw(false);
    window_.texts_changed();
    return true;
}

void ViewerController::show_from_cache() {
    CacheKey key;
    if (!show_.variant_to_show(entry_, animating_, key)) return;
    const CachedPut got = window_.put_cached(key);
    // A variant that failed, went, or outgrows the presenter would replace a good picture.
    if (got.status != CachedPut::Status::shown) return;
    if (key.page != entry_.page) {
        // Another page of the file: it starts fitted; the turns stay.
        entry_.page = key.page;
        entry_.reset_view();
    }
    put(PictureKind::cached, got.facts, key);
    window_.redraw(false);
    window_.texts_changed();
}

void ViewerController::show_pending_now() {
    // A picture the user opened that fails says so in a box as well; its arrival is no flip, nor
    // is the new picture of a file written anew.
    const bool opened = opening_;
    const bool flipped = !opened && !reshowing_;
    const Transition transition = show_.pending_transition();
    show_current(opened);
    window_.redraw(false);
    if (flipped) end_transition(transition);
    update_plan();
}

void ViewerController::reshow_entry() {
    const std::wstring path = list_.path_at(list_.current());
    const FlipStep step = show_.flipped_to(path, list_.stamp_at(list_.current()), false, kept_view_.wants_full());
    reshowing_ = true;
    if (step == FlipStep::wait_for_worker) {
        update_plan();
        if (show_.keep_waiting()) {
            window_.timers_changed();
            window_.texts_changed();
            return;
        }
    }
    show_current(false);
    window_.redraw(false);
    update_plan();
}

void ViewerController::end_transition(const Transition& transition) {
    if (!entry_.path.empty()) window_.transition_ended(entry_.path, transition);
}

// --- Flips ---------------------------------------------------------------------------------------

void ViewerController::flip(std::int32_t delta, const CommandInput& input) {
    if (delta == 0 || list_.empty()) return;
    first_in_order_pending_ = false;
    awaiting_narrowed_ = false;
    forget_note();
    if (input.repeat) {
        // The screen leads: a repeat waits for the picture of the last step.
        if (loading()) return;
        // A held key stops at the end of the folder; only a new press wraps.
        const std::int64_t target = static_cast<std::int64_t>(list_.current()) + delta;
        if (!narrowing_.on() && (target < 0 || target >= list_.size())) return;
    }
    if (!folder_scanned_ && !options_.exit_after_first_frame && list_.size() < 2) {
        // The rest of the folder is on its way: the step is taken when it comes. A held key's
        // repeats add nothing (the screen leads).
        if (!input.repeat) steps_before_listing_ += delta > 0 ? 1 : -1;
        return;
    }
    show_.begin_flip(delta);
    // The file on screen left the folder and the index names the one that followed it: forwards,
    // that one is the next picture; backwards, the one before it.
    const bool from_gap = step_from_gap_;
    // The RAW of the pair whose JPEG left stands in the gap itself: the next step either way.
    const bool raw_in_gap = raw_left_in_place();
    std::int64_t step = from_gap && (delta > 0 || raw_in_gap)
                            ? static_cast<std::int64_t>(delta) - (delta > 0 ? 1 : -1)
                            : delta;
    if (narrowing_.on()) {
        // `delta` counts narrowed pictures: the step lands on one of them, a held key stopping at
        // the ends. From the gap a deleted file left, the one that followed it is the first forwards.
        const std::int32_t current = list_.current();
        const std::vector<std::int32_t> kept = narrowed();
        std::optional<std::int32_t> target;
        if (from_gap && delta > 0 && narrowed_position(kept, current) > 0) {
            target = delta == 1 ? std::optional<std::int32_t>(current)
                                : narrowed_step(kept, current, delta - 1, !input.repeat);
        } else {
            target = narrowed_step(kept, current, delta, !input.repeat);
        }
        if (!target) return;
        step = static_cast<std::int64_t>(*target) - current;
    }
    if (!from_gap && list_.size() < 2) return;
    if (!list_.move(step) && !from_gap) return;
    step_from_gap_ = false;
    opening_ = false;  // a picture the user opened and flipped away from is no longer awaited as opened
    reshowing_ = false;
    list_.skip_missing(show_.direction(),
                       [this](const std::wstring& name) { return window_.is_file(join_path(list_.folder(), name)); });
    if (list_.empty()) {
        show_nothing();
        window_.redraw(false);
        return;
    }
    // Input already waiting skips this picture (a repeat never does: it waits for the screen).
    const FlipStep flip_step =
        show_.flipped_to(list_.path_at(list_.current()), list_.stamp_at(list_.current()),
                         !input.repeat && input.waiting_moves_on, kept_view_.wants_full());
    if (flip_step == FlipStep::skip) return;
    if (flip_step == FlipStep::wait_for_worker) {
        const bool stand_in =
            !kept_view_.wants_full() && show_stand_in(preview_need(true, input.repeat));
        if (stand_in && input.repeat) {
            // The next repeat comes long before a decode could end: the worker stops after what it
            // decodes now, and the key's release hands it the plan.
            hold_plan();
            window_.timers_changed();
            return;
        }
        update_plan();
        if (show_.keep_waiting()) {
            // The worker's note shows the picture; until then the title says which one is coming.
            window_.timers_changed();
            window_.texts_changed();
            return;
        }
    }
    // A picture already decoded is presented before the worker is given its next decodes, which
    // would otherwise take the processor from the paint; one that never comes had its plan above.
    const bool hit = flip_step == FlipStep::show_ready;
    show_current(false);
    window_.redraw(false);
    end_transition(show_.flip_transition(hit));
    if (hit) update_plan();
}

void ViewerController::key_released() {
    if (!show_.plan_held()) return;
    update_plan();
    // Not planned after all: said now, as any picture that never comes.
    if (show_.pending() && !show_.keep_waiting()) show_pending_now();
}

void ViewerController::slideshow_tick() {
    // A tick already queued when a modal loop came up waits with the slideshow, and the slideshow
    // waits for the picture it flipped to.
    if (modal_.box_up() || loading()) return;
    flip(+1, {});
    if (slideshow_.flipped()) {
        window_.timers_changed();
        window_.texts_changed();
        window_.close();
    }
}

void ViewerController::image_ready() {
    switch (show_.note()) {
        case NoteStep::show_pending:
            show_pending_now();
            break;
        case NoteStep::show_variant:
            show_from_cache();
            break;
        case NoteStep::nothing:
            break;
    }
}

void ViewerController::raw_upgrade_due() {
    // A camera RAW file's small embedded preview is on screen: the sensor decode is asked for once.
    if (!shown_left_ && show_.request_sensor(entry_.raw_preview)) {
        update_plan();
        show_from_cache();
    }
    window_.timers_changed();
}

void ViewerController::pictures_redone() {
    show_.forget_shown();
    update_plan();
    show_from_cache();
}

void ViewerController::update_plan() {
    show_.plan_handed();
    PlanWishes wishes = show_.plan_wishes(entry_);
    if (list_.empty() || !wishes.plan) return;
    if (shown_left_) {
        // The current index names the picture after the one that left: it is wanted as a flip shows it.
        wishes.full_wish = wishes.sensor_wish = false;
        wishes.page = 0;
    }
    PlanInputs in;
    // Narrowed, the plan runs over the narrowed pictures, the current entry among them even when
    // the user's own mark took it out.
    std::vector<std::int32_t> plan_list;
    if (narrowing_.on()) {
        plan_list = narrowed();
        const auto at = std::lower_bound(plan_list.begin(), plan_list.end(), list_.current());
        if (at == plan_list.end() || *at != list_.current()) plan_list.insert(at, list_.current());
        in.current = narrowed_position(plan_list, list_.current()) - 1;
        in.count = static_cast<std::int32_t>(plan_list.size());
    } else {
        in.current = list_.current();
        in.count = list_.size();
    }
    in.direction = show_.direction();
    in.prefetch = options_.prefetch;
    in.budget = options_.budget;
    in.kept_full = kept_view_.wants_full();
    // Full-size pictures are as large as the last one shown, not as the box.
    const PixelSize expected_box = in.kept_full ? PixelSize{} : decode_box();
    in.expected_bytes = expected_picture_bytes(expected_box.width, expected_box.height, last_decoded_source_.width,
                                               last_decoded_source_.height, last_wide_pixels_);
    in.has_current = wishes.has_current;
    in.navigation_pending = wishes.navigation_pending;
    in.full_wish = wishes.full_wish;
    in.sensor_wish = wishes.sensor_wish;
    in.full_seen = wishes.full_seen;
    std::vector<PlanItem> items;
    for (const PlanSlot& slot : build_plan(in)) {
        // The picture on screen is wanted at the page shown or asked for; its neighbours at their first.
        const std::int32_t page = slot.index == in.current ? wishes.page : 0;
        const std::int32_t index = plan_list.empty() ? slot.index : plan_list[static_cast<std::size_t>(slot.index)];
        items.push_back({CacheKey{list_.path_at(index), slot.full, slot.sensor, page, list_.stamp_at(index)},
                         slot.index, slot.hold});
    }
    window_.hand_plan(items, in.current, in.count, show_.direction());
}

void ViewerController::hold_plan() {
    if (show_.plan_held()) return;
    window_.hand_plan({}, list_.current(), list_.size(), show_.direction());
    show_.hold_plan();
}

void ViewerController::start_slideshow_once() {
    if (!slideshow_.start_once()) return;
    window_.timers_changed();
    window_.texts_changed();
}

// --- Modal loops ---------------------------------------------------------------------------------

void ViewerController::modal_entered() {
    modal_.box_opened();
    window_.timers_changed();
}

HeldRelease ViewerController::modal_left() {
    const HeldRelease release = modal_.box_closed();
    window_.timers_changed();
    return release;
}

// --- The folder ------------------------------------------------------------------------------------

void ViewerController::hold_news(FolderNews news) {
    if (news.listing) {
        // A listing makes everything before it moot.
        held_news_ = std::move(news);
        return;
    }
    if (held_news_.changes.empty()) {
        held_news_.changes = std::move(news.changes);
    } else {
        for (FolderChange& change : news.changes) held_news_.changes.push_back(std::move(change));
    }
    held_news_.unreadable = held_news_.unreadable || news.unreadable;
}

void ViewerController::folder_news(FolderNews news) {
    bool first_listing = false;
    try {
        hold_news(std::move(news));
        // A box's own loop shows nothing new; what came meanwhile is taken when it closes.
        if (!modal_.handle_now(HeldNote::folder_news)) return;
        FolderNews take = std::move(held_news_);
        held_news_ = {};
        // A note whose news an earlier note took along brings nothing to do.
        if (!take.listing && take.changes.empty() && !take.unreadable) return;
        if (take.listing) {
            first_listing = !folder_scanned_;
            take_listing(std::move(*take.listing), take.listing_holds_raw);
            folder_unreadable_ = false;
        }
        for (const FolderChange& change : take.changes) apply_change(change);
        if (take.unreadable) folder_unreadable_ = true;
    } catch (const std::bad_alloc&) {
        // No memory for the news: the list stays as far as it got.
    }
    settle_after_news(first_listing);
    if (first_listing && steps_before_listing_ != 0) {
        const std::int32_t steps = std::exchange(steps_before_listing_, 0);
        flip(steps, CommandInput{});
    }
}

void ViewerController::take_listing(std::vector<ListedFile> files, bool holds_raw) {
    folder_scanned_ = true;
    const std::wstring shown = entry_.path.empty() ? std::wstring() : file_name(entry_.path);
    // The entry on screen is the current one, unless a flip moved on from it; after it left, the
    // current one is found again as the one that follows its name.
    const bool shown_current =
        !shown.empty() && (step_from_gap_ || (!show_.pending() && same_file_name(list_.name_at(list_.current()), shown)));
    const std::wstring keep = shown_current ? shown : list_.name_at(list_.current());
    const bool kept = list_.take_listing(std::move(files), keep, holds_raw);
    if (!shown_current) return;
    if (kept) {
        shown_left_ = step_from_gap_ = false;
        if (list_.stamp_at(list_.current()) != entry_.stamp) shown_restamped_ = true;
        if (!same_file_name(list_.name_at(list_.current()), shown)) shown_raw_paired();
    } else if (window_.is_file(entry_.path)) {
        // A file the listing leaves out (hidden, or of a kind the format table does not list)
        // stays reachable once opened.
        list_.select_name(shown, entry_.stamp);
        shown_left_ = step_from_gap_ = false;
    } else {
        shown_left_ = step_from_gap_ = true;
    }
}

void ViewerController::apply_change(const FolderChange& change) {
    const std::wstring shown = entry_.path.empty() ? std::wstring() : file_name(entry_.path);
    const bool about_shown = !shown.empty() && same_file_name(change.name, shown);
    const bool was_current = about_shown && !shown_left_ && !show_.pending() &&
                             same_file_name(list_.name_at(list_.current()), shown);
    list_.apply(change);
    if (shown.empty()) return;
    if (!about_shown && !shown_left_ && pair_role(shown) == PairRole::raw) {
        const std::int32_t holder = list_.index_of(shown);
        if (holder >= 0 && !same_file_name(list_.name_at(holder), shown)) {
            shown_raw_paired();
            return;
        }
    }
    switch (change.kind) {
        case FolderChangeKind::removed:
            if (about_shown && !shown_left_) {
                shown_left_ = true;
                step_from_gap_ = was_current;
            }
            return;
        case FolderChangeKind::renamed:
            if (about_shown && !shown_left_) {
                const std::int32_t now = list_.index_of(change.new_name);
                if (now < 0) {
                    // Renamed to a kind of file the viewer does not list: it left the list.
                    shown_left_ = true;
                    step_from_gap_ = was_current;
                    return;
                }
                const std::wstring old_path = entry_.path;
                entry_.path = list_.path_at(now);
                if (change.stamp != entry_.stamp) {
                    shown_restamped_ = true;
                } else {
                    // The same contents under another name: nothing of it is decoded again.
                    window_.file_renamed(old_path, entry_.path);
                    show_.renamed(entry_.path);
                }
            } else if (same_file_name(change.new_name, shown)) {
                // Another file took the name of the one on screen: its picture is what the name holds now.
                if (shown_left_) {
                    if (step_from_gap_) list_.select_name(shown);
                    shown_left_ = step_from_gap_ = false;
                }
                if (change.stamp != entry_.stamp) shown_restamped_ = true;
            }
            return;
        case FolderChangeKind::added:
        case FolderChangeKind::changed:
            if (!about_shown || list_.index_of(shown) < 0) return;
            if (shown_left_) {
                // It came back (restored from the Recycle Bin, copied in again).
                if (step_from_gap_) list_.select_name(shown);
                shown_left_ = step_from_gap_ = false;
            }
            if (change.stamp != entry_.stamp) shown_restamped_ = true;
            return;
    }
}

void ViewerController::shown_raw_paired() {
    const std::int32_t holder = list_.index_of(file_name(entry_.path));
    if (holder < 0) return;
    entry_.path = list_.path_at(holder);
    shown_restamped_ = true;
}

bool ViewerController::raw_left_in_place() const {
    if (!step_from_gap_ || entry_.path.empty()) return false;
    const std::wstring& current = list_.name_at(list_.current());
    const std::wstring shown = file_name(entry_.path);
    return pair_role(shown) == PairRole::jpeg && pair_role(current) == PairRole::raw &&
           list_.companion_at(list_.current()).empty() && same_file_name(name_stem(current), name_stem(shown));
}

const std::wstring& ViewerController::shown_companion() const {
    static const std::wstring none;
    if (entry_.path.empty() || shown_left_) return none;
    const std::int32_t index = list_.index_of(file_name(entry_.path));
    return list_.path_at(index) == entry_.path ? list_.companion_at(index) : none;
}

std::vector<std::wstring> ViewerController::files_of(const std::wstring& path) const {
    const std::int32_t index = list_.index_of(file_name(path));
    if (index >= 0 && list_.path_at(index) == path) return list_.files_at(index);
    return {path};
}

void ViewerController::settle_after_news(bool first_listing) {
    show_.relisted(shown_left_ || entry_.path.empty() ? -1 : list_.index_of(file_name(entry_.path)));
    if (show_.pending()) {
        const std::int32_t c = list_.current();
        const CacheKey wanted = first_variant(list_.path_at(c), list_.stamp_at(c), kept_view_.wants_full());
        if (list_.empty() || (reshowing_ && shown_left_)) {
            // What the show waited for left the folder; the picture on screen stays.
            show_.drop_pending();
            reshowing_ = false;
        } else if (show_.pending_key() != wanted) {
            // The picture awaited was removed, renamed or written anew: the list's current one is awaited.
            if (reshowing_) {
                reshow_entry();
            } else {
                show_entry(opening_);
            }
            window_.texts_changed();
            if (first_listing) start_slideshow_once();
            return;
        }
    } else if (entry_.path.empty()) {
        if (!list_.empty()) {
            // Nothing was on screen (the folder had no pictures, or they all went): the first one comes up.
            show_entry(false);
            return;
        }
    } else if (shown_restamped_ && !shown_left_ && list_.index_of(file_name(entry_.path)) == list_.current()) {
        shown_restamped_ = false;
        reshow_entry();
        window_.texts_changed();
        if (first_listing) start_slideshow_once();
        return;
    }
    shown_restamped_ = false;
    update_plan();
    window_.texts_changed();
    if (first_listing) start_slideshow_once();
    ask_capture_times();
    ask_marks();
}

void ViewerController::reordered() {
    show_.relisted(shown_left_ || entry_.path.empty() ? -1 : list_.index_of(file_name(entry_.path)));
    update_plan();
    window_.texts_changed();
}

void ViewerController::ask_capture_times() {
    if (!needs_capture_times(list_.order()) || !folder_scanned_ || list_.empty()) return;
    std::vector<ListedFile> unread = list_.without_capture_time();
    if (!unread.empty()) window_.read_capture_times(list_.folder(), std::move(unread));
}

void ViewerController::capture_times(const std::vector<ListedFile>& read) {
    try {
        if (!list_.take_capture_times(read) || !needs_capture_times(list_.order())) return;
        reordered();
        if (first_in_order_pending_ && list_.without_capture_time().empty()) {
            first_in_order_pending_ = false;
            if (list_.current() > 0) {
                // The step to the first in time is the order's, not the user's: the word said on
                // arrival (the folder's name) stays, whether the times came before the folder's
                // listing or after it.
                std::wstring note = note_;
                flip(first_picture_delta(list_.size(), list_.current()), CommandInput{});
                if (!note.empty()) say(std::move(note));
            }
        }
    } catch (const std::bad_alloc&) {
        // No memory to settle the order: the list stays as it was.
    }
}

void ViewerController::set_sort(SortOrder order) {
    try {
        if (!list_.set_order(order)) return;
    } catch (const std::bad_alloc&) {
        return;
    }
    reordered();
    ask_capture_times();
}

WindowCommand ViewerController::sibling_command(std::int32_t id, int direction) {
    std::wstring folder = list_.folder();
    // A folder given with its separator ("D:\shoots\0102\") names the same folder.
    while (folder.size() > 1 && (folder.back() == L'\\' || folder.back() == L'/') && folder[folder.size() - 2] != L':') {
        folder.pop_back();
    }
    const std::wstring name = file_name(folder);
    const std::wstring parent = parent_folder(folder);
    std::optional<std::wstring> found;
    if (!name.empty() && !parent.empty()) {
        found = sibling_folder(window_.list_folders(parent), name, direction, [&](const std::wstring& sibling) {
            for (const ListedFile& file : window_.list_directory(join_path(parent, sibling))) {
                if (is_listed_path(file.name)) return true;
            }
            return false;
        });
    }
    if (!found) {
        note_ = direction > 0 ? L"다음 폴더가 없습니다" : L"이전 폴더가 없습니다";
        window_.texts_changed();
        return {};
    }
    note_ = L"폴더: " + *found;
    return {id, join_path(parent, *found)};
}

void ViewerController::file_removed(const std::wstring& path) {
    if (join_path(list_.folder(), file_name(path)) != path) return;
    if (step_from_gap_ && entry_.path == path) {
        // The folder's news said it went before the command did: the next picture comes up as
        // the command's own removal would have brought it.
        const bool raw_in_gap = raw_left_in_place();
        step_from_gap_ = false;
        if (show_.direction() < 0 && !raw_in_gap) list_.move(-1);
        show_entry(false);
        return;
    }
    const ListRemoval removal = remove_listed_name(list_, file_name(path), show_.direction());
    if (!removal.removed) return;
    if (removal.current_removed) {
        // The next picture in the direction of travel, from the cache when it was prefetched.
        show_entry(false);
        return;
    }
    // The picture on screen stays; its position in the title follows the shorter list.
    show_.relisted(list_.index_of(file_name(entry_.path)));
    update_plan();
    window_.texts_changed();
}

void ViewerController::file_renamed_here(const std::wstring& old_path, const std::wstring& new_path) {
    if (join_path(list_.folder(), file_name(old_path)) != old_path) return;
    const std::int32_t listed = list_.index_of(file_name(old_path));
    // The contents did not change: the stamp as listed keeps the pictures decoded from them.
    const FileStamp stamp = listed >= 0 ? list_.stamp_at(listed) : window_.path_facts(new_path).stamp;
    FolderNews news;
    news.changes.push_back({FolderChangeKind::renamed, file_name(old_path), file_name(new_path), stamp});
    folder_news(std::move(news));
}

void ViewerController::file_leaving(const std::wstring& path) {
    if (!animating_ || entry_.path != path) return;
    window_.stop_animation();
    animating_ = false;  // the canvas stays up, still
}

void ViewerController::mark_known(const std::wstring& path, PictureMark mark) {
    // A mark told after a flip moved on is not kept: the mark of the picture now on screen stays,
    // and the other one is read again when its picture comes back.
    if (path.empty()) return;
    if (same_folder(parent_folder(path), list_.folder())) list_.set_mark(file_name(path), mark);
    if (path != entry_.path) {
        // The neighbours planned may be others now.
        if (narrowing_.on()) update_plan();
        return;
    }
    mark_path_ = path;
    mark_ = mark;
    if (narrowing_.on()) update_plan();
    window_.texts_changed();
}

void ViewerController::marks_read(const std::vector<ListedFile>& read) {
    try {
        const bool changed = list_.take_marks(read);
        if (narrowing_.on() && !list_.empty()) {
            const std::vector<std::int32_t> kept = narrowed();
            const bool outside = narrowed_position(kept, list_.current()) == 0;
            const std::wstring& current = list_.name_at(list_.current());
            if (outside && std::any_of(read.begin(), read.end(), [&](const ListedFile& f) { return f.name == current; }))
                awaiting_narrowed_ = true;
            // The picture on screen proved to be outside the narrowing: the next one in it comes up.
            if (awaiting_narrowed_ && outside && !kept.empty() && !show_.pending() && !entry_.path.empty()) {
                flip(+1, CommandInput{});
            } else if (changed) {
                update_plan();
                window_.texts_changed();
            }
        }
        sweep_when_known();
    } catch (const std::bad_alloc&) {
        // No memory to settle the narrowed list: it stays as it was.
    }
}

void ViewerController::set_narrowing(Narrowing narrowing) {
    if (narrowing == narrowing_) return;
    narrowing_ = narrowing;
    ask_marks();
    // A picture on screen whose mark is not read yet may pass: it stays until its mark comes.
    const std::optional<PictureMark> current = list_.mark_at(list_.current());
    awaiting_narrowed_ = narrowing_.on() && current.has_value() && !passes(narrowing_, current);
    if (awaiting_narrowed_ && !narrowed().empty() && !entry_.path.empty()) {
        flip(+1, CommandInput{});
        return;
    }
    // Shown again as all of the folder, or narrowed around the picture on screen: it stays.
    update_plan();
    window_.texts_changed();
}

std::vector<std::int32_t> ViewerController::narrowed() const { return narrowed_indices(narrowing_, list_.marks()); }

void ViewerController::narrowed_count(std::int32_t index, std::int32_t& position, std::int32_t& count) const {
    if (!narrowing_.on()) {
        position = index + 1;
        count = list_.size();
        return;
    }
    const std::vector<std::int32_t> kept = narrowed();
    position = narrowed_position(kept, index);
    count = static_cast<std::int32_t>(kept.size());
}

void ViewerController::ask_marks() {
    if ((!narrowing_.on() && !sweep_pending_) || !folder_scanned_ || list_.empty()) return;
    std::vector<ListedFile> unread = list_.without_mark();
    if (unread.empty()) return;
    // The current entry and those after it first: the picture on screen and its neighbours settle
    // before the rest of the folder.
    const std::wstring& current = list_.name_at(list_.current());
    const auto at = std::find_if(unread.begin(), unread.end(),
                                 [&](const ListedFile& f) { return f.name == current; });
    if (at != unread.end()) std::rotate(unread.begin(), at, unread.end());
    window_.read_marks(list_.folder(), std::move(unread));
}

void ViewerController::sweep_when_known() {
    if (!sweep_pending_ || !folder_scanned_ || !list_.without_mark().empty()) return;
    sweep_pending_ = false;
    std::vector<std::wstring> files;
    std::int32_t pictures = 0;
    const std::vector<std::optional<PictureMark>> marks = list_.marks();
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (!marks[i] || !marks[i]->rejected()) continue;
        ++pictures;
        for (std::wstring& file : list_.files_at(static_cast<std::int32_t>(i))) files.push_back(std::move(file));
    }
    if (files.empty()) {
        say(no_rejects_note());
        return;
    }
    window_.sweep_rejects(std::move(files), pictures);
}

std::optional<PictureMark> ViewerController::shown_mark() const {
    if (entry_.path.empty()) return std::nullopt;
    if (entry_.path == mark_path_) return mark_;
    // The folder's marks, read for the narrowing, know it before the picture's own read comes.
    if (!same_folder(parent_folder(entry_.path), list_.folder())) return std::nullopt;
    const std::int32_t i = list_.index_of(file_name(entry_.path));
    if (i < 0 || list_.path_at(i) != entry_.path) return std::nullopt;
    return list_.mark_at(i);
}

void ViewerController::file_rewritten(const std::wstring& path, FileStamp stamp) {
    FileStamp old_stamp;
    bool known = false;
    if (const std::int32_t i = list_.index_of(file_name(path)); i >= 0 && list_.path_at(i) == path) {
        old_stamp = list_.stamp_at(i);
        known = true;
        list_.apply(FolderChange{FolderChangeKind::changed, file_name(path), {}, stamp});
    }
    if (entry_.path == path) {
        if (!known) old_stamp = entry_.stamp;
        known = true;
        entry_.stamp = stamp;
    }
    if (known) window_.file_restamped(path, old_stamp, stamp);
    update_plan();
}

void ViewerController::turn_saved(const std::wstring& path, std::int32_t orientation) {
    if (entry_.path != path) return;
    entry_.file_orientation = orientation;
    entry_.quarter_turns = 0;
    window_.texts_changed();
}

void ViewerController::file_kept(const std::wstring& path) {
    if (entry_.path == path && entry_.picture == PictureKind::animation && !animating_) {
        if (const std::optional<PictureFacts> canvas = window_.start_animation(path)) {
            animating_ = true;
            put(PictureKind::animation, *canvas);
            window_.timers_changed();
            window_.redraw(false);
            window_.texts_changed();
        }
    }
    update_plan();
}

bool ViewerController::file_returned(const std::wstring& path) {
    if (path.empty() || !same_folder(parent_folder(path), list_.folder())) return false;
    try {
        list_.select_name(file_name(path), window_.path_facts(path).stamp);
    } catch (const std::bad_alloc&) {
        return true;  // no memory to list it: the folder's news bring it when they can
    }
    shown_left_ = step_from_gap_ = false;
    reshowing_ = false;
    show_entry(true);
    window_.texts_changed();
    return true;
}

void ViewerController::say(std::wstring note) {
    note_ = std::move(note);
    window_.texts_changed();
}

void ViewerController::forget_note() {
    if (note_.empty()) return;
    note_.clear();
    window_.texts_changed();
}

// --- The view ------------------------------------------------------------------------------------

void ViewerController::resized(PixelSize client) {
    client_ = client;
    if (!entry_.shows_picture()) return;
    entry_.view = clamp_pan(entry_.view, entry_.display_size(), client_);
    window_.place(entry_.orientation(), entry_.view);
}

void ViewerController::set_view(const ViewState& view) {
    if (!entry_.shows_picture()) return;
    entry_.view = with_fit_rule(view);
    apply_view();
}

void ViewerController::zoom_about(std::int32_t steps, float x, float y) {
    if (!entry_.shows_picture()) return;
    const PixelSize picture = entry_.display_size();
    const float scale = effective_scale(entry_.view, picture, client_);
    if (!(scale > 0.0f)) return;
    entry_.view = lx::core::zoom_about(entry_.view, picture, client_, zoom_step(scale, steps), x, y);
    apply_view();
}

bool ViewerController::pointer_pressed(ClientPoint at) { return drag_.press(at, overflows()); }

void ViewerController::pointer_moved(ClientPoint at) {
    const std::optional<ClientPoint> movement = drag_.move(at);
    if (!movement || !entry_.shows_picture()) return;
    const std::optional<ViewState> view = dragged_view(entry_.view, entry_.display_size(), client_, *movement);
    if (view) set_view(*view);  // nothing when already at the edge
}

bool ViewerController::pointer_released() { return drag_.release(); }

void ViewerController::capture_lost() { drag_.capture_lost(); }

void ViewerController::wheel(std::int32_t delta, bool ctrl, ClientPoint at, const CommandInput& input) {
    const WheelOutcome outcome = wheel_outcome(wheel_remainder_, delta, wheel_zooms(wheel_job_, ctrl));
    if (outcome.action == WheelAction::navigate) {
        flip(outcome.delta, {false, input.waiting_moves_on});
    } else if (outcome.action == WheelAction::zoom) {
        zoom_about(outcome.notches, static_cast<float>(at.x), static_cast<float>(at.y));
    }
}

void ViewerController::rotate(std::int32_t delta) {
    if (!entry_.shows_picture() || !entry_.display_size().valid() || entry_.failed) return;
    if (!entry_.rotate(delta)) return;
    apply_view();
}

void ViewerController::apply_view() {
    entry_.view = clamp_pan(entry_.view, entry_.display_size(), client_);
    window_.place(entry_.orientation(), entry_.view);
    window_.redraw(true);
    check_resolution();
    kept_view_.follow(entry_.view, entry_.zoomed_beyond_fit);
    window_.texts_changed();
}

void ViewerController::check_resolution() {
    if (!options_.decode_fit || entry_.path.empty() || entry_.failed || animating_ || !entry_.shows_picture() ||
        shown_left_)
        return;
    if (!entry_.decoded_size.valid()) return;
    const std::int32_t need = resolution_need(entry_.view, entry_.display_size(),
                                              oriented_size(entry_.decoded_size, entry_.orientation()), client_,
                                              // The full-size picture shown for a zoom past fit stays while the zoom does.
                                              entry_.reduced || entry_.zoomed_beyond_fit);
    const bool box_changed = need == resolution_too_few && window_.renew_box(decode_box(), entry_);
    switch (show_.resolution(entry_, need, box_changed)) {
        case ResolutionStep::new_box:
        case ResolutionStep::replan:
            update_plan();
            show_from_cache();
            break;
        case ResolutionStep::nothing:
            break;
    }
}

void ViewerController::go_to_page(std::int32_t page) {
    if (entry_.path.empty() || entry_.failed || shown_left_ || animating_ || page == show_.page_wanted()) return;
    if (page < 0 || page >= entry_.page_count) return;
    // The worker decodes the page, fitted; it replaces the page on screen once the cache holds it
    // (at once for a page decoded before). A page that cannot be decoded changes nothing.
    show_.want_page(page);
    update_plan();
    show_from_cache();
}

// --- Commands --------------------------------------------------------------------------------------

WindowCommand ViewerController::command(std::int32_t id, const CommandInput& input, bool& handled) {
    handled = true;
    if (id != command_handled) first_in_order_pending_ = false;
    if (id != command_none && !input.repeat) forget_note();
    if (const std::optional<SortKey> key = sort_command_key(id)) {
        set_sort({*key, list_.order().reversed});
        return {};
    }
    switch (id) {
        case command_handled:
            return {};
        case command_next:
        case command_previous:
            flip(id == command_next ? +1 : -1, input);
            return {};
        case command_first:
        case command_last: {
            const bool last = id == command_last;
            if (narrowing_.on()) {
                flip(static_cast<std::int32_t>(narrowed_end_delta(narrowed(), list_.current(), last)), input);
            } else {
                flip(last ? last_picture_delta(list_.size(), list_.current())
                          : first_picture_delta(list_.size(), list_.current()),
                     input);
            }
            return {};
        }
        case command_narrow_all:
        case command_narrow_1:
        case command_narrow_2:
        case command_narrow_3:
        case command_narrow_4:
        case command_narrow_5:
        case command_narrow_not_rejected:
            set_narrowing(*narrowing_of_command(id));
            return {};
        case command_sweep_rejects:
            if (input.repeat) return {};
            sweep_pending_ = true;
            ask_marks();
            sweep_when_known();
            return {};
        case command_next_page:
            go_to_page(next_page(show_.page_wanted(), entry_.page_count));
            return {};
        case command_previous_page:
            go_to_page(previous_page(show_.page_wanted(), entry_.page_count));
            return {};
        case command_pan_left:
        case command_pan_right:
        case command_pan_up:
        case command_pan_down: {
            const PanStep step = command_pan(id, client_);
            if (!client_.valid() || !entry_.shows_picture()) return {};
            set_view(pan_by(entry_.view, entry_.display_size(), client_, step.x, step.y));
            return {};
        }
        case command_zoom_in:
        case command_zoom_out:
            zoom_about(id == command_zoom_in ? 1 : -1, static_cast<float>(client_.width) * 0.5f,
                       static_cast<float>(client_.height) * 0.5f);
            return {};
        case command_fit:
        case command_actual_size:
            set_view({id == command_fit ? ViewMode::fit : ViewMode::actual, 1.0f, 0.0f, 0.0f});
            return {};
        case command_toggle_slideshow:
            slideshow_.toggle();
            window_.timers_changed();
            window_.texts_changed();
            return {};
        case command_toggle_info:
        case command_toggle_help: {
            const OverlayLayers layers = id == command_toggle_info ? toggle_info({info_shown_, help_shown_})
                                                                   : toggle_help({info_shown_, help_shown_});
            info_shown_ = layers.info;
            help_shown_ = layers.help;
            window_.panel_changed();
            window_.redraw(false);
            return {};
        }
        case command_rotate_clockwise:
        case command_rotate_counter_clockwise:
            rotate(id == command_rotate_clockwise ? +1 : -1);
            return {};
        case command_reverse_sort:
            set_sort({list_.order().key, !list_.order().reversed});
            return {};
        case command_next_folder:
        case command_previous_folder:
            // A held key would pass folder after folder.
            if (input.repeat) return {};
            return sibling_command(id, id == command_next_folder ? +1 : -1);
        case command_toggle_keep_view:
            kept_view_.toggle(entry_.view, entry_.zoomed_beyond_fit);
            update_plan();
            window_.texts_changed();
            return {};
        case command_toggle_wheel_job:
            wheel_job_ = wheel_job_ == WheelJob::flip ? WheelJob::zoom : WheelJob::flip;
            wheel_remainder_ = 0;  // a part of a notch turned for the other job
            return {};
        case command_toggle_enlarge:
            enlarge_small_ = !enlarge_small_;
            entry_.view.enlarge = enlarge_small_;
            if (entry_.shows_picture()) apply_view();
            return {};
        case command_rename:
            // The file on screen is gone already; a held F2 opens the box once.
            if (input.repeat || shown_left_ || entry_.path.empty()) return {};
            return {id, entry_.path};
        case command_next_background:
        case command_background_dark:
        case command_background_light:
        case command_background_checkerboard:
            return {id, entry_.path};
        case command_delete:
        case command_move_to_target:
        case command_copy_to_target:
            // The file on screen is gone already; so is a held key's next press.
            if (input.repeat || shown_left_) return {};
            return {id, entry_.path};
        case command_choose_target:
        case command_undo:
            // Held down, Ctrl+Z would take back one step per repeat, far past what the user meant.
            if (input.repeat) return {};
            return {id, entry_.path};
        case command_mark_none:
        case command_mark_1:
        case command_mark_2:
        case command_mark_3:
        case command_mark_4:
        case command_mark_5:
        case command_toggle_reject:
        case command_save_turn:
            // A held key writes the file once, and a file another program removed is not made anew.
            if (input.repeat || shown_left_ || entry_.path.empty()) return {};
            return {id, entry_.path};
        case command_open:
        case command_copy:
        case command_copy_path:
        case command_show_in_folder:
            // A held key would run the command once per repeat: a file recycled per repeat, a
            // dialog opened again and again.
            if (input.repeat) return {};
            return {id, entry_.path};
        case command_toggle_fullscreen:
        case command_leave_fullscreen:
        case command_quit:
        case command_toggle_animation:
        case command_about:
            return {id, entry_.path};
        default:
            handled = false;
            return {};
    }
}

void ViewerController::painted(std::int32_t render_error) { render_error_ = render_error; }

bool ViewerController::retitle(std::wstring& title) {
    std::wstring text = build_title(title_fields());
    if (text == title_) return false;
    title_ = std::move(text);
    title = title_;
    return true;
}

// --- Texts -----------------------------------------------------------------------------------------

TitleFields ViewerController::title_fields() const {
    TitleFields f;
    f.slideshow = slideshow_.on();
    if (loading()) {
        // The picture that is coming, named at once: the key was not ignored.
        f.file_name = file_name(list_.path_at(list_.current()));
        f.raw_pair = !list_.companion_at(list_.current()).empty();
        narrowed_count(list_.current(), f.position, f.count);
        f.loading = true;
    } else if (!entry_.path.empty()) {
        f.file_name = file_name(entry_.path);
        f.raw_pair = !shown_companion().empty();
        narrowed_count(show_.shown_index(), f.position, f.count);
        f.failed = entry_.failed;
        f.deleted = shown_left_;
        f.mark = shown_mark().value_or(PictureMark{});
        if (!entry_.failed) put_picture_facts(f, entry_, client_, kept_view_.on(), animating_);
    }
    f.folder_unreadable = folder_unreadable_;
    if (list_.order() != SortOrder{}) f.sort = sort_order_text(list_.order());
    f.narrowing = narrowing_text(narrowing_);
    f.render_failed = render_error_ < 0;
    f.render_error = render_error_;
    f.note = note_;
    return f;
}

InfoFields ViewerController::info_fields() const {
    InfoFields f;
    if (loading()) {
        f.file_name = file_name(list_.path_at(list_.current()));
        f.companion = list_.companion_at(list_.current());
        narrowed_count(list_.current(), f.position, f.count);
        f.loading = true;
        return f;
    }
    f.folder_unreadable = folder_unreadable_;
    if (entry_.path.empty()) return f;
    f.file_name = file_name(entry_.path);
    f.companion = shown_companion();
    f.mark = shown_mark().value_or(PictureMark{});
    f.deleted = shown_left_;
    if (list_.size() > 0 && !shown_left_) narrowed_count(show_.shown_index(), f.position, f.count);
    if (!entry_.failed) {
        put_picture_facts(f, entry_, client_, kept_view_.on(), animating_);
        f.bit_depth = entry_.bit_depth;
    }
    return f;
}

}  // namespace lx::core
