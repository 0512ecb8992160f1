/*
 * Turns a change of monitor into a change of profile, reporting true only when the profile's path
 * differs.
 */
#include "src/win/colour/monitor_colour.h"

#include <utility>

#include "src/win/colour/monitor_profile.h"

namespace lx::win {

bool MonitorColour::move_to(HMONITOR monitor, HWND window) {
    if (mode_ == 0 || monitor == monitor_) return false;
    // Remembered before the read, so a monitor that gives no profile is not asked again on each
    // call.
    monitor_ = monitor;
    return use(window != nullptr ? profile_for_window(window) : profile_for_monitor(monitor));
}

bool MonitorColour::use(std::wstring profile) {
    if (mode_ == 0 || profile == profile_) return false;
    profile_ = std::move(profile);
    return true;
}

}  // namespace lx::win
