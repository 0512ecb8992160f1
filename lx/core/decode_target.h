#pragma once
// What a decode is asked to produce, by who asks: the window showing a picture, the window
// decoding one page, or the prefetch worker.

#include "lx/core/viewport.h"

#include <cstdint>

namespace lx::core {

enum class DecodePurpose : std::int32_t {
    show = 0,      // the window's decode of the picture it shows
    page = 1,      // the window's decode of one page, or of a page at full size
    prefetch = 2,  // the prefetch worker
};

struct TargetSpec {
    PixelSize target;  // the decode box; 0 x 0 means full size
    bool materialize = true;
    std::int32_t frame_index = 0;
    bool sensor_decode = false;
};

struct TargetInputs {
    bool full_size = false;      // page and prefetch: decode at full size instead of into the box
    std::int32_t page = 0;       // page: the frame to decode
    bool sensor = false;         // prefetch: the plan item asks the codec to read the sensor data
};

TargetSpec make_target(DecodePurpose purpose, PixelSize box, const TargetInputs& inputs);

}  // namespace lx::core
