#pragma once
// What the window is told before it is created: where it stands, how it draws and decodes, how
// much it caches, and what it measures. The entry builds it once from the command line and the
// settings file; the window never reads either itself.

#include <cstdint>
#include <string>

#include "lx/core/files/sort_order.h"
#include "lx/core/window/window_placement.h"
#include "src/win/draw/presenter.h"

namespace lx::win {

struct WindowOptions {
    // The remembered normal rectangle (no size: the default size) and whether it was maximised.
    lx::core::PlacementRect placement;
    bool maximized = false;
    bool fullscreen = false;  // start in full screen
    bool info = false;        // the information panel is on from the start
    bool confirm_delete = true;  // the Delete key asks before moving a picture to the Recycle Bin
    bool keep_view = false;       // flips keep the zoom and the position from the start
    lx::core::SortOrder sort;     // the folder's order from the start
    std::wstring move_target;     // the folder M and Shift+M send pictures to; empty: asked first
    lx::core::Background background = lx::core::Background::dark;  // behind and around the picture
    bool enlarge_small = false;   // fit enlarges pictures smaller than the window
    lx::core::WheelJob wheel_job = lx::core::WheelJob::flip;  // what the wheel does without Ctrl

    PresenterOptions presenter;
    bool decode_fit = true;         // decode only as large as the window needs
    bool downscale_quality = true;  // the better scaler for reduced decodes
    std::int32_t color = 1;         // colour management: 0 off, 1 on, 2 always
    std::int32_t precision = 0;     // 0 auto, 1 8 bits per channel

    // Negative counts are taken as 0.
    std::int32_t cache_mb = 128;
    std::int32_t prefetch = 2;
    std::int32_t slideshow_ms = 0;  // 0: no slideshow
    // Flips this many times and quits; without a slideshow interval as fast as pictures are shown.
    std::int32_t auto_advance = 0;

    bool measure_memory = false;  // track the cache's peak bytes
    bool timing = false;          // keep the transition records
    bool exit_after_first_frame = false;
};

}  // namespace lx::win
