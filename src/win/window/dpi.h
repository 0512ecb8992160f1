#pragma once
// Process DPI awareness and the DPI queries of the window, with the newer user32 functions looked
// up at run time (they are missing on older systems).

#include <windows.h>

namespace lx::win {

// Process-wide, written once by the entry before any window exists.
extern bool legacy_dpi;
// 0: per-monitor v2; 1: system-aware through SetProcessDPIAware; 2: neither call succeeded.
extern int dpi_awareness_mode;

// Per monitor (v2) unless `legacy_dpi` is set or unavailable, else system-aware; sets dpi_awareness_mode.
void set_dpi_awareness();

int system_dpi();
int window_dpi(HWND window);
void adjust_frame(RECT& rect, DWORD style, DWORD ex_style, int dpi);

}  // namespace lx::win
