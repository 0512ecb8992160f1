#pragma once
// A message drawn with GDI's own text functions in the picture's place, for the GDI presenter: the
// same lines, sizes and places as the Direct2D presenter's (lx/core/text/message_layout), light on the
// background, each cut at the width the window leaves it. Only the window's thread uses it.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lx/core/view/viewport.h"
#include "src/win/draw/gdi_faces.h"

namespace lx::win {

class GdiMessageText {
public:
    GdiMessageText();
    // True when the lines differ from the current ones.
    bool set_lines(std::vector<std::wstring> lines);
    const std::vector<std::wstring>& lines() const { return lines_; }
    // Draws on `dc`; any failure leaves the message out of this frame.
    void draw(HDC dc, lx::core::PixelSize client_size, std::uint32_t dpi);
    // The colours of the first line and of the others (0xAARRGGBB), for the background under them.
    void set_colours(std::uint32_t first, std::uint32_t rest);

private:
    COLORREF first_colour_;
    COLORREF colour_;
    GdiFaces faces_;
    std::vector<std::wstring> lines_;
};

}  // namespace lx::win
