#include "lx/core/decode/decode_target.h"

namespace lx::core {

PixelSize full_size_box(PixelSize largest) { return largest.valid() ? largest : PixelSize{}; }

TargetSpec make_target(DecodePurpose purpose, PixelSize box, const TargetInputs& inputs) {
    TargetSpec wanted;
    const PixelSize screen_box = inputs.full_size ? full_size_box(inputs.largest) : box;
    switch (purpose) {
        case DecodePurpose::show:
            wanted.target = screen_box;
            break;
        case DecodePurpose::prefetch:
            wanted.target = screen_box;
            wanted.frame_index = inputs.page;
            wanted.sensor_decode = inputs.sensor;
            wanted.screen_area = inputs.screen_area;
            break;
        case DecodePurpose::stand_in:
            wanted.target = box;
            wanted.preview = inputs.preview;
            wanted.screen_area = inputs.screen_area;
            break;
        case DecodePurpose::whole:
            break;  // the real full size: another program or a report is not bound by the screen
    }
    return wanted;
}

}  // namespace lx::core
