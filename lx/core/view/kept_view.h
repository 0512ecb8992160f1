#pragma once
// Keeping the view across flips, to compare a burst at 100 % or at one spot: while it is on, every
// new picture starts at the zoom and position the user last set, instead of fitted. The window tells
// it each view the user sets and whether that view is past what the reduced decode can show; it
// answers with the view a new picture starts at and whether pictures are to be decoded, shown and
// prefetched at full size, so that a kept 1:1 view flips straight to the sharp picture.

#include "lx/core/view/viewport.h"

namespace lx::core {

class KeptView {
public:
    explicit KeptView(bool on = false) : on_(on) {}

    bool on() const { return on_; }
    // Turns keeping on or off; turning it on keeps `current` (the view on screen), with whether it is
    // zoomed past what the reduced decode shows.
    void toggle(const ViewState& current, bool beyond_fit);
    // The user set a view: kept while keeping is on.
    void follow(const ViewState& view, bool beyond_fit);

    // The view a new picture starts at: the kept one while on, else fitted.
    ViewState start_view() const;
    // Whether a new picture is wanted at full size: the kept view is past what a reduced decode shows.
    bool wants_full() const { return on_ && beyond_fit_; }

private:
    bool on_ = false;
    ViewState view_;
    bool beyond_fit_ = false;
};

}  // namespace lx::core
