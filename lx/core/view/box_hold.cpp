/*
 * Counts open boxes and remembers, as two flags, which notes came meanwhile, handing them over
 * once the count is zero.
 */
#include "lx/core/view/box_hold.h"

namespace lx::core {

HeldRelease BoxHold::box_closed() {
    if (boxes_up_ > 0) --boxes_up_;
    if (boxes_up_ > 0) return {};
    const HeldRelease release = held_;
    held_ = {};
    return release;
}

bool BoxHold::handle_now(HeldNote note) {
    if (boxes_up_ == 0) return true;
    (note == HeldNote::image_ready ? held_.image_ready : held_.folder_news) = true;
    return false;
}

}  // namespace lx::core
