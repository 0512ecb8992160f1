#pragma once
// The mouse's share of the input rules: positions and wheel deltas out of message parameters, the
// wheel's notch remainder and what a wheel message does, and dragging the picture with the left
// button.

#include <cstdint>
#include <optional>

#include "lx/core/view/viewport.h"

namespace lx::core {

struct ClientPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const ClientPoint&, const ClientPoint&) = default;
};

// The low and high 16-bit words of a message parameter, read as signed numbers: positions left of or
// above the origin (a second monitor, a captured drag leaving the window) and wheel turns toward the
// user are negative.
std::int32_t signed_low_word(std::uint64_t param);
std::int32_t signed_high_word(std::uint64_t param);
// The point packed in a mouse message's lParam: x in the low word, y in the high word.
ClientPoint point_from_param(std::uint64_t lparam);

inline constexpr std::int32_t wheel_notch = 120;

enum class WheelAction { none, zoom, navigate };

struct WheelOutcome {
    WheelAction action = WheelAction::none;
    std::int32_t notches = 0;  // zoom: steps of 1.25 (positive zooms in)
    std::int32_t delta = 0;    // navigate: -1 (turned away from the user) or +1
    friend bool operator==(const WheelOutcome&, const WheelOutcome&) = default;
};

// The wheel's job without Ctrl, chosen by the user; Ctrl+wheel does the other one.
enum class WheelJob : std::int32_t { flip = 0, zoom = 1 };

// Whether a wheel message zooms (else it flips): the job, or the other one with Ctrl.
bool wheel_zooms(WheelJob job, bool ctrl);

// What one wheel message does. The delta joins the remainder left by earlier messages, whole
// notches are taken out and the rest stays in `remainder` with the sign of the sum. No notch, no
// action; a zooming message zooms by its notches; any other moves one picture however many
// notches it carries.
WheelOutcome wheel_outcome(std::int32_t& remainder, std::int32_t wheel_delta, bool zoom);

// Dragging the picture with the left button; a drag starts only when the picture overflows the
// window.
class DragTracker {
public:
    // Starts a drag at `at` when `overflows`; true when it started (the window then captures the mouse).
    bool press(ClientPoint at, bool overflows);
    // The movement since the last position while dragging, which becomes the new last position;
    // nothing when not dragging or when the mouse did not move.
    std::optional<ClientPoint> move(ClientPoint at);
    // Ends the drag; true when one was running (the window then releases the capture).
    bool release();
    // The capture went elsewhere: the drag is over without a release of the capture.
    void capture_lost() { dragging_ = false; }
    bool dragging() const { return dragging_; }

private:
    bool dragging_ = false;
    ClientPoint last_;
};

// The view after dragging by (dx, dy), or nothing when the picture is already at its edge that way
// and the pan would not change (then no redraw is needed).
std::optional<ViewState> dragged_view(const ViewState& view, PixelSize picture, PixelSize area,
                                      ClientPoint movement);

}  // namespace lx::core
