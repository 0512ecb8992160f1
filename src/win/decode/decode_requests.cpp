/*
 * Builds decode requests in two steps: make_target turns a purpose, a box and the inputs that vary
 * into a target, and make_request joins that target to the display settings. Inputs a builder does
 * not name keep their defaults. Only the prefetch builder adds to the request afterwards, for
 * cancelling and tiles.
 */
#include "src/win/decode/decode_requests.h"

namespace lx::win {
namespace {

using lx::core::DecodePurpose;
using lx::core::PixelSize;
using lx::core::TargetInputs;

// Leaves still_wanted, tile_box and tile_limits at the request's own defaults; a builder that
// needs them sets them on the result.
DecodeRequest make_request(const DisplaySettings& display, const lx::core::TargetSpec& target) {
    DecodeRequest request;
    request.target = target.target;
    request.materialize = target.materialize;
    request.high_quality = display.high_quality;
    request.color_mode = display.color_mode;
    request.monitor_profile = display.monitor_profile;
    request.precision = display.precision;
    request.frame_index = target.frame_index;
    request.sensor_decode = target.sensor_decode;
    request.preview = target.preview;
    request.screen_area = target.screen_area;
    return request;
}

}  // namespace

DecodeRequest show_request(const DisplaySettings& display, PixelSize box, bool full, PixelSize largest) {
    return make_request(display,
                        lx::core::make_target(DecodePurpose::show, box, {.full_size = full, .largest = largest}));
}

DecodeRequest stand_in_request(const DisplaySettings& display, PixelSize box, lx::core::PreviewNeed need,
                               PixelSize screen_area) {
    return make_request(display, lx::core::make_target(DecodePurpose::stand_in, box,
                                                       {.preview = need, .screen_area = screen_area}));
}

DecodeRequest prefetch_request(const lx::core::PrefetchJob& job, PixelSize screen_area, PixelSize largest,
                               bool tiles) {
    // Page, sensor and full size come from the job's key, so the request describes the same
    // picture the key names. No preview need is passed on.
    const TargetInputs inputs{.full_size = job.key.full,
                              .largest = largest,
                              .page = job.key.page,
                              .sensor = job.key.sensor,
                              .screen_area = screen_area};
    // The settings are filled by position, so their order here must follow the members of
    // DisplaySettings.
    DecodeRequest request =
        make_request({job.high_quality, job.color_mode, job.monitor_profile, job.precision},
                     lx::core::make_target(DecodePurpose::prefetch, {job.box_width, job.box_height}, inputs));
    request.still_wanted = job.still_wanted;
    // Both conditions must hold: with tiles on, a full-size job with a 1920 × 1080 box gets that
    // as its tile_box, while a job that is not full size keeps the defaults.
    if (tiles && job.key.full) {
        request.tile_box = {job.box_width, job.box_height};
        request.tile_limits = {.largest = largest, .budget = job.budget};
    }
    return request;
}

DecodeRequest report_request(bool high_quality, std::int32_t color_mode, std::uint32_t precision) {
    // The monitor's profile is left out, so no colour transform is made.
    return make_request({high_quality, color_mode, {}, precision},
                        lx::core::make_target(DecodePurpose::whole, {}, {}));
}

}  // namespace lx::win
