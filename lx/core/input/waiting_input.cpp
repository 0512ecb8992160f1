#include "lx/core/input/waiting_input.h"

#include "lx/core/input/pointer_input.h"

namespace lx::core {

bool waiting_input_navigates(const WaitingInput& waiting, std::int32_t wheel_remainder, KeyState state,
                             std::int32_t entries) {
    if (entries < 2) return false;

    WheelOutcome wheel;
    if (waiting.wheel_waiting) {
        std::int32_t remainder = wheel_remainder;  // a forecast: the real remainder is not touched
        wheel = wheel_outcome(remainder, waiting.wheel_delta, wheel_zooms(waiting.wheel_job, waiting.wheel_ctrl));
    }
    if (wheel.action == WheelAction::navigate) return true;

    if (!waiting.key_waiting) return false;
    const std::int32_t code = key_code(waiting.key_virtual);
    const std::int32_t command = key_command(code, waiting.key_modifiers, state);
    if (command != command_next && command != command_previous) return false;
    const bool arrow = code == key_left || code == key_right;
    return !(arrow && wheel.action == WheelAction::zoom);
}

}  // namespace lx::core
