#include "lx/core/decode/stand_in_plan.h"

#include <algorithm>

namespace lx::core {

StandInPlan stand_in_plan(FormatFamily family) {
    switch (family) {
        case FormatFamily::camera_raw:
            return {};
        case FormatFamily::jpeg:
            return {.own_preview = true, .shell_cache = true};
        case FormatFamily::png:
        case FormatFamily::gif:
        case FormatFamily::bmp:
            return {.shell_cache = true, .codec_after_cache = true};
        default:
            return {.codec_thumbnail = true, .shell_cache = true};
    }
}

std::int32_t shell_thumbnail_side(PixelSize fit) {
    if (!fit.valid()) return 0;
    // A 1600x900 fit asks for 1024, an 800x600 one for 800.
    return std::min(std::max(fit.width, fit.height), max_shell_thumbnail_side);
}

}  // namespace lx::core
