/*
 * Merges the command line and the remembered settings into the one struct the window starts from.
 * Placement, sorting, background and wheel behaviour come from the settings. Values present in
 * both inputs, such as fullscreen, info, colour and the move target, are read from the options
 * alone, so a remembered value for these takes effect only if it was put into the options before
 * this call.
 */
#include "src/app/window_options_win.h"

#include "src/win/files/absolute_path.h"

namespace lx::app {

lx::win::WindowOptions window_options(const Options& options, const Settings& settings) {
    lx::win::WindowOptions w;
    // A width or height of 0, meaning no kept rectangle, passes through unchanged.
    w.placement = {settings.x, settings.y, settings.width, settings.height};
    w.maximized = settings.maximized;
    w.fullscreen = options.fullscreen;
    w.info = options.info;
    w.confirm_delete = settings.confirm_delete;
    w.keep_view = settings.keep_view;
    w.sort = settings.sort;
    // A folder given relative to the console's folder stays the same folder whatever the process does.
    w.move_target = options.move_target.empty() ? std::wstring() : lx::win::absolute_path(options.move_target);
    w.background = settings.background;
    w.enlarge_small = settings.enlarge_small;
    w.wheel_job = settings.wheel_job;
    // `options.render` is resolved already: never automatic here.
    w.presenter = {options.render, options.zoom_nearest, options.clear_auto, options.vsync};
    w.decode_fit = options.decode_fit;
    w.downscale_quality = options.downscale_quality;
    w.color = options.color;
    w.precision = options.precision;
    w.cache_mb = options.cache_mb;
    w.prefetch = options.prefetch;
    w.slideshow_ms = options.slideshow_ms;
    w.auto_advance = options.auto_advance;
    w.measure_memory = options.memory;
    w.timing = options.timing;
    w.exit_after_first_frame = options.exit_after_first_frame;
    return w;
}

}  // namespace lx::app
