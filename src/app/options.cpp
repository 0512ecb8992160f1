/*
 * Turns command-line arguments into an Options value laid over given defaults, and carries options
 * to and from Settings. parse_options walks the arguments once: a plain one can become the path,
 * an exact flag name sets a bool through kFlags, and the rest go to parse_valued, which may
 * consume the next argument too. A bad value leaves its field as it was and is noted in the same
 * Options.
 */
#include "src/app/options.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace lx::app {
namespace {

// A negative number such as -5 counts as an option too, so it is not taken as the value after a
// name; --cache-mb=-5 does reach parse_count, which refuses the sign.
bool looks_like_option(std::wstring_view arg) {
    return !arg.empty() && (arg.front() == L'-' || arg.front() == L'/');
}

void note_problem(Options& options, std::wstring text) {
    if (options.has_error) return;
    options.has_error = true;
    options.error_text = std::move(text);
}

// One to nine ASCII digits, so the value always fits 32 bits signed.
std::optional<std::int32_t> parse_count(std::wstring_view value) {
    // Leading zeros count towards the nine digits, so 0000000005 is refused.
    if (value.empty() || value.size() > 9) return std::nullopt;
    std::int32_t number = 0;
    for (wchar_t c : value) {
        if (c < L'0' || c > L'9') return std::nullopt;
        // For 128 the number goes 1, then 1 * 10 + 2 = 12, then 12 * 10 + 8 = 128.
        number = number * 10 + static_cast<std::int32_t>(c - L'0');
    }
    return number;
}

// The member pointer lets one loop set whichever bool the matching row names. The stored value is
// needed because --no-settings clears its field while the other rows set theirs.
struct FlagOption {
    std::wstring_view name;
    bool Options::*field;
    bool value;
};

constexpr std::array<FlagOption, 18> kFlags = {{
    {L"--help", &Options::help, true},
    {L"--timing", &Options::timing, true},
    {L"--exit-after-first-frame", &Options::exit_after_first_frame, true},
    {L"--fullscreen", &Options::fullscreen, true},
    {L"--info", &Options::info, true},
    {L"--no-settings", &Options::use_settings, false},
    {L"--frame-stats", &Options::frame_stats, true},
    {L"--system-info", &Options::system_info, true},
    {L"--codec-info", &Options::codec_info, true},
    {L"--keys", &Options::keys, true},
    {L"--deps", &Options::deps, true},
    {L"--memory", &Options::memory, true},
    {L"--self-check", &Options::self_check, true},
    {L"--register", &Options::register_, true},
    {L"--unregister", &Options::unregister, true},
    {L"--install", &Options::install, true},
    {L"--uninstall", &Options::uninstall, true},
    {L"--legacy-dpi", &Options::legacy_dpi, true},
}};

// A valued option whose value is one of a few words, each standing for a field value.
struct Choice {
    std::wstring_view word;
    std::int32_t value;
};

// The cast lets one function serve bool, integer and RenderChoice fields, so the numbers listed
// for --render must agree with that enum. An unlisted or empty word keeps the field and is noted
// with its option, as in "--vsync maybe".
template <typename Field>
void set_choice(Options& options, Field& field, std::wstring_view name, const std::wstring& value,
                std::initializer_list<Choice> choices) {
    for (const Choice& choice : choices) {
        if (value == choice.word) {
            field = static_cast<Field>(choice.value);
            return;
        }
    }
    note_problem(options, std::wstring(name) + L" " + value);
}

void set_path(Options& options, std::wstring& field, std::wstring_view name,
              const std::wstring& value) {
    if (value.empty()) note_problem(options, std::wstring(name) + L" (경로 없음)");
    else field = value;
}

void set_count(Options& options, std::int32_t& field, std::wstring_view name,
               const std::wstring& value) {
    if (const auto number = parse_count(value)) field = *number;
    else note_problem(options, std::wstring(name) + L" " + value);
}

// Tries the valued options in their fixed order; false when none of them is this argument.
bool parse_valued(const std::vector<std::wstring>& args, std::size_t& i, Options& o) {
    std::wstring_view name;
    std::wstring value;
    // A match fills name and value and may move i on to the value's argument; a miss changes
    // nothing, so the chain below can go on testing.
    const auto is = [&](std::wstring_view candidate) {
        auto matched = match_valued_option(args, i, candidate);
        if (!matched) return false;
        name = candidate;
        value = std::move(*matched);
        return true;
    };
    if (is(L"--timing-csv")) set_path(o, o.timing_csv_path, name, value);
    else if (is(L"--render")) set_choice(o, o.render, name, value, {{L"software", 1}, {L"hardware", 2}, {L"gdi", 3}});
    else if (is(L"--vsync")) set_choice(o, o.vsync, name, value, {{L"on", 1}, {L"off", 0}});
    else if (is(L"--clear")) set_choice(o, o.clear_auto, name, value, {{L"always", 0}, {L"auto", 1}});
    else if (is(L"--downscale")) set_choice(o, o.downscale_quality, name, value, {{L"quality", 1}, {L"fast", 0}});
    else if (is(L"--zoom-filter")) set_choice(o, o.zoom_nearest, name, value, {{L"nearest", 1}, {L"linear", 0}});
    else if (is(L"--color")) set_choice(o, o.color, name, value, {{L"off", 0}, {L"on", 1}, {L"always", 2}});
    else if (is(L"--precision")) set_choice(o, o.precision, name, value, {{L"auto", 0}, {L"8bit", 1}});
    else if (is(L"--decode")) set_choice(o, o.decode_fit, name, value, {{L"fit", 1}, {L"full", 0}});
    else if (is(L"--summarize")) set_path(o, o.summarize_path, name, value);
    else if (is(L"--timing-mode")) set_choice(o, o.timing_mode, name, value, {{L"warm", 0}, {L"cold", 1}});
    else if (is(L"--transition-csv")) set_path(o, o.transition_csv_path, name, value);
    else if (is(L"--move-target")) set_path(o, o.move_target, name, value);
    else if (is(L"--cache-mb")) set_count(o, o.cache_mb, name, value);
    else if (is(L"--idle-cpu")) set_count(o, o.idle_cpu, name, value);
    else if (is(L"--prefetch")) set_count(o, o.prefetch, name, value);
    else if (is(L"--slideshow-ms")) set_count(o, o.slideshow_ms, name, value);
    else if (is(L"--auto-advance")) set_count(o, o.auto_advance, name, value);
    else return false;
    return true;
}

}  // namespace

Options option_defaults() { return Options{}; }

// Given to parse_options as its defaults, these hold until an argument overrides them. No flag
// clears fullscreen or info, so a remembered true stays true through parsing.
Options defaults_from_settings(const Settings& settings) {
    Options options = option_defaults();
    options.fullscreen = settings.fullscreen;
    options.downscale_quality = settings.downscale_quality;
    options.zoom_nearest = settings.zoom_nearest;
    options.color = settings.color;
    options.precision = settings.precision;
    options.info = settings.info;
    options.render = settings.render;
    options.move_target = settings.move_target;
    return options;
}

// Full screen, overlay and move target come from the window's closing state, not from the options
// the run was given. A new Settings field must be copied here as well, or its default is what gets
// remembered.
Settings settings_to_remember(const lx::core::ClosingWindow& window, const Options& options) {
    Settings s;
    s.x = window.rect.x;
    s.y = window.rect.y;
    s.width = window.rect.width;
    s.height = window.rect.height;
    s.maximized = window.maximized;
    s.fullscreen = window.fullscreen;
    s.info = window.info;
    s.keep_view = window.keep_view;
    s.background = window.background;
    s.enlarge_small = window.enlarge_small;
    s.wheel_job = window.wheel_job;
    s.downscale_quality = options.downscale_quality;
    s.zoom_nearest = options.zoom_nearest;
    s.color = options.color;
    s.precision = options.precision;
    s.render = options.render;
    s.confirm_delete = window.confirm_delete;
    s.sort = window.sort;
    s.move_target = window.move_target;
    return s;
}

std::optional<std::wstring> match_valued_option(const std::vector<std::wstring>& args,
                                                std::size_t& index, std::wstring_view name) {
    const std::wstring_view arg = args[index];
    // The size test wants at least one character after the equals sign. "--render=" therefore
    // matches nothing, here or below, and ends up noted as an unknown argument.
    if (arg.size() > name.size() + 1 && arg.starts_with(name) && arg[name.size()] == L'=') {
        return std::wstring(arg.substr(name.size() + 1));
    }
    if (arg != name) return std::nullopt;
    // In "--render --info" the value stays empty and --info is still parsed on its own. A value
    // that begins with a dash or slash has to be written as name=value.
    if (index + 1 < args.size() && !looks_like_option(args[index + 1])) {
        // Without this step the caller's loop would read the value again as a plain argument and
        // could take it for the path.
        ++index;
        return args[index];
    }
    // Empty rather than nullopt: the option was recognised, so the setter notes the lacking value
    // under the option's name.
    return std::wstring();
}

Options parse_options(const std::vector<std::wstring>& args, const Options& defaults) {
    Options options = defaults;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::wstring& arg = args[i];
        if (!looks_like_option(arg)) {
            // The first non-empty plain argument wins, and later ones are passed over without a
            // note.
            if (options.path.empty()) options.path = arg;
            continue;
        }
        bool known = false;
        for (const FlagOption& flag : kFlags) {
            if (arg == flag.name) {
                options.*flag.field = flag.value;
                known = true;
                break;
            }
        }
        if (!known) known = parse_valued(args, i, options);
        if (!known) note_problem(options, arg);
    }
    return options;
}

}  // namespace lx::app
