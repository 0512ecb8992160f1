/*
 * Checks the decision whether input already waiting in the queue will move on to another picture
 * by itself, in which case the current one need not be shown first. Each case combines a waiting
 * key, a waiting wheel movement, the wheel remainder, whether the picture overflows the window,
 * and the number of entries. Input that pans, zooms, turns or might do nothing must give false,
 * because the current picture would then stay on screen.
 */
#include "lx/core/input/waiting_input.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

// Windows virtual-key codes, spelled out so that the test needs no Windows header.
constexpr std::uint32_t vk_prior = 0x21, vk_next = 0x22, vk_end = 0x23, vk_home = 0x24, vk_left = 0x25,
                        vk_up = 0x26, vk_right = 0x27, vk_r = 0x52;

WaitingInput key(std::uint32_t vk, bool ctrl = false) {
    WaitingInput w;
    w.key_waiting = true;
    w.key_virtual = vk;
    w.key_modifiers.ctrl = ctrl;
    return w;
}

// The delta is in wheel units, 120 to a notch; the key half stays at its defaults, so no key is
// waiting.
WaitingInput wheel(std::int32_t delta, bool ctrl = false) {
    WaitingInput w;
    w.wheel_waiting = true;
    w.wheel_delta = delta;
    w.wheel_ctrl = ctrl;
    return w;
}

// Takes the key half from the first argument and the wheel half from the second; a key set in the
// second is lost.
WaitingInput both(WaitingInput k, const WaitingInput& w) {
    k.wheel_waiting = w.wheel_waiting;
    k.wheel_delta = w.wheel_delta;
    k.wheel_ctrl = w.wheel_ctrl;
    return k;
}

TEST(WaitingInput, SkipsOnlyWhenTheWaitingInputFlipsItself) {
    const KeyState fits{};
    // The first flag says that the picture overflows the window, which turns Right from a flip
    // into a pan.
    const KeyState overflows{true, false, false};
    struct Case {
        const char* name;
        WaitingInput waiting;
        std::int32_t remainder;
        KeyState state;
        bool navigates;
    };
    // The remainder is added to the waiting delta: 80 + 40 completes a notch of 120, while 80 - 40
    // does not. With both kinds waiting, one flip is enough.
    const Case cases[] = {
        {"nothing waiting", {}, 0, fits, false},
        {"Right on a fitting picture", key(vk_right), 0, fits, true},
        {"Left on a fitting picture", key(vk_left), 0, fits, true},
        {"Right pans an overflowing picture", key(vk_right), 0, overflows, false},
        {"PageDown flips even when overflowing", key(vk_next), 0, overflows, true},
        {"PageUp", key(vk_prior), 0, fits, true},
        {"Ctrl+PageDown turns a page of this file", key(vk_next, true), 0, fits, false},
        {"Ctrl+PageUp turns a page of this file", key(vk_prior, true), 0, fits, false},
        {"Up does nothing", key(vk_up), 0, fits, false},
        {"Home may find the list already at the first picture", key(vk_home), 0, fits, false},
        {"End likewise", key(vk_end), 0, fits, false},
        {"R turns the picture", key(vk_r), 0, fits, false},
        {"a wheel notch", wheel(-120), 0, fits, true},
        {"a wheel notch over an overflowing picture", wheel(120), 0, overflows, true},
        {"a fine wheel step short of a notch", wheel(40), 0, fits, false},
        {"a fine wheel step that completes a notch", wheel(40), 80, fits, true},
        {"a fine step back against the remainder", wheel(-40), 80, fits, false},
        {"Ctrl+wheel zooms", wheel(120, true), 0, fits, false},
        {"Ctrl+wheel may make the picture overflow before Right is read", both(key(vk_right), wheel(120, true)),
         0, fits, false},
        {"PageDown flips even after a zoom", both(key(vk_next), wheel(120, true)), 0, fits, true},
        {"a Ctrl+wheel short of a notch changes nothing", both(key(vk_right), wheel(60, true)), 0, fits, true},
        {"a wheel flip after a key that does not flip", both(key(vk_r), wheel(-120)), 0, fits, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(waiting_input_navigates(c.waiting, c.remainder, c.state, 20), c.navigates) << c.name;
    }
}

TEST(WaitingInput, NothingFlipsInAListOfOne) {
    // Vanished files may have left a single entry: the waiting Right would do nothing, so the entry
    // must be shown now.
    for (const std::int32_t entries : {0, 1}) {
        EXPECT_FALSE(waiting_input_navigates(key(vk_right), 0, {}, entries));
        EXPECT_FALSE(waiting_input_navigates(wheel(120), 0, {}, entries));
    }
    // Two entries are the smallest list in which a flip leads somewhere.
    EXPECT_TRUE(waiting_input_navigates(key(vk_right), 0, {}, 2));
}

}  // namespace
}  // namespace lx::core
