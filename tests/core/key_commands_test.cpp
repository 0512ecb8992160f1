#include "lx/core/input/key_commands.h"

#include <gtest/gtest.h>

#include <map>

namespace lx::core {
namespace {

// Every virtual key the viewer reads, with its key code; every other key must give 0.
const std::map<std::uint32_t, std::int32_t> kMappedKeys = {
    {0x25, 1},  {0x27, 2},  {0x26, 3},  {0x28, 4},  {0x21, 5},  {0x22, 6},  {0x24, 7},  {0x23, 8},
    {0x0D, 9},  {0x7A, 10}, {0x1B, 11}, {0x20, 12}, {0xBB, 13}, {0x6B, 13}, {0xBD, 14}, {0x6D, 14},
    {0x30, 15}, {0x31, 16}, {0x49, 17}, {0x52, 18}, {0x50, 19}, {0x09, 20}, {0x4F, 21}, {0x2E, 22},
    {0x43, 23}, {0x45, 24}, {0x4C, 25}, {0x4D, 36}, {0x53, 41}, {0x5A, 37}, {0x71, 46}, {0x57, 47}, {0x42, 48},
    {0x32, 26}, {0x33, 27}, {0x34, 28}, {0x35, 29}, {0x58, 30},
};

TEST(KeyCode, OnlyTheViewersKeysHaveACode) {
    for (std::uint32_t vk = 0; vk < 0x200; ++vk) {
        const auto it = kMappedKeys.find(vk);
        EXPECT_EQ(key_code(vk), it == kMappedKeys.end() ? 0 : it->second) << std::hex << vk;
    }
    // The keypad's 0 and 1, and lower-case letters (which are not virtual keys), are not mapped.
    EXPECT_EQ(key_code(0x60), 0);
    EXPECT_EQ(key_code(0x61), 0);
    EXPECT_EQ(key_code('r'), 0);
}

// One key code's commands: `plain` unless the picture overflows, Ctrl or Shift is down and the row
// says otherwise (0 in a column means that fact does not change the command; -1 for Ctrl means the
// key does nothing with Ctrl).
struct Binding {
    std::int32_t code;
    std::int32_t plain;
    std::int32_t overflowing;
    std::int32_t with_ctrl;
    std::int32_t with_shift;
};

constexpr Binding kBindings[] = {
    {1, 3, 8, 55, 0},   // Left: previous, or pan left; Ctrl: the previous folder, even when overflowing
    {2, 2, 9, 54, 0},   // Right: next, or pan right; Ctrl: the next folder
    {3, 1, 10, 0, 0},   // Up: swallowed, or pan up
    {4, 1, 11, 0, 0},   // Down: swallowed, or pan down
    {5, 3, 0, 7, 0},    // PageUp: previous; Ctrl: previous page, even when overflowing
    {6, 2, 0, 6, 0},    // PageDown: next; Ctrl: next page
    {7, 4, 0, 0, 0},    // Home
    {8, 5, 0, 0, 0},    // End
    {9, 16, 0, 0, 0},   // Enter
    {10, 16, 0, 0, 0},  // F11
    {12, 19, 0, 0, 0},  // Space
    {13, 12, 0, 0, 0},  // +
    {14, 13, 0, 0, 0},  // -
    {15, 14, 0, 32, 64},  // 0; Ctrl+0 clears the mark; Shift+0 the whole folder again
    {16, 15, 0, 33, 65},  // 1; Ctrl+1 one star; Shift+1 only pictures of one star or more
    {26, 0, 0, 34, 66},   // 2..5: with Ctrl, stars; with Shift, narrowed to them
    {27, 0, 0, 35, 67},
    {28, 0, 0, 36, 68},
    {29, 0, 0, 37, 69},
    {30, 38, 0, 0, 70},   // X: the reject on and off; Shift+X all but the rejects
    {17, 20, 0, 0, 0},  // I
    {18, 21, 0, 0, 22}, // R; Shift+R turns the other way
    {19, 23, 0, 0, 0},  // P
    {20, 24, 0, 0, 0},  // Tab
    {21, 0, 0, 25, 0},  // O: only Ctrl+O opens
    {22, 26, 0, 71, 0},  // Delete; Ctrl+Delete sweeps the rejects
    {24, 0, 0, 29, 0},  // E: only Ctrl+E shows the folder
    {25, 30, 0, 0, 0},  // L: keep the view
    {46, 56, 0, 0, 0},  // F2: rename
    {47, 57, 0, -1, 0}, // W: the wheel's job; no Ctrl+W
    {48, 58, 0, -1, 0}, // B: the next background
};

std::int32_t expected(const Binding& b, KeyModifiers m, KeyState s) {
    if (b.with_ctrl != 0 && m.ctrl) return b.with_ctrl < 0 ? 0 : b.with_ctrl;
    if (b.with_shift != 0 && m.shift) return b.with_shift;
    if (b.overflowing != 0 && s.overflows) return b.overflowing;
    return b.plain;
}

// Every combination of Shift, Ctrl and the three state bits.
template <typename F>
void for_each_combination(F check) {
    for (int bits = 0; bits < 32; ++bits) {
        const KeyModifiers m{(bits & 1) != 0, (bits & 2) != 0};
        const KeyState s{(bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};
        check(m, s, bits);
    }
}

TEST(KeyCommand, EveryKeyUnderEveryModifierAndState) {
    for (const Binding& b : kBindings) {
        for_each_combination([&](KeyModifiers m, KeyState s, int bits) {
            EXPECT_EQ(key_command(b.code, m, s), expected(b, m, s)) << "code " << b.code << " bits " << bits;
        });
    }
}

TEST(KeyCommand, STakesTheOrderAfterTheOneInUseAndShiftSReversesIt) {
    const std::int32_t after[] = {command_sort_by_taken, command_sort_by_modified, command_sort_by_size,
                                  command_sort_by_type, command_sort_by_name};
    for (std::int32_t k = 0; k < sort_key_count; ++k) {
        KeyState s;
        s.sort_key = static_cast<SortKey>(k);
        EXPECT_EQ(key_command(key_sort, {}, s), after[k]) << k;
        EXPECT_EQ(sort_command_key(after[k]), next_sort_key(s.sort_key));
        EXPECT_EQ(key_command(key_sort, {true, false}, s), command_reverse_sort);
        EXPECT_EQ(key_command(key_sort, {false, true}, s), command_save_turn) << "Ctrl+S saves the turn, not the order";
        EXPECT_EQ(key_command(key_sort, {true, true}, s), command_none);
    }
    EXPECT_FALSE(sort_command_key(command_reverse_sort).has_value());
}

TEST(KeyCommand, EscapeClosesHelpThenLeavesFullScreenThenQuits) {
    for_each_combination([](KeyModifiers m, KeyState s, int bits) {
        const std::int32_t want = s.help_shown ? 24 : s.fullscreen ? 17 : 18;
        EXPECT_EQ(key_command(key_escape, m, s), want) << bits;
    });
}

TEST(KeyCommand, CtrlCCopiesThePictureAndCtrlShiftCThePath) {
    for_each_combination([](KeyModifiers m, KeyState s, int bits) {
        const std::int32_t want = !m.ctrl ? 0 : m.shift ? 28 : 27;
        EXPECT_EQ(key_command(key_copy, m, s), want) << bits;
    });
}

TEST(KeyCommand, UnknownCodesGiveNoCommand) {
    for (const std::int32_t code : {0, -1, 35, 1000}) {
        for_each_combination([&](KeyModifiers m, KeyState s, int) { EXPECT_EQ(key_command(code, m, s), 0); });
    }
}

TEST(KeyCommand, TheMiddleButtonTogglesFullScreen) { EXPECT_EQ(middle_button_command, 16); }

}  // namespace
}  // namespace lx::core
