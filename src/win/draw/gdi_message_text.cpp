/*
 * Draws the message lines straight onto a device context with GDI text calls. Drawing takes the
 * fonts for the DPI, measures the lines with them, lets the shared layout code place them, then
 * writes them out, all between saving and restoring the context. A failed step before the writing
 * leaves the message undrawn.
 */
#include "src/win/draw/gdi_message_text.h"

#include <cmath>

#include "lx/core/text/message_layout.h"

namespace lx::win {
namespace {

// The Direct2D presenter's colours over the dark background, as solid colours: GDI text has no alpha.
constexpr COLORREF first_colour = RGB(244, 244, 244);
constexpr COLORREF colour = RGB(209, 209, 214);

}  // namespace

GdiMessageText::GdiMessageText() : first_colour_(first_colour), colour_(colour) {}

void GdiMessageText::set_colours(std::uint32_t first, std::uint32_t rest) {
    // COLORREF keeps red in its lowest byte, so the channels are picked out one by one and alpha
    // is dropped: 0xFFD1D1D6 gives RGB(209, 209, 214).
    const auto gdi = [](std::uint32_t c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); };
    first_colour_ = gdi(first);
    colour_ = gdi(rest);
}

bool GdiMessageText::set_lines(std::vector<std::wstring> lines) {
    if (lines == lines_) return false;
    lines_ = std::move(lines);
    return true;
}

void GdiMessageText::draw(HDC dc, lx::core::PixelSize client_size, std::uint32_t dpi) {
    if (dc == nullptr || lines_.empty() || !client_size.valid()) return;
    const lx::core::MessageSizes sizes = lx::core::message_sizes(dpi);
    bool remade = false;
    if (!faces_.ensure(sizes.first_font, sizes.font, remade)) return;
    const float max_width = lx::core::message_text_width(client_size.width, sizes);
    if (max_width <= 0.0f) return;
    // The restore at the end puts back font, colours, alignment and clip together. It also
    // deselects the faces, so that they can be deleted when the DPI changes.
    const int saved = SaveDC(dc);
    if (saved == 0) return;
    // Measured at every paint: a message is up only while no picture is, so nothing waits on it.
    std::vector<float> widths;
    std::vector<float> heights;
    bool measured = true;
    for (std::size_t i = 0; i < lines_.size() && measured; ++i) {
        SelectObject(dc, i == 0 ? faces_.first() : faces_.body());
        TEXTMETRICW metrics{};
        SIZE extent{};
        measured = GetTextMetricsW(dc, &metrics) &&
                   GetTextExtentPoint32W(dc, lines_[i].c_str(), static_cast<int>(lines_[i].size()), &extent);
        widths.push_back(static_cast<float>(extent.cx));
        heights.push_back(static_cast<float>(metrics.tmHeight));
    }
    if (measured) {
        const lx::core::MessagePlacement placement = lx::core::place_message(client_size, sizes, widths, heights);
        const int margin = static_cast<int>(std::lround(sizes.margin));
        // Text is not wrapped or shortened, so the clip is what cuts a line that is too wide at
        // the margins.
        IntersectClipRect(dc, margin, 0, client_size.width - margin, client_size.height);
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            // An empty line writes nothing but was measured with its font's height, so the indices
            // into the placement still match.
            if (lines_[i].empty()) continue;
            SelectObject(dc, i == 0 ? faces_.first() : faces_.body());
            SetTextColor(dc, i == 0 ? first_colour_ : colour_);
            TextOutW(dc, static_cast<int>(std::lround(placement.lefts[i])), static_cast<int>(std::lround(placement.tops[i])),
                     lines_[i].c_str(), static_cast<int>(lines_[i].size()));
        }
    }
    RestoreDC(dc, saved);
}

}  // namespace lx::win
