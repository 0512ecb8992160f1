#pragma once
// Which presenter draws the window: Direct2D on a software or a hardware target, or GDI. Left to
// the program, the choice is Direct2D's software target, except under Wine, where every Direct2D
// frame reaches the screen a fifth of a second after it is drawn and GDI frames reach it at once.

#include <cstdint>
#include <optional>
#include <string_view>

namespace lx::core {

enum class RenderChoice : std::int32_t { automatic = 0, software = 1, hardware = 2, gdi = 3 };

// The road a start takes: never `automatic`.
RenderChoice resolve_render(RenderChoice asked, bool under_wine);

// The word of the option and of the settings file: "auto", "software", "hardware", "gdi".
std::string_view render_word(RenderChoice choice);
std::optional<RenderChoice> render_from_word(std::string_view word);

// Which presenter a start given `asked` (by --render or the settings file; `automatic` when neither
// says) draws with, and why: the rest of one line of the system-information report, UTF-8, "\n".
std::string_view render_reason(RenderChoice asked, bool under_wine);

}  // namespace lx::core
