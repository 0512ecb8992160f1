/*
 * Gathers facts about the machine from the registry, Win32 calls and the attached displays into
 * one SystemInfo, which system_info_report_text() hands on to be formatted. The queries do not
 * depend on each other, so one that fails leaves its own value empty, zero or at its default and
 * the others still run. No result is kept here between calls.
 */
#include "src/win/measure/system_facts.h"

#include <windows.h>

#include "lx/core/measure/build_kind.h"
#include "src/win/window/dpi.h"

namespace lx::win {

namespace {

constexpr const wchar_t* kVersionKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

std::wstring registry_text(const wchar_t* value) {
    wchar_t buffer[256] = {};  // 512 bytes
    DWORD bytes = sizeof buffer;
    // On entry `bytes` is the buffer's capacity in bytes, not characters. Text that does not fit
    // with its terminator makes the call fail, so it reads as empty, just like a missing value or
    // one of another type.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kVersionKey, value, RRF_RT_REG_SZ, nullptr, buffer, &bytes) != ERROR_SUCCESS) {
        return {};
    }
    // The stored text ends in a terminator; RegGetValueW also terminates it when it did not.
    return std::wstring(buffer);
}

std::uint32_t registry_number(const wchar_t* value) {
    DWORD number = 0;
    DWORD bytes = sizeof number;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kVersionKey, value, RRF_RT_REG_DWORD, nullptr, &number, &bytes) != ERROR_SUCCESS) {
        return 0;
    }
    return number;
}

}  // namespace

bool running_under_wine() {
    // ntdll is already mapped into every process, so this only looks the handle up: no reference
    // is taken and none has to be released.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::vector<lx::reports::DisplayDevice> list_display_devices() {
    std::vector<lx::reports::DisplayDevice> displays;
    for (DWORD i = 0;; ++i) {
        DISPLAY_DEVICEW device{};
        // The call reads `cb` to learn which version of the structure it was given, so it must be
        // set before each call.
        device.cb = sizeof device;
        if (!EnumDisplayDevicesW(nullptr, i, &device, 0)) break;
        // Skips instead of stopping, since an attached display may follow a detached one; only a
        // failed enumeration ends the loop.
        if (!(device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP)) continue;
        lx::reports::DisplayDevice d;
        d.adapter = device.DeviceString;
        d.primary = (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0;
        DEVMODEW mode{};
        mode.dmSize = sizeof mode;
        // A display whose mode cannot be read is still listed, with the size and rate that a new
        // DisplayDevice starts with.
        if (EnumDisplaySettingsW(device.DeviceName, ENUM_CURRENT_SETTINGS, &mode)) {
            d.width = static_cast<std::int32_t>(mode.dmPelsWidth);
            d.height = static_cast<std::int32_t>(mode.dmPelsHeight);
            d.refresh_hz = static_cast<std::int32_t>(mode.dmDisplayFrequency);
        }
        displays.push_back(std::move(d));
    }
    return displays;
}

std::int32_t primary_refresh_hz() {
    const std::vector<lx::reports::DisplayDevice> displays = list_display_devices();
    return lx::reports::primary_refresh_hz(displays);
}

lx::reports::SystemInfo collect_system_info(int dpi_awareness_mode, lx::core::RenderChoice render) {
    lx::reports::SystemInfo info;
    info.product_name = registry_text(L"ProductName");
    info.display_version = registry_text(L"DisplayVersion");
    info.build = lx::reports::parse_build_number(registry_text(L"CurrentBuildNumber"));
    info.ubr = registry_number(L"UBR");

    SYSTEM_INFO system{};
    // The native variant reports the real processor's architecture even to a 32-bit process on
    // 64-bit Windows, where GetSystemInfo would describe the emulated one.
    GetNativeSystemInfo(&system);
    info.architecture = lx::reports::architecture_from_code(system.wProcessorArchitecture);
    info.logical_processors = system.dwNumberOfProcessors;

    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    if (GlobalMemoryStatusEx(&memory)) info.total_memory = memory.ullTotalPhys;

    info.dpi = system_dpi();
    info.dpi_awareness = dpi_awareness_mode;
    info.displays = list_display_devices();
    info.under_wine = running_under_wine();
    info.render = render;
    info.debug_build = lx::core::debug_build;
    return info;
}

std::string system_info_report_text(int dpi_awareness_mode, lx::core::RenderChoice render) {
    return lx::reports::system_info_report(collect_system_info(dpi_awareness_mode, render));
}

}  // namespace lx::win
