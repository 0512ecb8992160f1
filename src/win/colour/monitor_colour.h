#pragma once
// The monitor the window is on and the colour profile the pictures are converted for. One step
// turns a monitor into its profile: a monitor other than the one remembered has its profile read,
// the same monitor costs nothing. With colour management off nothing is ever read. Only the
// window's thread uses it.

#include <windows.h>

#include <cstdint>
#include <string>

namespace lx::win {

class MonitorColour {
public:
    // `color_mode` as --color gives it: 0 off, 1 on, 2 always.
    explicit MonitorColour(std::int32_t color_mode) : mode_(color_mode) {}

    // The window (or, before it exists, the place it will appear) is on `monitor`: its profile is
    // read through the window's device context, or the monitor's own when `window` is null. True
    // when the profile now differs from the one before.
    bool move_to(HMONITOR monitor, HWND window);
    // Takes this profile as the monitor's; true when it differs from the one before.
    bool use(std::wstring profile);

    std::int32_t mode() const { return mode_; }
    // The profile file of the monitor; empty when none is known or colour management is off.
    const std::wstring& profile() const { return profile_; }

private:
    std::int32_t mode_;
    HMONITOR monitor_ = nullptr;
    std::wstring profile_;
};

}  // namespace lx::win
