#include "src/win/draw/gdi_text_panel.h"

#include <algorithm>
#include <cmath>

#include "lx/core/decode/pixel_ops.h"

namespace lx::win {
namespace {

constexpr float panel_opacity = 0.45f;
// White at 0.95 and black at 0.55 over the dark panel, as solid colours: GDI text has no alpha.
constexpr COLORREF text_colour = RGB(243, 243, 243);
constexpr COLORREF shadow_colour = RGB(0, 0, 0);

}  // namespace

bool GdiTextPanel::set_lines(std::vector<std::wstring> lines) {
    if (lines == lines_) return false;
    lines_ = std::move(lines);
    dirty_ = true;
    return true;
}

bool GdiTextPanel::ensure_measures(HDC dc, float max_width, const lx::core::OverlaySizes& sizes) {
    if (!dirty_ && max_width == measured_width_) return true;
    widths_.clear();
    heights_.clear();

    // The key column: every description starts past the widest text before a tab.
    SelectObject(dc, faces_.body());
    float widest_key = 0.0f;
    bool tabbed = false;
    for (std::size_t i = 1; i < lines_.size(); ++i) {
        const std::size_t tab = lines_[i].find(L'\t');
        if (tab == std::wstring::npos) continue;
        tabbed = true;
        SIZE key{};
        if (GetTextExtentPoint32W(dc, lines_[i].c_str(), static_cast<int>(tab), &key)) {
            widest_key = std::max(widest_key, static_cast<float>(key.cx));
        }
    }
    tab_stop_ = tabbed && widest_key > 0.0f
                    ? static_cast<int>(std::lround(lx::core::overlay_description_column(widest_key, sizes)))
                    : 0;

    for (std::size_t i = 0; i < lines_.size(); ++i) {
        SelectObject(dc, i == 0 ? faces_.first() : faces_.body());
        TEXTMETRICW metrics{};
        if (!GetTextMetricsW(dc, &metrics)) return false;
        const std::wstring& line = lines_[i];
        float width = 0.0f;
        if (!line.empty()) {
            const int stops = tab_stop_ > 0 ? 1 : 0;
            const DWORD extent =
                GetTabbedTextExtentW(dc, line.c_str(), static_cast<int>(line.size()), stops, &tab_stop_);
            if (extent == 0) return false;
            width = static_cast<float>(LOWORD(extent));
        }
        widths_.push_back(width);
        heights_.push_back(static_cast<float>(metrics.tmHeight));
    }
    dirty_ = false;
    measured_width_ = max_width;
    ++layout_builds_;
    return true;
}

void GdiTextPanel::draw(HDC dc, std::span<std::uint32_t> pixels, lx::core::PixelSize client_size,
                        std::uint32_t dpi) {
    if (dc == nullptr || lines_.empty() || !client_size.valid()) return;
    const lx::core::OverlaySizes sizes = lx::core::overlay_sizes(dpi);
    bool remade = false;
    if (!faces_.ensure(sizes.title_font, sizes.body_font, remade)) return;
    if (remade) dirty_ = true;
    const float max_width = lx::core::overlay_text_width(client_size.width, sizes);
    if (max_width <= 0.0f) return;
    const int saved = SaveDC(dc);
    if (saved == 0) return;
    if (ensure_measures(dc, max_width, sizes)) {
        const float widest = widths_.empty() ? 0.0f : *std::max_element(widths_.begin(), widths_.end());
        const lx::core::OverlayPlacement placement =
            lx::core::place_overlay(sizes, client_size.height, widest, heights_);
        GdiFlush();
        lx::core::shade_rounded_rect(pixels, client_size.width, client_size.height, client_size.width,
                                     placement.panel, sizes.radius, panel_opacity);

        // Each line is cut at the width it may take, as the Direct2D panel's layouts are.
        const int left = static_cast<int>(std::lround(placement.text_left));
        const int shadow = std::max(1, static_cast<int>(std::lround(sizes.shadow)));
        IntersectClipRect(dc, left, 0, left + static_cast<int>(std::lround(max_width)) + shadow, client_size.height);
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        const int stops = tab_stop_ > 0 ? 1 : 0;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::wstring& line = lines_[i];
            const int top = static_cast<int>(std::lround(placement.line_tops[i]));
            SelectObject(dc, i == 0 ? faces_.first() : faces_.body());
            SetTextColor(dc, shadow_colour);
            TabbedTextOutW(dc, left + shadow, top + shadow, line.c_str(), static_cast<int>(line.size()), stops,
                           &tab_stop_, left + shadow);
            SetTextColor(dc, text_colour);
            TabbedTextOutW(dc, left, top, line.c_str(), static_cast<int>(line.size()), stops, &tab_stop_, left);
        }
    }
    RestoreDC(dc, saved);
}

}  // namespace lx::win
