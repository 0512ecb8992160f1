#pragma once
// Every decode the program asks for, one builder per purpose, each taking only what that purpose
// varies on: a picture for the screen (the benchmarks), the file's own preview standing in, the
// prefetch worker's decode (every picture and page the window shows), and the reports' probes. The
// target rules (box, full size within the presenter's largest picture, frame, previews) are
// lx/core/decode/decode_target's. A copy to the clipboard reads the file its own way
// (src/win/files/clipboard_render.h).

#include <cstdint>
#include <string>

#include "lx/core/decode/decode_target.h"
#include "lx/core/cache/prefetch_cache.h"
#include "lx/core/decode/preview_choice.h"
#include "lx/core/view/viewport.h"
#include "src/win/decode/decoded_image.h"

namespace lx::win {

// The display options a request takes over unchanged.
struct DisplaySettings {
    bool high_quality = true;
    std::int32_t color_mode = 1;
    std::wstring monitor_profile;
    std::uint32_t precision = 0;
};

// A picture for the screen decoded on the spot: into the decode box, or at full size within the
// largest picture the presenter holds (0 x 0: no limit).
DecodeRequest show_request(const DisplaySettings& display, lx::core::PixelSize box, bool full,
                           lx::core::PixelSize largest);
// The file's own preview that `need` accepts, standing in for the picture in the box, laid out for
// a GDI presenter's client area (empty: not laid out).
DecodeRequest stand_in_request(const DisplaySettings& display, lx::core::PixelSize box, lx::core::PreviewNeed need,
                               lx::core::PixelSize screen_area);
// A worker's decode of a planned picture or page, with the settings the job carries, laid out for
// `screen_area` (empty: not laid out), full size within `largest`; it stops where it can once the
// job's `still_wanted` says no. With `tiles`, a full-size job of a huge picture is shown in tiles
// over the picture reduced to the job's box.
DecodeRequest prefetch_request(const lx::core::PrefetchJob& job, lx::core::PixelSize screen_area,
                               lx::core::PixelSize largest, bool tiles = false);
// A report's probe of a file: full size, the first frame, never converted for a monitor's profile.
DecodeRequest report_request(bool high_quality, std::int32_t color_mode, std::uint32_t precision);

}  // namespace lx::win
