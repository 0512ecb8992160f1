// Getting a picture on screen fast and keeping it right afterwards: the first decode started before
// the window exists, opening a path, a flip (navigate names its steps), showing the current entry
// from the cache or decoding it on the spot, putting a picture on screen (one function for every
// road), the worker's note, better variants, the prefetch plan, view changes, redraws, the title,
// pages and the deferred folder scan.

#include <new>
#include <utility>

#include "lx/core/load_error.h"
#include "lx/core/path_helpers.h"
#include "lx/core/pixel_ops.h"
#include "lx/core/waiting_input.h"
#include "lx/core/window_title.h"
#include "src/win/app_window.h"
#include "src/win/decode_image.h"
#include "src/win/decode_requests.h"
#include "src/win/folder_scan.h"
#include "src/win/window_metrics.h"

namespace lx::win {
namespace {

using lx::core::CacheKey;
using lx::core::PixelSize;

constexpr int show_wait_ms = 3000;

bool usable(const DecodedImage& image) { return image.result >= 0 && image.source_size.valid(); }

// The load-error text's kind and the file's full path, as the error box and the message say them.
std::pair<lx::core::LoadErrorKind, std::wstring> load_error_of(const std::wstring& path, HRESULT code) {
    wchar_t buffer[260];
    const DWORD length = GetFullPathNameW(path.c_str(), 260, buffer, nullptr);
    const bool exists = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    return {lx::core::load_error_kind(exists, code), (length == 0 || length >= 260) ? path : std::wstring(buffer, length)};
}

// What a failed decode leaves: the empty picture with the failure code and whatever was measured.
DecodedImage failed_image(HRESULT code, const DecodedImage& attempt) {
    DecodedImage failed;
    failed.result = code;
    failed.memory = attempt.memory;
    failed.stages = attempt.stages;
    return failed;
}

}  // namespace

bool AppWindow::build_list(const std::wstring& path) {
    try {
        folder_scanned_ = lx::core::open_path(list_, path, is_directory(path), list_directory);
    } catch (const std::bad_alloc&) {
        list_ = {};  // no memory for the list: nothing is open
    }
    return !list_.empty();
}

PixelSize AppWindow::current_decode_box() const {
    return options_.decode_fit ? lx::core::decode_box(client_area()) : PixelSize{};
}

std::uint64_t AppWindow::budget_bytes() const { return static_cast<std::uint64_t>(options_.cache_mb) * 1048576u; }

void AppWindow::start_cache(HWND notify, PixelSize box) {
    cache_.start(notify, message_image_ready, box, budget_bytes(), options_.downscale_quality, monitor_.mode(), monitor_.profile(),
                 static_cast<std::uint32_t>(options_.precision));
}

PixelSize AppWindow::screen_area(PixelSize client) const {
    // Only the GDI presenter puts up a layout made for it; Direct2D scales on its device.
    return options_.presenter.render == lx::core::RenderChoice::gdi ? client : PixelSize{};
}

void AppWindow::offer_screen_area(PixelSize client) { cache_.set_screen_area(screen_area(client)); }

DisplaySettings AppWindow::display_settings() const {
    return {options_.downscale_quality, monitor_.mode(), monitor_.profile(), static_cast<std::uint32_t>(options_.precision)};
}

bool AppWindow::prepare_first_picture(const std::wstring& path) {
    if (path.empty() || hwnd_ != nullptr || !show_.first_open_pending()) return false;
    const bool rect_usable = frame_.remembered_rect_usable();
    const lx::core::PlacementRect& remembered = frame_.memory().rect();
    PixelSize predicted;  // unknown in full screen
    if (!options_.fullscreen) {
        const DefaultWindowSize d = default_window_size();
        predicted = lx::core::predicted_client_size(frame_.first_rect(d.outer), true, d.frame, d.client);
    }
    if (options_.decode_fit && !predicted.valid()) return false;
    if (!build_list(path)) return false;

    if (monitor_.mode() != 0) {
        const RECT r{remembered.x, remembered.y, remembered.x + remembered.width,
                     remembered.y + remembered.height};
        monitor_.move_to(rect_usable ? MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST)
                                     : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY),
                         nullptr);
    }
    const PixelSize box = options_.decode_fit ? lx::core::decode_box(predicted) : PixelSize{};
    start_cache(nullptr, box);
    offer_screen_area(predicted);
    cache_.set_measure_memory(options_.measure_memory);
    cache_.set_measure_stages(options_.timing);
    measures_.early_decode_starts();
    request_current();
    measures_.early.prepared_before_window = true;
    measures_.early.predicted = {predicted.width, predicted.height};
    return true;
}

void AppWindow::open_path(const std::wstring& path) {
    show_.set_direction(1);
    const bool early = measures_.early.prepared_before_window && show_.first_open_pending();
    if (!early) build_list(path);
    const PixelSize box = current_decode_box();
    if (monitor_.mode() != 0) monitor_.move_to(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), hwnd_);
    start_cache(hwnd_, box);
    offer_screen_area(client_area());
    cache_.set_notify_target(hwnd_, message_image_ready);
    cache_.set_measure_memory(options_.measure_memory);
    cache_.set_measure_stages(options_.timing);
    const bool box_changed = cache_.set_decode_box(box.width, box.height);
    const bool profile_changed = cache_.set_monitor_profile(monitor_.profile());
    if (early) {
        const PixelSize actual = client_area();
        measures_.early.actual = {actual.width, actual.height};
        measures_.early.kept = !box_changed && !profile_changed;
    }

    if (list_.empty()) {
        show_current(false);
        redraw_now(false);
        if (folder_scanned_) watch_folder();  // pictures copied in later come up
        if (!options_.exit_after_first_frame) {
            message_box(std::wstring(lx::core::empty_folder_text), MB_ICONINFORMATION);
        }
        return;
    }
    bool stand_in = false;
    if (show_.first_open_pending() && hwnd_ != nullptr) {
        if (!early) {
            measures_.early_decode_starts();
            request_current();
        }
        // The device target is made, and made ready to present, while the worker decodes.
        presenter_->prepare_device();
        if (!cache_view_.ready(lx::core::first_variant(list_.path_at(list_.current()), kept_view_.wants_full())))
            stand_in = show_stand_in(lx::core::preview_need(true, false));
    }
    // With the file's own preview up the window stays free while the worker decodes the picture,
    // which its note puts up; otherwise the window waits for the worker's decode or decodes itself,
    // as a run that ends after its first frame does too, to report the picture's decode.
    if (!stand_in || options_.exit_after_first_frame || !leave_first_picture_to_worker()) {
        show_current(false);
        redraw_now(false);
    }
    if (folder_scanned_) {
        watch_folder();
        start_slideshow_once();
    } else {
        // The rest of the folder is read once this picture is on screen.
        PostMessageW(hwnd_, message_scan_folder, 0, 0);
    }
}

void AppWindow::navigate(std::int32_t delta, bool load) {
    if (delta == 0 || list_.empty()) return;
    show_.begin_flip(delta);
    if (list_.size() < 2) return;
    if (!list_.move(delta)) return;
    list_.skip_missing(show_.direction(), [this](const std::wstring& name) {
        return is_file(lx::core::join_path(list_.folder(), name));
    });
    if (list_.empty()) {
        show_current(false);  // clears the picture, the entry and the title
        redraw_now(false);
        return;
    }
    const bool waiting_moves_on =
        lx::core::waiting_input_navigates(waiting_input(), wheel_remainder_, key_state(), list_.size());
    const lx::core::FlipStep step =
        show_.flipped_to(list_.path_at(list_.current()), waiting_moves_on, load, kept_view_.wants_full());
    if (step == lx::core::FlipStep::skip) return;
    if (step == lx::core::FlipStep::wait_for_worker) {
        // The file's own preview goes up first: the new plan's decodes would take the processor
        // from it. A view kept past fit waits on the picture it left: the preview would be the
        // blurry step.
        const bool stand_in =
            !kept_view_.wants_full() && show_stand_in(lx::core::preview_need(true, key_repeating_));
        if (stand_in && key_repeating_) {
            // The next repeat comes long before a decode could end: the worker stops after what it
            // decodes now, and the key's release hands it the plan (hand_over_held_plan).
            hold_plan();
            apply_timers();
            return;
        }
        update_plan();
        if (show_.keep_waiting()) {
            // The worker's notification shows the picture; the window stays free meanwhile.
            apply_timers();
            return;
        }
    }
    // A failed picture met while flipping is marked in the title, without a box. A picture already
    // decoded is presented before the worker is given its next decodes, which would otherwise take
    // the processor from the paint.
    const bool hit = step == lx::core::FlipStep::show_ready;
    const PlanTiming plan = hit ? PlanTiming::after_present : PlanTiming::before_show;
    show_current(true, plan);
    redraw_now(false);
    record_transition(show_.flip_transition(hit));
    if (plan == PlanTiming::after_present) update_plan();
}

bool AppWindow::leave_first_picture_to_worker() {
    const std::wstring path = list_.path_at(list_.current());
    if (show_.flipped_to(path, false, true, kept_view_.wants_full()) != lx::core::FlipStep::wait_for_worker) return false;
    update_plan();
    return show_.keep_waiting();
}

void AppWindow::record_transition(const lx::core::Transition& transition) {
    if (entry_.path.empty()) return;
    measures_.transitions.record(entry_.path, transition.start_ms, qpc_ms(), transition.hit);
}

bool AppWindow::show_current(bool quiet, PlanTiming plan) {
    const std::wstring path = list_.path_at(list_.current());
    show_.begin_show(path.empty() ? -1 : list_.current());
    if (path.empty()) {
        take_down_picture();
        entry_.clear_entry();
        refresh_texts();
        return false;
    }
    measures_.change_starts(path, shown_set());
    entry_.reset_entry();
    entry_.view = kept_view_.start_view();
    entry_.zoomed_beyond_fit = kept_view_.wants_full();
    apply_timers();
    stop_animation();
    presenter_->set_view(entry_.view);
    take_down_picture();
    entry_.path = path;
    measures_.change_stage(lx::core::ChangeStage::release_previous);

    const CacheKey key = lx::core::first_variant(path, kept_view_.wants_full());
    DecodedImage image;
    const lx::core::GetResult got = cache_.get(key, image, show_wait_ms);
    // The size the plan expects of the next pictures when there is no decode box.
    const auto remember_size = [&] {
        if (!usable(image)) return;
        last_decoded_source_ = image.source_size;
        bytes_per_pixel_ = image.wide_pixels ? 8 : 4;
    };
    if (got != lx::core::GetResult::missed) remember_size();
    if (plan == PlanTiming::before_show || got == lx::core::GetResult::missed) update_plan();
    if (got == lx::core::GetResult::missed) {
        // Always turned into memory: the cache keeps pixels, never a chain that would decode again
        // on a revisit and hold the file open while the picture is on screen.
        const DecodeRequest request =
            show_request(display_settings(), current_decode_box(), key.full, presenter_->largest_picture());
        const HRESULT hr = decode_image(imaging_factory_.Get(), path, request, image,
                                        options_.measure_memory ? &image.memory : nullptr, options_.timing ? &image.stages : nullptr);
        if (FAILED(hr)) image = failed_image(hr, image);
        image.result = hr;  // 0 on success
        cache_.put(key, list_.current(), image);
        remember_size();
    }
    measures_.change_stage(lx::core::ChangeStage::receive_new);
    measures_.decoded(image);
    show_.first_open_done();

    const bool failed = !may_go_on_screen(image, *presenter_);
    if (failed) {
        entry_.failed = true;  // the picture taken down above stays down
        // Decoded, yet larger than the presenter holds: a size it cannot show.
        const HRESULT code = image.result < 0 ? image.result : WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
        if (quiet) {
            const auto [kind, full_path] = load_error_of(path, code);
            presenter_->set_message(lx::core::load_error_lines(kind, full_path, code));
        } else {
            show_load_error(path, code);
        }
    } else {
        put_on_screen(image, lx::core::PictureKind::cached, key);
        apply_timers();
        start_animation();
        measures_.first_picture_put();
    }
    // The title follows once the frame is out (every caller paints next).
    refresh_overlay();
    return !failed;
}

void AppWindow::show_load_error(const std::wstring& path, HRESULT code) {
    // A run that ends itself (after the first frame, or after its automatic flips) is unattended:
    // a box would hold it open.
    if (options_.exit_after_first_frame || slideshow_.auto_advancing()) return;
    const auto [kind, full_path] = load_error_of(path, code);
    message_box(lx::core::load_error_text(kind, full_path, code), MB_ICONWARNING);
}

void AppWindow::on_image_ready() {
    switch (show_.note()) {
        case lx::core::NoteStep::show_pending:
            show_pending_now();
            break;
        case lx::core::NoteStep::show_variant:
            show_from_cache();
            break;
        case lx::core::NoteStep::nothing:
            break;
    }
    measures_.cache_holds(cache_.total_bytes());
}

void AppWindow::show_pending_now() {
    // A first picture that fails says so in a box, as when the window decodes it; it is no flip.
    const bool first = show_.first_open_pending();
    const lx::core::Transition transition = show_.pending_transition();
    show_current(!first);
    redraw_now(false);
    if (!first) record_transition(transition);
}

bool AppWindow::show_stand_in(lx::core::PreviewNeed need) {
    const std::wstring path = list_.path_at(list_.current());
    if (need == lx::core::PreviewNeed::none || path.empty() || hwnd_ == nullptr) return false;
    const DecodeRequest request =
        stand_in_request(display_settings(), current_decode_box(), need, screen_area(client_area()));
    DecodedImage image;
    image.result = decode_image(imaging_factory_.Get(), path, request, image, nullptr, nullptr);
    if (!may_go_on_screen(image, *presenter_)) return false;
    // The entry on screen is the new one, still pending: its picture replaces the preview when the
    // worker's note shows it, and zooming past fit waits for it as for any reduced picture.
    stop_animation();
    entry_.reset_entry();
    entry_.view = kept_view_.start_view();
    entry_.path = path;
    put_on_screen(image, lx::core::PictureKind::stand_in);
    show_.relisted(list_.current());
    if (show_.first_open_pending()) show(start_show_command_);
    redraw_now(false);
    refresh_texts();
    return true;
}

void AppWindow::show_from_cache() {
    CacheKey key;
    if (!show_.variant_to_show(entry_, animation_.active(), key)) return;
    DecodedImage image;
    if (!cache_.peek(key, image)) return;
    // A variant larger than the device can hold would replace a good picture with an error.
    if (!may_go_on_screen(image, *presenter_)) return;
    put_on_screen(image, lx::core::PictureKind::cached, key);
    redraw_now(false);
    refresh_texts();
}

void AppWindow::put_on_screen(const DecodedImage& image, lx::core::PictureKind kind, const CacheKey& key) {
    // 1. The record of the picture on screen takes its facts (an animation's canvas also resets the view).
    entry_.put(kind, image.facts());
    //    A view kept from the picture before is placed on this picture's own size.
    entry_.view = lx::core::clamp_pan(entry_.view, entry_.display_size(), client_area());
    // 2. The show rules learn whether the cache's variant of `key` is up; a page, a canvas or a
    //    stand-in is not one, and its variant is handed over again when it is ready.
    if (kind == lx::core::PictureKind::cached) {
        show_.handed_over(key);
    } else {
        show_.forget_shown();
    }
    // 3. The presenter draws it from the next paint on, turned and placed as the record says.
    presenter_->set_image(image);
    presenter_->set_orientation(entry_.orientation());
    presenter_->set_view(entry_.view);
}

void AppWindow::take_down_picture() {
    entry_.take_down();
    presenter_->clear_image();
}

void AppWindow::update_plan() {
    show_.plan_handed();
    const lx::core::PlanWishes wishes = show_.plan_wishes(entry_);
    if (list_.empty() || !wishes.plan) return;
    const PixelSize box = current_decode_box();
    lx::core::PlanInputs in;
    in.current = list_.current();
    in.count = list_.size();
    in.direction = show_.direction();
    in.prefetch = options_.prefetch;
    in.budget = budget_bytes();
    in.kept_full = kept_view_.wants_full();
    // Full-size pictures are as large as the last one shown, not as the box.
    const PixelSize expected_box = in.kept_full ? PixelSize{} : box;
    in.expected_bytes = lx::core::expected_picture_bytes(expected_box.width, expected_box.height, last_decoded_source_.width,
                                                         last_decoded_source_.height, bytes_per_pixel_ == 8);
    in.has_current = wishes.has_current;
    in.navigation_pending = wishes.navigation_pending;
    in.full_wish = wishes.full_wish;
    in.sensor_wish = wishes.sensor_wish;
    std::vector<lx::core::PlanItem> items;
    for (const lx::core::PlanSlot& slot : lx::core::build_plan(in)) {
        items.push_back({CacheKey{list_.path_at(slot.index), slot.full, slot.sensor}, slot.index});
    }
    cache_.set_plan(std::move(items), list_.current(), list_.size(), show_.direction());
    measures_.cache_holds(cache_.total_bytes());
}

void AppWindow::hold_plan() {
    if (show_.plan_held()) return;
    // An empty plan starts nothing and evicts nothing.
    cache_.set_plan({}, list_.current(), list_.size(), show_.direction());
    show_.hold_plan();
}

void AppWindow::hand_over_held_plan() {
    if (!show_.plan_held()) return;
    update_plan();
    // Not planned after all (it outgrows the budget): shown now, as an unplanned flip is.
    if (show_.pending() && !show_.keep_waiting()) show_pending_now();
}

void AppWindow::request_current() {
    const std::wstring path = list_.path_at(list_.current());
    if (path.empty()) return;
    show_.plan_handed();
    cache_.set_plan({lx::core::PlanItem{lx::core::first_variant(path), list_.current()}}, list_.current(),
                    list_.size(), show_.direction());
}

void AppWindow::check_resolution() {
    if (!options_.decode_fit || entry_.path.empty() || entry_.failed || animation_.active() || !entry_.shows_picture())
        return;
    if (!entry_.decoded_size.valid()) return;
    const std::int32_t need = lx::core::resolution_need(
        entry_.view, entry_.display_size(), lx::core::oriented_size(entry_.decoded_size, entry_.orientation()),
        // The full-size picture shown for a zoom past fit stays while the zoom does.
        client_area(), entry_.reduced || entry_.zoomed_beyond_fit);
    bool box_changed = false;
    if (entry_.page == 0 && need == lx::core::resolution_too_few) {
        const PixelSize box = current_decode_box();
        box_changed = cache_.set_decode_box(box.width, box.height);
        // On the GDI road a picture is decoded at the size it covers in the window: grown within the
        // same box, the window wants it again. A preview standing in would only come back as it is.
        if (!box_changed && screen_area(client_area()).valid() && !entry_.raw_preview && !entry_.stand_in() &&
            lx::core::decoded_for_another_window(entry_.decoded_size, entry_.source_size, entry_.orientation(), box,
                                                 client_area())) {
            cache_.refit_pictures();
            box_changed = true;
        }
    }
    switch (show_.resolution(entry_, need, box_changed)) {
        case lx::core::ResolutionStep::new_box:
        case lx::core::ResolutionStep::replan:
            update_plan();
            show_from_cache();
            break;
        case lx::core::ResolutionStep::reload_page:
            load_page(entry_.page, entry_.zoomed_beyond_fit);
            break;
        case lx::core::ResolutionStep::nothing:
            break;
    }
}

void AppWindow::apply_view() {
    entry_.view = lx::core::clamp_pan(entry_.view, entry_.display_size(), client_area());
    presenter_->set_view(entry_.view);
    redraw_now(true);
    check_resolution();
    kept_view_.follow(entry_.view, entry_.zoomed_beyond_fit);
    refresh_texts();
}

void AppWindow::redraw_now(bool measure) {
    if (hwnd_ == nullptr) return;
    InvalidateRect(hwnd_, nullptr, FALSE);
    if (!IsWindowVisible(hwnd_)) return;
    const double start = qpc_ms();
    UpdateWindow(hwnd_);
    const double end = qpc_ms();
    if (measure) measures_.repainted(client_area(), start, end);
}

void AppWindow::refresh_texts() {
    refresh_overlay();
    refresh_title();
}

void AppWindow::refresh_title() {
    if (hwnd_ == nullptr) return;
    lx::core::TitleFields f;
    f.slideshow = slideshow_.on();
    if (!entry_.path.empty()) {
        f.file_name = lx::core::file_name(entry_.path);
        f.position = show_.shown_index() + 1;
        f.count = list_.size();
        f.failed = entry_.failed;
        if (!entry_.failed) {
            f.picture_size = entry_.display_size();
            f.scale = entry_.scale_in(client_area());
            f.raw_preview = entry_.raw_preview;
            f.embedded_preview = entry_.stand_in();
            f.view_kept = kept_view_.on();
            if (!animation_.active()) {
                f.page = entry_.page;
                f.page_count = entry_.page_count;
            }
        }
    }
    f.render_failed = FAILED(last_paint_result_);
    f.render_error = last_paint_result_;
    std::wstring text = lx::core::build_title(f);
    if (text == title_) return;
    SetWindowTextW(hwnd_, text.c_str());
    title_ = std::move(text);
}

bool AppWindow::load_page(std::int32_t page, bool full) {
    if (entry_.path.empty()) return false;
    const DecodeRequest request =
        page_request(display_settings(), current_decode_box(), page, full, presenter_->largest_picture());
    DecodedImage image;
    image.result = decode_image(imaging_factory_.Get(), entry_.path, request, image, nullptr, nullptr);
    if (!may_go_on_screen(image, *presenter_)) return false;
    entry_.page = page;
    entry_.zoomed_beyond_fit = full;
    put_on_screen(image, lx::core::PictureKind::page);
    return true;
}

void AppWindow::scan_folder() {
    if (folder_scanned_ || entry_.path.empty() || options_.exit_after_first_frame) return;
    folder_scanned_ = true;
    try {
        lx::core::FileList scanned;
        scanned.assign(list_.folder(), list_directory(list_.folder()));
        scanned.select_name(lx::core::file_name(entry_.path));
        list_ = std::move(scanned);
    } catch (const std::bad_alloc&) {
        // No memory for the folder's names: the picture on screen stays the only one.
    }
    show_.relisted(list_.current());
    update_plan();
    refresh_texts();
    watch_folder();
    start_slideshow_once();
}

void AppWindow::start_slideshow_once() {
    if (!slideshow_.start_once()) return;
    apply_timers();
    refresh_texts();
}

}  // namespace lx::win
