#pragma once
// The arithmetic of the viewer's commands, apart from the window that carries them out: how far the
// pan commands move, how far first and last picture are, the information overlay and help panel
// that never show together, and the auto-advance countdown of the slideshow.

#include <cstdint>

#include "lx/core/view/viewport.h"

namespace lx::core {

// The pan of one pan command (8 to 11): a step of 15 % of the client width or height, at least 40
// pixels, signed so that "pan left" shows more of the left side. Zero for any other command or an
// empty client area.
PanStep command_pan(std::int32_t command, PixelSize area);

// The navigation delta to the first and to the last picture from `current`; 0 for an empty list
// (`count` 0 or `current` outside the list).
std::int32_t first_picture_delta(std::int32_t count, std::int32_t current);
std::int32_t last_picture_delta(std::int32_t count, std::int32_t current);

// The two text layers over the picture; the help panel, when shown, replaces the information overlay.
struct OverlayLayers {
    bool info = false;
    bool help = false;
    friend bool operator==(const OverlayLayers&, const OverlayLayers&) = default;
};

// The information key: with the help panel up it hides the panel and shows the information;
// otherwise it turns the information on or off.
OverlayLayers toggle_info(OverlayLayers layers);
// The help key (and Esc over the help panel): shows or hides the panel; the information setting is
// kept for when the panel goes.
OverlayLayers toggle_help(OverlayLayers layers);

// One slideshow step of an auto-advance run. `remaining` counts the pictures still to flip; 0 means
// no auto-advance. True on the step that uses up the count: the slideshow then stops and the window
// closes.
bool auto_advance_step(std::int32_t& remaining);

}  // namespace lx::core
