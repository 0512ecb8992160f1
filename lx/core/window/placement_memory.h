#pragma once
// What the window remembers of its placement from one session to the next, and when a session has
// a say in it. The settings give a rectangle and whether the window was maximised; the window is
// first shown maximised from that unless it starts minimised or in full screen. When it closes, the
// placement it had replaces the remembered one, except that a session which never showed the
// window windowed (started minimised and closed so, or in full screen throughout) has said nothing
// about maximised: the remembered state then stands, and leaving a full screen that was entered
// before the window was ever windowed restores that state instead of the hidden window's.

#include "lx/core/window/window_placement.h"

namespace lx::core {

enum class FirstShow {
    as_asked,   // the show command the process was started with
    maximized,
    plain,      // full screen: shown as it is
};

class PlacementMemory {
public:
    // From the settings, before the window exists.
    void remember(const PlacementRect& rect, bool maximized);
    const PlacementRect& rect() const { return rect_; }
    bool maximized() const { return maximized_; }
    bool fullscreen() const { return fullscreen_; }

    FirstShow first_show(int show_command) const;
    // The window's size changed while it was visible; `minimized` as the message says.
    void sized(bool visible, bool minimized);
    // Full screen was entered: the placement saved now is restored when it is left.
    void entered_fullscreen();
    // Full screen is left. True when the saved placement holds a user's choice and is restored as it
    // was; false when it predates any windowed show, and the window is shown as remembered instead
    // (maximised or not).
    bool left_fullscreen();
    // The window is closing with this placement (screen coordinates; false `known` when it could not
    // be read): in full screen, the one saved on entry.
    void closing(bool known, const PlacementRect& rect, bool maximized);

private:
    PlacementRect rect_;
    bool maximized_ = false;
    bool fullscreen_ = false;
    bool seen_windowed_ = false;           // shown, neither minimised nor in full screen
    bool saved_after_windowed_ = false;    // the full-screen entry came after such a show
};

}  // namespace lx::core
