/*
 * Carries the remembered rectangle and maximised flag through a session. Size messages and
 * full-screen changes set flags, from which closing() decides whether the window's own maximised
 * state replaces the remembered one. remember() must precede first_show(), which reads what it
 * stored.
 */
#include "lx/core/window/placement_memory.h"

namespace lx::core {

void PlacementMemory::remember(const PlacementRect& rect, bool maximized) {
    rect_ = rect;
    maximized_ = maximized;
}

FirstShow PlacementMemory::first_show(int show_command) const {
    if (fullscreen_) return FirstShow::plain;
    return maximized_ && !starts_minimized(show_command) ? FirstShow::maximized : FirstShow::as_asked;
}

void PlacementMemory::sized(bool visible, bool minimized) {
    if (visible && !minimized && !fullscreen_) seen_windowed_ = true;
}

void PlacementMemory::entered_fullscreen() {
    fullscreen_ = true;
    saved_after_windowed_ = seen_windowed_;
}

bool PlacementMemory::left_fullscreen() {
    fullscreen_ = false;
    seen_windowed_ = true;  // the window is windowed from here on, whatever it was before
    return saved_after_windowed_;
}

void PlacementMemory::closing(bool known, const PlacementRect& rect, bool maximized) {
    if (!known) return;
    rect_ = rect;
    // In full screen the flag frozen at entry counts, since the placement passed in dates from
    // then.
    const bool said = fullscreen_ ? saved_after_windowed_ : seen_windowed_;
    if (said) maximized_ = maximized;
}

}  // namespace lx::core
