#include "lx/core/decode_target.h"

namespace lx::core {

TargetSpec make_target(DecodePurpose purpose, PixelSize box, const TargetInputs& inputs) {
    TargetSpec spec;
    switch (purpose) {
        case DecodePurpose::show:
            spec.target = box;
            spec.materialize = !inputs.first_picture;
            break;
        case DecodePurpose::page:
            spec.target = inputs.full_size ? PixelSize{} : box;
            spec.frame_index = inputs.page;
            break;
        case DecodePurpose::prefetch:
            spec.target = inputs.full_size ? PixelSize{} : box;
            spec.sensor_decode = inputs.sensor;
            break;
    }
    return spec;
}

}  // namespace lx::core
