#pragma once
// The facts about the machine that decide how the viewer's measurements must be read, and the
// report that names them. The Windows side fills the record; everything here is portable.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lx/core/window/render_choice.h"

namespace lx::reports {

struct DisplayDevice {
    std::wstring adapter;  // the device's description
    bool primary = false;
    std::int32_t width = 0;  // current mode; 0 when the settings cannot be read
    std::int32_t height = 0;
    std::int32_t refresh_hz = 0;
};

enum class Architecture { x64, arm64, x86, unrecognised };

struct SystemInfo {
    std::wstring product_name;  // empty when missing
    std::wstring display_version;
    std::uint32_t build = 0;  // 0 when unknown
    std::uint32_t ubr = 0;    // update build revision, 0 when missing
    Architecture architecture = Architecture::unrecognised;
    std::uint32_t logical_processors = 0;
    std::uint64_t total_memory = 0;  // bytes, 0 when unavailable
    std::int32_t dpi = 0;
    std::int32_t dpi_awareness = 2;  // 0 per-monitor v2, 1 system-aware fallback, 2 none
    std::vector<DisplayDevice> displays;
    bool debug_build = false;  // built without optimisation
    bool under_wine = false;   // ntdll exports wine_get_version
    lx::core::RenderChoice render = lx::core::RenderChoice::automatic;  // as a start would be given it
};

// The registry's build number text as a number: 0 when empty, when it holds anything but the
// digits 0-9, or when it does not fit in 32 bits.
std::uint32_t parse_build_number(std::wstring_view text);

// The processor architecture code of the system information record (9 AMD64, 12 ARM64, 0 Intel).
Architecture architecture_from_code(std::uint16_t code);

// The product name, corrected to "Windows 11" from build 22000 on, where the registry keeps the
// older name.
std::wstring windows_name(const SystemInfo& info);

// The refresh rate of the first primary display; 0 when there is none or it reports the hardware
// default (0 or 1).
std::int32_t primary_refresh_hz(std::span<const DisplayDevice> displays);

// The whole report as UTF-8.
std::string system_info_report(const SystemInfo& info);

}  // namespace lx::reports
