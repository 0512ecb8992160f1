/*
 * Asks GDI for the profile path of a device context, which the two handle functions obtain, pass
 * to profile_of_dc and give back.
 */
#include "src/win/colour/monitor_profile.h"

#include <vector>

namespace lx::win {

std::wstring profile_of_dc(HDC dc) {
    if (dc == nullptr) return {};
    DWORD length = 0;
    GetICMProfileW(dc, &length, nullptr);  // learns the length in characters
    if (length == 0) return {};
    std::vector<wchar_t> buffer(length, L'\0');
    if (!GetICMProfileW(dc, &length, buffer.data())) return {};
    // The reported length can count the terminator; left in, it would make equal paths compare as
    // different.
    std::wstring path(buffer.data(), buffer.size());
    const std::size_t nul = path.find(L'\0');
    if (nul != std::wstring::npos) path.resize(nul);
    return path;
}

std::wstring profile_for_window(HWND window) {
    if (window == nullptr) return {};
    HDC dc = GetDC(window);
    std::wstring path = profile_of_dc(dc);
    if (dc != nullptr) ReleaseDC(window, dc);
    return path;
}

std::wstring profile_for_monitor(HMONITOR monitor) {
    if (monitor == nullptr) return {};
    MONITORINFOEXW info = {};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return {};
    // A context made by CreateDCW is owned here and ends with DeleteDC, unlike the window's, which
    // is released.
    HDC dc = CreateDCW(L"DISPLAY", info.szDevice, nullptr, nullptr);
    std::wstring path = profile_of_dc(dc);
    if (dc != nullptr) DeleteDC(dc);
    return path;
}

}  // namespace lx::win
