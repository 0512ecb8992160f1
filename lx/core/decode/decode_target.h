#pragma once
// What a decode is asked to produce, by who asks: a picture for the screen (the benchmarks' own
// show), the prefetch worker (every picture and page the window shows), the file's own preview
// standing in for the picture, or the whole picture for a report. A full-size decode for the screen
// asks for at most the largest picture the presenter holds: the chain fits the picture into that
// box, keeping its proportions, so a picture too large for the device comes up reduced instead of
// not at all.

#include "lx/core/decode/preview_choice.h"
#include "lx/core/view/viewport.h"

#include <cstdint>

namespace lx::core {

enum class DecodePurpose : std::int32_t {
    show = 0,      // a picture for the screen, decoded on the spot (the benchmarks)
    prefetch = 2,  // the prefetch worker: a picture or a page for the window
    stand_in = 3,  // the file's own preview, up while the picture decodes
    whole = 4,     // the whole picture at its real full size: a report's probe
};

struct TargetSpec {
    PixelSize target;  // the decode box; 0 x 0 means full size
    bool materialize = true;
    std::int32_t frame_index = 0;
    bool sensor_decode = false;
    PreviewNeed preview = PreviewNeed::none;
    PixelSize screen_area;  // the GDI presenter's client area to lay the picture out for; empty: none
};

struct TargetInputs {
    bool full_size = false;  // show and prefetch: decode at full size instead of into the box
    // Show and prefetch at full size: the largest picture the presenter holds (0 x 0: no limit).
    PixelSize largest;
    std::int32_t page = 0;                    // prefetch: the frame to decode
    bool sensor = false;                      // prefetch: the plan item asks the codec to read the sensor data
    PreviewNeed preview = PreviewNeed::none;  // stand_in: which of the file's previews will do
    PixelSize screen_area;                    // prefetch and stand_in: see TargetSpec
};

// The box of a full-size decode for a presenter whose largest picture is `largest`: that box, or
// 0 x 0 (the picture's own size) when there is no limit.
PixelSize full_size_box(PixelSize largest);

TargetSpec make_target(DecodePurpose purpose, PixelSize box, const TargetInputs& inputs);

}  // namespace lx::core
