// Arbitrary bytes as the settings file: parsing never fails, yields values the viewer accepts,
// and what it yields survives being written and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "src/app/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using lx::app::Settings;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Settings s = lx::app::parse_settings(bytes);
    if (s.width < 0 || s.height < 0) std::abort();
    if (s.color < 0 || s.color > 2 || s.precision < 0 || s.precision > 1) std::abort();

    const Settings again = lx::app::parse_settings(lx::app::format_settings(s));
    if (again.x != s.x || again.y != s.y || again.width != s.width || again.height != s.height ||
        again.maximized != s.maximized || again.fullscreen != s.fullscreen || again.info != s.info ||
        again.downscale_quality != s.downscale_quality || again.zoom_nearest != s.zoom_nearest ||
        again.color != s.color || again.precision != s.precision) {
        std::abort();
    }
    return 0;
}
