/*
 * Reads and writes the settings text, one key=value pair per line. parse_settings starts from the
 * defaults and hands each trimmed pair to apply, which sets the field belonging to that key;
 * unknown keys and refused values change nothing, so a partly bad text still gives usable
 * settings. format_settings writes the same keys and words back, so a key added to one side has to
 * be added to the other, or the choice is lost between runs.
 */
#include "src/app/settings.h"

#include <cstdint>

#include "lx/core/text/utf8.h"

namespace lx::app {
namespace {

// The carriage return is included so that lines ending in CR LF leave none in the value. Bytes of
// multi-byte UTF-8 characters are not among these four, so trimming cannot cut one apart.
bool is_trimmed_byte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An optional sign and at least one digit, nothing else, and a value that fits 32 bits signed.
// A number outside that range is refused like any other bad value rather than wrapped.
std::optional<std::int32_t> parse_int32(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches a lone sign as well as an empty value.
    if (text.empty()) return std::nullopt;
    // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not.
    const std::int64_t limit = negative ? std::int64_t{INT32_MAX} + 1 : std::int64_t{INT32_MAX};
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so the value is at most 2147483648 before the next
        // multiplication and 64 bits cannot overflow, however long the text.
        if (value > limit) return std::nullopt;
    }
    // Negated while still 64 bits wide, because 2147483648 itself does not fit the result type.
    return static_cast<std::int32_t>(negative ? -value : value);
}

// A refused number keeps what the field held: the default, or the value from an earlier line with
// the same key.
void set_int(std::int32_t& field, std::string_view value) {
    if (const auto number = parse_int32(value)) field = *number;
}

void set_bool(bool& field, std::string_view value) {
    if (const auto flag = settings_bool(value)) field = *flag;
}

void set_choice(bool& field, std::string_view value, std::string_view when_true,
                std::string_view when_false) {
    if (value == when_true) field = true;
    else if (value == when_false) field = false;
}

// Keys are compared whole and with case, and an unknown one falls through the chain. When a key
// appears twice, the later accepted value wins.
void apply(Settings& s, std::string_view key, std::string_view value) {
    if (key == "window.x") set_int(s.x, value);
    else if (key == "window.y") set_int(s.y, value);
    else if (key == "window.width") set_int(s.width, value);
    else if (key == "window.height") set_int(s.height, value);
    else if (key == "window.maximized") set_bool(s.maximized, value);
    else if (key == "view.fullscreen") set_bool(s.fullscreen, value);
    else if (key == "view.info") set_bool(s.info, value);
    else if (key == "view.keep") set_bool(s.keep_view, value);
    else if (key == "image.downscale") set_choice(s.downscale_quality, value, "quality", "fast");
    else if (key == "image.zoom-filter") set_choice(s.zoom_nearest, value, "nearest", "linear");
    else if (key == "image.color") {
        // These numbers must mean the same as in Options::color, since defaults_from_settings
        // copies them over unchanged.
        if (value == "off") s.color = 0;
        else if (value == "on") s.color = 1;
        else if (value == "always") s.color = 2;
    } else if (key == "image.precision") {
        if (value == "auto") s.precision = 0;
        else if (value == "8bit") s.precision = 1;
    } else if (key == "delete.confirm") {
        set_bool(s.confirm_delete, value);
    } else if (key == "move.target") {
        s.move_target = lx::core::from_utf8(value);
    } else if (key == "image.render") {
        if (const auto choice = lx::core::render_from_word(value)) s.render = *choice;
    } else if (key == "view.sort") {
        if (const auto order = lx::core::sort_key_from_word(value)) s.sort.key = *order;
    } else if (key == "view.sort-reversed") {
        set_bool(s.sort.reversed, value);
    } else if (key == "view.background") {
        if (const auto background = lx::core::background_from_word(value)) s.background = *background;
    } else if (key == "view.enlarge") {
        set_bool(s.enlarge_small, value);
    } else if (key == "view.wheel") {
        if (value == "flip") s.wheel_job = lx::core::WheelJob::flip;
        else if (value == "zoom") s.wheel_job = lx::core::WheelJob::zoom;
    }
}

}  // namespace

// The result is a view into the same bytes and is valid only as long as they are. Text of nothing
// but blanks comes back empty.
std::string_view trim(std::string_view text) {
    while (!text.empty() && is_trimmed_byte(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_trimmed_byte(text.back())) text.remove_suffix(1);
    return text;
}

// An unknown word, including one in capitals such as "True", gives nullopt rather than false, so
// set_bool can leave the field alone.
std::optional<bool> settings_bool(std::string_view value) {
    if (value == "1" || value == "true" || value == "on" || value == "yes") return true;
    if (value == "0" || value == "false" || value == "off" || value == "no") return false;
    return std::nullopt;
}

Settings parse_settings(std::string_view bytes) {
    Settings settings;
    for (;;) {
        const std::size_t feed = bytes.find('\n');
        // On the last line feed is npos and substr takes all that remains, so a line without a
        // line end is still read.
        const std::string_view line = trim(bytes.substr(0, feed));
        if (!line.empty() && line.front() != '#') {
            // Only the first equals sign splits, so a folder named a=b survives in move.target.
            const std::size_t equals = line.find('=');
            if (equals != std::string_view::npos) {
                const std::string_view key = trim(line.substr(0, equals));
                if (!key.empty()) apply(settings, key, trim(line.substr(equals + 1)));
            }
        }
        if (feed == std::string_view::npos) break;
        bytes.remove_prefix(feed + 1);
    }
    // Tested after the loop because the keys may come in any order. A negative size discards the
    // position too, while a negative x or y alone is kept.
    if (settings.width < 0 || settings.height < 0) {
        settings.x = settings.y = settings.width = settings.height = 0;
    }
    return settings;
}

std::string format_settings(const Settings& s) {
    const auto number = [](std::int32_t v) { return std::to_string(v); };
    const auto flag = [](bool v) { return std::string(v ? "1" : "0"); };
    // Any number other than 0 or 2 is written as "on", so the line holds a word that apply
    // accepts.
    const char* color = s.color == 0 ? "off" : s.color == 2 ? "always" : "on";
    std::string text;
    text += "# 뵹 Vesk 설정\n";
    text += "# 이 파일이 없으면 기본값으로 동작한다. 모르는 줄은 건너뛴다.\n";
    text += "window.x=" + number(s.x) + "\n";
    text += "window.y=" + number(s.y) + "\n";
    text += "window.width=" + number(s.width) + "\n";
    text += "window.height=" + number(s.height) + "\n";
    text += "window.maximized=" + flag(s.maximized) + "\n";
    text += "view.fullscreen=" + flag(s.fullscreen) + "\n";
    text += "view.info=" + flag(s.info) + "\n";
    text += "view.keep=" + flag(s.keep_view) + "\n";
    text += std::string("image.downscale=") + (s.downscale_quality ? "quality" : "fast") + "\n";
    text += std::string("image.zoom-filter=") + (s.zoom_nearest ? "nearest" : "linear") + "\n";
    text += std::string("image.color=") + color + "\n";
    text += std::string("image.precision=") + (s.precision == 1 ? "8bit" : "auto") + "\n";
    text += "image.render=" + std::string(lx::core::render_word(s.render)) + "\n";
    text += "delete.confirm=" + flag(s.confirm_delete) + "\n";
    text += "view.sort=" + std::string(lx::core::sort_key_word(s.sort.key)) + "\n";
    text += "view.sort-reversed=" + flag(s.sort.reversed) + "\n";
    // Written once chosen. A path keeps its spaces inside and the line's end is its end; a line feed
    // in it would start a line of its own, so such a folder is not remembered.
    if (!s.move_target.empty() && s.move_target.find_first_of(L"\r\n") == std::wstring::npos) {
        text += "move.target=" + lx::core::to_utf8(s.move_target) + "\n";
    }
    text += "view.background=" + std::string(lx::core::background_word(s.background)) + "\n";
    text += "view.enlarge=" + flag(s.enlarge_small) + "\n";
    text += std::string("view.wheel=") + (s.wheel_job == lx::core::WheelJob::zoom ? "zoom" : "flip") + "\n";
    return text;
}

}  // namespace lx::app
