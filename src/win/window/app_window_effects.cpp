// What the viewer controller asks of the window, carried out on the window's parts: pictures and
// pages from the cache, stand-in previews and animations to the presenter; the failure's message and
// box; redraws; the title and the text panel; the worker's plan; the folder watch. Nothing here
// decides what is shown.

#include <windows.h>

#include <algorithm>
#include <utility>

#include "lx/core/text/info_text.h"
#include "lx/core/text/key_help.h"
#include "lx/core/text/load_error.h"
#include "lx/core/files/path_helpers.h"
#include "lx/core/decode/pixel_ops.h"
#include "lx/core/text/window_title.h"
#include "src/win/window/app_window.h"
#include "src/win/decode/decode_image.h"
#include "src/win/decode/decode_refusal.h"
#include "src/win/decode/decode_requests.h"
#include "src/win/files/file_start.h"
#include "src/win/files/folder_scan.h"

namespace lx::win {

using lx::core::CachedPut;
using lx::core::PictureFacts;
using lx::core::PixelSize;

bool AppWindow::is_file(const std::wstring& path) const { return lx::win::is_file(path); }

lx::core::PathFacts AppWindow::path_facts(const std::wstring& path) const {
    // The same size and write time the folder's listing gives, so that the first picture's key
    // stays the same once the folder is listed.
    const PathAttributes attributes = read_attributes(path);
    return {attributes.directory, attributes.stamp};
}

std::vector<lx::core::ListedFile> AppWindow::list_directory(const std::wstring& folder) const {
    // A folder that cannot be read opens as one without pictures.
    return lx::win::list_files(folder).value_or(std::vector<lx::core::ListedFile>{});
}

std::vector<std::wstring> AppWindow::list_folders(const std::wstring& folder) const {
    return lx::win::list_folders(folder);
}

void AppWindow::read_marks(const std::wstring& folder, std::vector<lx::core::ListedFile> files) {
    if (hwnd_ == nullptr) return;
    folder_marks_.read(folder, files, hwnd_, message_folder_marks);
}

void AppWindow::read_capture_times(const std::wstring& folder, std::vector<lx::core::ListedFile> files) {
    if (hwnd_ == nullptr) return;
    capture_times_.read(folder, files, hwnd_, message_capture_times);
}

CachedPut AppWindow::put_cached(const lx::core::CacheKey& key) {
    DecodedImage image;
    if (!cache_.peek(key, image)) return {};
    measures_.decoded(image);
    if (image.result < 0) return {CachedPut::Status::failed, image.result};
    // Decoded, yet larger than the presenter holds (full-size decodes keep within its largest
    // picture, so this is rare): a size it cannot show.
    if (!may_go_on_screen(image, *presenter_)) return {CachedPut::Status::failed, WINCODEC_ERR_IMAGESIZEOUTOFRANGE};
    measures_.change_starts(key.path, shown_set());
    presenter_->clear_image();
    measures_.change_stage(lx::core::ChangeStage::release_previous);
    presenter_->set_image(image);
    measures_.change_stage(lx::core::ChangeStage::receive_new);
    measures_.first_picture_put();
    return {CachedPut::Status::shown, 0, image.facts(), image.wide_pixels};
}

std::optional<PictureFacts> AppWindow::put_stand_in(const std::wstring& path, lx::core::PreviewNeed need) {
    if (hwnd_ == nullptr) return std::nullopt;
    const DecodeRequest request =
        stand_in_request(display_settings(), controller_.decode_box(), need, screen_area(client_area()));
    DecodedImage image;
    image.result = decode_image(imaging_factory_.Get(), path, request, image, nullptr, nullptr);
    if (!may_go_on_screen(image, *presenter_)) return std::nullopt;
    presenter_->set_image(image);
    return image.facts();
}

std::optional<PictureFacts> AppWindow::start_animation(const std::wstring& path) {
    if (path.empty() || !imaging_factory_) return std::nullopt;
    if (!animation_.open(imaging_factory_.Get(), path, GetTickCount64())) return std::nullopt;
    DecodedImage canvas;
    canvas.source = animation_.bitmap();
    canvas.decoded_size = canvas.source_size = {animation_.canvas_width(), animation_.canvas_height()};
    // A canvas larger than the presenter holds: the still picture already up stays.
    if (!may_go_on_screen(canvas, *presenter_)) {
        animation_.reset();
        return std::nullopt;
    }
    presenter_->set_image(canvas);
    advance_animation();
    return canvas.facts();
}

void AppWindow::stop_animation() {
    animation_.reset();
    apply_timers();
}

bool AppWindow::renew_box(PixelSize box, const lx::core::EntryState& entry) {
    if (cache_.set_decode_box(box.width, box.height)) return true;
    // On the GDI road a picture is decoded at the size it covers in the window: grown within the
    // same box, the window wants it again. A preview standing in would only come back as it is.
    const PixelSize client = client_area();
    if (!screen_area(client).valid() || entry.raw_preview || entry.stand_in()) return false;
    if (!lx::core::decoded_for_another_window(entry.decoded_size, entry.source_size, entry.orientation(), box, client))
        return false;
    cache_.refit_pictures();
    return true;
}

void AppWindow::place(std::int32_t orientation, const lx::core::ViewState& view) {
    presenter_->set_orientation(orientation);
    presenter_->set_view(view);
}

void AppWindow::take_down() { presenter_->clear_image(); }

namespace {

// A picture too large to open is told with the size its header states.
lx::core::StatedSize stated_if_too_large(const std::wstring& path, lx::core::LoadErrorKind kind) {
    return kind == lx::core::LoadErrorKind::too_large ? stated_size(path) : lx::core::StatedSize{};
}

}  // namespace

// The failure's words need the file's first bytes: what it holds when its name says otherwise.
void AppWindow::show_failure(const std::wstring& path, std::int32_t code) {
    const FileStart start = read_file_start(path);
    const lx::core::LoadErrorKind kind = lx::core::load_error_kind(start.exists, code);
    presenter_->set_message(
        lx::core::load_error_lines(kind, path, code, start.content(), stated_if_too_large(path, kind)));
}

void AppWindow::failure_box(const std::wstring& path, std::int32_t code) {
    const FileStart start = read_file_start(path);
    const lx::core::LoadErrorKind kind = lx::core::load_error_kind(start.exists, code);
    message_box(lx::core::load_error_text(kind, path, code, start.content(), stated_if_too_large(path, kind)),
                MB_ICONWARNING);
}

void AppWindow::empty_folder_box() { message_box(std::wstring(lx::core::empty_folder_text), MB_ICONINFORMATION); }

void AppWindow::redraw(bool measure) {
    if (hwnd_ == nullptr) return;
    InvalidateRect(hwnd_, nullptr, FALSE);
    if (!IsWindowVisible(hwnd_)) return;
    const double start = qpc_ms();
    UpdateWindow(hwnd_);
    const double end = qpc_ms();
    if (measure) measures_.repainted(client_area(), start, end);
}

void AppWindow::texts_changed() {
    ask_mark();
    refresh_overlay();
    if (hwnd_ == nullptr) return;
    if (std::wstring text; controller_.retitle(text)) SetWindowTextW(hwnd_, text.c_str());
}

void AppWindow::panel_changed() {
    refresh_overlay();
    // A hidden or minimised window paints nothing that would bring the title along.
    if (hwnd_ != nullptr && (!IsWindowVisible(hwnd_) || IsIconic(hwnd_))) {
        if (std::wstring text; controller_.retitle(text)) SetWindowTextW(hwnd_, text.c_str());
    }
}

void AppWindow::refresh_overlay() {
    bool changed = false;
    if (controller_.help_shown()) {
        changed = presenter_->set_overlay_lines(lx::core::build_help_lines());
    } else if (controller_.info_shown()) {
        lx::core::InfoFields f = controller_.info_fields();
        const std::wstring& path = controller_.panel_path();
        // The file's own facts are read after the picture is on screen, never while it is put there.
        if (const FileFacts* file = path.empty() || f.loading ? nullptr : panel_facts_.known(path, controller_.panel_stamp())) {
            f.file_bytes = file->bytes;
            f.taken = file->capture.taken;
            f.camera = file->capture.camera;
            f.lens = file->capture.lens;
            f.exposure = file->capture.exposure;
        } else if (!path.empty() && !f.loading && hwnd_ != nullptr && panel_facts_.note_needed()) {
            PostMessageW(hwnd_, message_read_panel_facts, 0, 0);
        }
        if (animation_.active()) {
            f.frame = animation_.current() + 1;
            f.frame_count = animation_.frame_count();
            f.paused = animation_.paused() || animation_.finished();
            f.bit_depth = 0;
        }
        changed = presenter_->set_overlay_lines(lx::core::build_info_lines(f));
    } else if (controller_.entry().path.empty() && controller_.list().empty()) {
        changed = presenter_->set_overlay_lines({std::wstring(lx::core::empty_window_hint)});
    } else {
        changed = presenter_->set_overlay_lines({});
    }
    // New lines with no paint of their own coming (the folder counted after the first frame) still
    // reach the screen; a paint already due takes them along.
    if (changed && hwnd_ != nullptr) InvalidateRect(hwnd_, nullptr, FALSE);
}

void AppWindow::read_panel_facts() {
    panel_facts_.read(controller_.panel_path(), controller_.panel_stamp());
    if (controller_.info_shown() && !controller_.help_shown()) refresh_overlay();
}

void AppWindow::hand_plan(const std::vector<lx::core::PlanItem>& items, std::int32_t current, std::int32_t count,
                          std::int32_t direction) {
    cache_.set_plan(items, current, count, direction);
    measures_.cache_holds(cache_.total_bytes());
}

void AppWindow::first_picture_up() {
    if (hwnd_ == nullptr) return;
    KillTimer(hwnd_, first_show_timer_id);
    // Shown before it came, the window's next frames are the first picture's: the presenter marks them.
    presenter_->attach_probes(measures_.clock, measures_.startup_probe);
    if (const std::optional<int> held = frame_.take_held_show()) frame_.show(hwnd_, *held);
}

void AppWindow::transition_ended(const std::wstring& path, const lx::core::Transition& transition) {
    measures_.transitions.record(path, transition.start_ms, qpc_ms(), transition.hit);
}

void AppWindow::watch_folder(const std::wstring& folder) {
    if (hwnd_ == nullptr) return;
    follower_.start(folder, hwnd_, message_folder_changed);
}

void AppWindow::unwatch_folder() { follower_.stop(); }

void AppWindow::file_restamped(const std::wstring& path, lx::core::FileStamp old_stamp,
                               lx::core::FileStamp new_stamp) {
    cache_.restamp_file(path, old_stamp, new_stamp);
}

void AppWindow::file_renamed(const std::wstring& old_path, const std::wstring& new_path) {
    cache_.rename_file(old_path, new_path);
}

void AppWindow::list_folder_later() {
    if (follower_.following()) {
        follower_.request_listing();
    } else if (hwnd_ != nullptr) {
        PostMessageW(hwnd_, message_list_folder, 0, 0);
    }
}

void AppWindow::close() {
    if (hwnd_ != nullptr) PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

// --- Animation ---------------------------------------------------------------------------------

bool AppWindow::advance_animation() {
    bool changed = false;
    animation_.advance(GetTickCount64(), changed);
    if (changed) presenter_->update_pixels(animation_.canvas(), animation_.canvas_width() * 4);
    return changed;
}

void AppWindow::on_animation_timer() {
    const bool was_finished = animation_.finished();
    // The end of the last loop changes no frame, but the panel then says the play has stopped.
    if (advance_animation() || animation_.finished() != was_finished) {
        if (controller_.info_shown() && !controller_.help_shown()) refresh_overlay();
        redraw(false);
    }
    apply_timers();
}

void AppWindow::toggle_animation_pause() {
    if (!animation_.active()) return;
    if (animation_.toggle_pause(GetTickCount64())) advance_animation();
    apply_timers();
    if (controller_.info_shown()) {
        refresh_overlay();
        redraw(false);
    }
}

}  // namespace lx::win
