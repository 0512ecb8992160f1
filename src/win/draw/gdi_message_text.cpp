#include "src/win/draw/gdi_message_text.h"

#include <cmath>

#include "lx/core/text/message_layout.h"

namespace lx::win {
namespace {

constexpr wchar_t font_family[] = L"Segoe UI";  // as the text panel's
// The Direct2D presenter's colours over the background, as solid colours: GDI text has no alpha.
constexpr COLORREF first_colour = RGB(244, 244, 244);
constexpr COLORREF colour = RGB(209, 209, 214);

HFONT make_font(float size, int weight) {
    return CreateFontW(-static_cast<int>(std::lround(size)), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       font_family);
}

}  // namespace

bool GdiMessageText::set_lines(std::vector<std::wstring> lines) {
    if (lines == lines_) return false;
    lines_ = std::move(lines);
    return true;
}

void GdiMessageText::release_fonts() {
    if (first_font_ != nullptr) DeleteObject(first_font_);
    if (font_ != nullptr) DeleteObject(font_);
    first_font_ = nullptr;
    font_ = nullptr;
    font_dpi_ = 0;
}

bool GdiMessageText::ensure_fonts(std::uint32_t dpi) {
    if (first_font_ != nullptr && font_ != nullptr && font_dpi_ == dpi) return true;
    release_fonts();
    const lx::core::MessageSizes sizes = lx::core::message_sizes(dpi);
    first_font_ = make_font(sizes.first_font, FW_SEMIBOLD);
    font_ = make_font(sizes.font, FW_NORMAL);
    if (first_font_ == nullptr || font_ == nullptr) {
        release_fonts();
        return false;
    }
    font_dpi_ = dpi;
    return true;
}

void GdiMessageText::draw(HDC dc, lx::core::PixelSize client_size, std::uint32_t dpi) {
    if (dc == nullptr || lines_.empty() || !client_size.valid()) return;
    if (!ensure_fonts(dpi)) return;
    const lx::core::MessageSizes sizes = lx::core::message_sizes(dpi);
    const float max_width = lx::core::message_text_width(client_size.width, sizes);
    if (max_width <= 0.0f) return;
    const int saved = SaveDC(dc);
    if (saved == 0) return;
    // Measured at every paint: a message is up only while no picture is, so nothing waits on it.
    std::vector<float> widths;
    std::vector<float> heights;
    bool measured = true;
    for (std::size_t i = 0; i < lines_.size() && measured; ++i) {
        SelectObject(dc, i == 0 ? first_font_ : font_);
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
        IntersectClipRect(dc, margin, 0, client_size.width - margin, client_size.height);
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (lines_[i].empty()) continue;
            SelectObject(dc, i == 0 ? first_font_ : font_);
            SetTextColor(dc, i == 0 ? first_colour : colour);
            TextOutW(dc, static_cast<int>(std::lround(placement.lefts[i])), static_cast<int>(std::lround(placement.tops[i])),
                     lines_[i].c_str(), static_cast<int>(lines_[i].size()));
        }
    }
    RestoreDC(dc, saved);
}

}  // namespace lx::win
