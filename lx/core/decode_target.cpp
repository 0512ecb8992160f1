/*
 * Builds the TargetSpec for a decode from who asks for it, copying just the inputs that purpose
 * uses; the others stay at their defaults, so a sensor flag given with page has no effect.
 */
#include "lx/core/decode_target.h"

namespace lx::core {

TargetSpec make_target(DecodePurpose purpose, PixelSize box, const TargetInputs& inputs) {
    TargetSpec wanted;
    switch (purpose) {
        case DecodePurpose::show:
            wanted.target = box;
            break;
        case DecodePurpose::page:
            wanted.target = inputs.full_size ? PixelSize{} : box;
            wanted.frame_index = inputs.page;
            break;
        case DecodePurpose::prefetch:
            wanted.target = inputs.full_size ? PixelSize{} : box;
            wanted.sensor_decode = inputs.sensor;
            break;
    }
    return wanted;
}

}  // namespace lx::core
