/*
 * Remembers the latest view while keeping is on and offers it to new pictures.
 */
#include "lx/core/view/kept_view.h"

namespace lx::core {

void KeptView::toggle(const ViewState& current, bool beyond_fit) {
    // Switched first, because follow ignores views while off.
    on_ = !on_;
    if (on_) follow(current, beyond_fit);
}

void KeptView::follow(const ViewState& view, bool beyond_fit) {
    if (!on_) return;
    view_ = view;
    beyond_fit_ = beyond_fit;
}

ViewState KeptView::start_view() const { return on_ ? view_ : ViewState{}; }

}  // namespace lx::core
