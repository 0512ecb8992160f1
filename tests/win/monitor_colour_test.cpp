// The monitor-to-profile step: read once per monitor, never with colour management off, and a
// change reported only when the profile differs.

#include "src/win/colour/monitor_colour.h"

#include <gtest/gtest.h>

namespace lx::win {
namespace {

TEST(MonitorColour, ProfileIsReadOncePerMonitorAndNeverWhenColourIsOff) {
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    ASSERT_NE(primary, nullptr);

    MonitorColour off(0);
    EXPECT_FALSE(off.use(L"C:\\profile.icc"));
    EXPECT_FALSE(off.move_to(primary, nullptr));
    EXPECT_EQ(off.profile(), L"");

    MonitorColour on(1);
    EXPECT_TRUE(on.use(L"C:\\a.icc"));
    EXPECT_FALSE(on.use(L"C:\\a.icc")) << "the same profile again is no change";
    // The primary monitor's own profile (none under a virtual display) replaces the one given.
    const bool changed = on.move_to(primary, nullptr);
    const std::wstring read = on.profile();
    EXPECT_EQ(changed, read != L"C:\\a.icc");
    EXPECT_TRUE(on.use(L"C:\\b.icc"));
    EXPECT_FALSE(on.move_to(primary, nullptr)) << "the same monitor is not read again";
    EXPECT_EQ(on.profile(), L"C:\\b.icc");
}

}  // namespace
}  // namespace lx::win
