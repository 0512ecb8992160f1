#pragma once
// Which of a file's embedded previews goes on screen while the picture itself decodes. A preview
// must show the same picture: an edited photo can keep a stale thumbnail of another crop, so only a
// preview of the picture's aspect ratio counts. A small one is worth showing only while a key is
// held, where following the key matters more than sharpness.

#include "lx/core/files/format_table.h"
#include "lx/core/view/viewport.h"

#include <cstdint>

namespace lx::core {

enum class PreviewNeed : std::uint8_t {
    none,   // nothing before the picture
    large,  // a first picture, a jump or a single flip: a preview of at least half the fit's long side
    any,    // a key is held: any preview of the picture's aspect
};

// What the window may show while a picture it is to show waits for the worker: a first picture, a
// jump or a single flip a large preview, a held key (an auto-repeated key press) any.
PreviewNeed preview_need(bool waits_for_decode, bool key_held);

// Whether a file of this family can hold a preview of its own. The PNG, GIF and BMP codecs offer no
// preview and no thumbnail, so asking one costs opening its decoder for nothing, which under Wine
// decodes the whole picture: on the window's thread that would hold the window, and its first
// show, for as long as the worker's own decode of it. Every other family may hold one (or its
// codec answers), an unknown one included.
bool may_hold_preview(FormatFamily family);

// The aspect ratios of `preview` and `picture`, both in the same orientation, differ by at most 1 %.
bool preview_aspect_matches(PixelSize preview, PixelSize picture);

// The index of the preview to show among `count` offers, or -1 for none: the largest offer whose
// aspect matches the picture's, if `need` accepts its size. `fit` is the picture fitted into the
// window (its long side is what "half" counts against).
int choose_preview(const PixelSize* offers, int count, PixelSize picture, PixelSize fit, PreviewNeed need);

}  // namespace lx::core
