// The animated picture on screen: started after its first frame is shown, moved on by its timer,
// held by the pause key and while the window is minimised, stopped when another picture is shown.

#include <algorithm>

#include "lx/core/viewport.h"
#include "src/win/app_window.h"

namespace lx::win {

void AppWindow::start_animation() {
    if (entry_.path.empty() || entry_.failed || !imaging_factory_) return;
    if (!animation_.open(imaging_factory_.Get(), entry_.path, GetTickCount64())) return;
    DecodedImage canvas;
    canvas.source = animation_.bitmap();
    canvas.decoded_size = canvas.source_size = {animation_.canvas_width(), animation_.canvas_height()};
    // A canvas larger than the presenter holds: the still picture already up stays.
    if (!may_go_on_screen(canvas, *presenter_)) {
        stop_animation();
        return;
    }
    put_on_screen(canvas, lx::core::PictureKind::animation);
    advance_animation();
    apply_timers();
    redraw_now(false);
    refresh_texts();
}

void AppWindow::stop_animation() {
    animation_.reset();
    apply_timers();
}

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
        if (info_shown_ && !help_shown_) refresh_overlay();
        redraw_now(false);
    }
    apply_timers();
}

void AppWindow::toggle_animation_pause() {
    if (!animation_.active()) return;
    if (animation_.toggle_pause(GetTickCount64())) advance_animation();
    apply_timers();
    if (info_shown_) {
        refresh_overlay();
        redraw_now(false);
    }
}

void AppWindow::on_minimize_change(bool minimized) {
    if (animation_.window_minimised(minimized, GetTickCount64())) advance_animation();
}

}  // namespace lx::win
