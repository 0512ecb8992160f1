/*
 * Plain calculations that keep no state of their own; the countdown alone changes something, the
 * caller's counter.
 */
#include "lx/core/input/command_steps.h"

#include "lx/core/input/key_commands.h"

namespace lx::core {

PanStep command_pan(std::int32_t command, PixelSize area) {
    const PanStep step = pan_step(area);
    switch (command) {
        case command_pan_left: return {step.x, 0.0f};
        case command_pan_right: return {-step.x, 0.0f};
        case command_pan_up: return {0.0f, step.y};
        case command_pan_down: return {0.0f, -step.y};
        default: return {};
    }
}

std::int32_t first_picture_delta(std::int32_t count, std::int32_t current) {
    if (count <= 0 || current < 0 || current >= count) return 0;
    return -current;
}

std::int32_t last_picture_delta(std::int32_t count, std::int32_t current) {
    if (count <= 0 || current < 0 || current >= count) return 0;
    // With 10 pictures and `current` 3 the delta is 6, which lands on index 9.
    return count - current - 1;
}

OverlayLayers toggle_info(OverlayLayers layers) {
    // The information may be on already but hidden by the panel, so it is set, not flipped;
    // flipping could leave neither showing.
    if (layers.help) return {true, false};
    return {!layers.info, false};
}

OverlayLayers toggle_help(OverlayLayers layers) { return {layers.info, !layers.help}; }

bool auto_advance_step(std::int32_t& remaining) {
    // From 2, two calls give false, then true; after that the counter stays at 0 and the answer is
    // false.
    if (remaining < 1) return false;
    --remaining;
    return remaining == 0;
}

}  // namespace lx::core
