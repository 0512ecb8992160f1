#pragma once
// The parsed command line and its parser. The parser never stops at a bad argument: it keeps the
// first problem as text and goes on, so the program can warn and still run.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lx/core/window/render_choice.h"
#include "lx/core/window/window_placement.h"
#include "src/app/settings.h"

namespace lx::app {

struct Options {
    std::wstring path;
    bool help = false;
    bool timing = false;
    std::wstring timing_csv_path;
    bool exit_after_first_frame = false;
    lx::core::RenderChoice render = lx::core::RenderChoice::automatic;  // automatic: see resolve_render
    bool decode_fit = true;
    std::int32_t cache_mb = 128;
    std::int32_t prefetch = 2;
    std::int32_t slideshow_ms = 0;  // 0: no slideshow
    std::int32_t auto_advance = 0;
    bool fullscreen = false;
    std::wstring transition_csv_path;
    std::wstring move_target;  // (S) the folder M and Shift+M send pictures to
    std::wstring summarize_path;
    std::int32_t timing_mode = 0;  // 0 warm, 1 cold
    bool vsync = true;
    bool clear_auto = false;
    bool system_info = false;
    bool downscale_quality = true;
    bool zoom_nearest = true;
    std::int32_t color = 1;      // 0 off, 1 on, 2 always
    std::int32_t precision = 0;  // 0 auto, 1 8bit
    bool info = false;
    bool use_settings = true;
    bool codec_info = false;
    bool self_check = false;
    bool keys = false;
    bool deps = false;
    bool register_ = false;
    bool unregister = false;
    bool install = false;
    bool uninstall = false;
    bool legacy_dpi = false;
    std::int32_t idle_cpu = 0;  // seconds; 0: off
    bool memory = false;
    bool frame_stats = false;
    bool has_error = false;
    std::wstring error_text;

    bool operator==(const Options&) const = default;
};

Options option_defaults();

// The defaults with the remembered full-screen, overlay and picture options of the settings file.
Options defaults_from_settings(const Settings& settings);

// The window's closing state with the picture options of this run.
Settings settings_to_remember(const lx::core::ClosingWindow& window, const Options& options);

// Parses the arguments (without the program path) over `defaults`.
Options parse_options(const std::vector<std::wstring>& args, const Options& defaults);

// Matches args[index] against the valued option `name`, written as name=value or as name followed
// by its value. Gives the value (possibly empty) when it matched; `index` then stands on the last
// argument consumed.
std::optional<std::wstring> match_valued_option(const std::vector<std::wstring>& args,
                                                std::size_t& index, std::wstring_view name);

}  // namespace lx::app
