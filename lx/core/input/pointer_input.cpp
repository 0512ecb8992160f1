#include "lx/core/input/pointer_input.h"

namespace lx::core {

std::int32_t signed_low_word(std::uint64_t param) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(param & 0xFFFFu));
}

std::int32_t signed_high_word(std::uint64_t param) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((param >> 16) & 0xFFFFu));
}

ClientPoint point_from_param(std::uint64_t lparam) {
    return {signed_low_word(lparam), signed_high_word(lparam)};
}

bool wheel_zooms(WheelJob job, bool ctrl) { return (job == WheelJob::zoom) != ctrl; }

WheelOutcome wheel_outcome(std::int32_t& remainder, std::int32_t wheel_delta, bool zoom) {
    const std::int32_t notches = wheel_steps(remainder, wheel_delta);
    if (notches == 0) return {};
    if (zoom) return {WheelAction::zoom, notches, 0};
    return {WheelAction::navigate, 0, notches > 0 ? -1 : +1};
}

bool DragTracker::press(ClientPoint at, bool overflows) {
    if (!overflows) return false;
    dragging_ = true;
    last_ = at;
    return true;
}

std::optional<ClientPoint> DragTracker::move(ClientPoint at) {
    if (!dragging_) return std::nullopt;
    const ClientPoint movement{at.x - last_.x, at.y - last_.y};
    last_ = at;
    if (movement.x == 0 && movement.y == 0) return std::nullopt;
    return movement;
}

bool DragTracker::release() {
    const bool was = dragging_;
    dragging_ = false;
    return was;
}

std::optional<ViewState> dragged_view(const ViewState& view, PixelSize picture, PixelSize area,
                                      ClientPoint movement) {
    const ViewState before = clamp_pan(view, picture, area);
    const ViewState after = pan_by(view, picture, area, static_cast<float>(movement.x),
                                   static_cast<float>(movement.y));
    if (after.pan_x == before.pan_x && after.pan_y == before.pan_y) return std::nullopt;
    return after;
}

}  // namespace lx::core
