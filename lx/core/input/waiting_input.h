#pragma once
// Whether input already waiting in the window's queue will itself move to another picture. When it
// will, the picture just navigated to need not be decoded or shown: the waiting input moves on from
// it, so held keys and fast wheel turns skip pictures instead of queueing decodes. When it will not,
// the picture must be shown now, or the screen would keep an entry the list has already left.

#include <cstdint>

#include "lx/core/input/key_commands.h"
#include "lx/core/input/pointer_input.h"

namespace lx::core {

struct WaitingInput {
    bool key_waiting = false;      // a key-down is waiting; the first one is described below
    std::uint32_t key_virtual = 0;
    KeyModifiers key_modifiers;    // as they stand now: a waiting key's own are not known yet
    bool wheel_waiting = false;    // a wheel message is waiting; the first one is described below
    std::int32_t wheel_delta = 0;
    bool wheel_ctrl = false;       // Ctrl was down for that wheel message
    WheelJob wheel_job = WheelJob::flip;  // what the wheel does without Ctrl
};

// True when the waiting input moves by one picture: a key whose command is next or previous
// picture under `state` (PageUp and PageDown without Ctrl; Left and Right while the picture fits),
// or a wheel message that flips (wheel_zooms) and completes a notch with `wheel_remainder`. A waiting
// wheel message that zooms may make the picture overflow before the key is read, so Left and Right then do not
// count. With fewer than two entries in the list nothing navigates.
bool waiting_input_navigates(const WaitingInput& waiting, std::int32_t wheel_remainder, KeyState state,
                             std::int32_t entries);

}  // namespace lx::core
