#include "src/win/draw/gdi_text_panel.h"

#include <algorithm>
#include <cmath>
#include <string_view>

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

// Fills measured_ with one entry per line in the fonts faces_ holds now, so it has to run again
// after faces_.ensure() changes them. It leaves the last line's font selected in dc; draw() undoes
// that with RestoreDC.
bool GdiTextPanel::measure(HDC dc) {
    measured_.clear();
    const auto extent = [&](std::wstring_view text, float& width) {
        SIZE size{};
        if (text.empty()) return true;
        if (!GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size)) return false;
        width = static_cast<float>(size.cx);
        return true;
    };
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        SelectObject(dc, i == 0 ? faces_.first() : faces_.body());
        TEXTMETRICW metrics{};
        if (!GetTextMetricsW(dc, &metrics)) return false;
        const std::wstring_view line = lines_[i];
        // The first line is the heading; any other "key<TAB>description" is measured in two parts.
        const std::size_t tab = i == 0 ? std::wstring_view::npos : line.find(L'\t');
        lx::core::OverlayLine measured;
        measured.height = static_cast<float>(metrics.tmHeight);
        if (tab == std::wstring_view::npos) {
            if (!extent(line, measured.width)) return false;
        } else {
            // With F1, a tab and Help, tab is 2: substr(0, 2) measures F1 and substr(3) measures
            // Help. An empty key keeps the 0 set here, as extent() leaves the width of empty text
            // alone.
            measured.key_width = 0.0f;
            if (!extent(line.substr(0, tab), measured.key_width) || !extent(line.substr(tab + 1), measured.width))
                return false;
        }
        measured_.push_back(measured);
    }
    return true;
}

bool GdiTextPanel::fit_lines(HDC dc, lx::core::PixelSize client_size, std::uint32_t dpi) {
    if (!dirty_ && client_size == fitted_client_ && dpi == fitted_dpi_) return true;
    const lx::core::OverlaySizes own = lx::core::overlay_sizes(dpi);
    bool remade = false;
    if (!faces_.ensure(own.title_font, own.body_font, remade) || !measure(dc)) return false;
    fit_ = lx::core::fit_overlay(own, client_size, measured_);
    // At scale 1 the first measurements already hold; otherwise the fonts and measured_ are made
    // to match fit_.scale, which draw() applies to its sizes too.
    if (fit_.scale != 1.0f) {
        const lx::core::OverlaySizes sizes = lx::core::scaled_overlay_sizes(own, fit_.scale);
        if (!faces_.ensure(sizes.title_font, sizes.body_font, remade) || !measure(dc)) return false;
    }
    dirty_ = false;
    fitted_client_ = client_size;
    fitted_dpi_ = dpi;
    ++layout_builds_;
    return true;
}

void GdiTextPanel::draw(HDC dc, std::span<std::uint32_t> pixels, lx::core::PixelSize client_size,
                        std::uint32_t dpi) {
    if (dc == nullptr || lines_.empty() || !client_size.valid()) return;
    if (lx::core::overlay_text_width(client_size.width, lx::core::overlay_sizes(dpi)) <= 0.0f) return;
    // Saved before fit_lines(), which already selects fonts; the clip, colours and text modes set
    // below go back with them.
    const int saved = SaveDC(dc);
    if (saved == 0) return;
    if (fit_lines(dc, client_size, dpi)) {
        const lx::core::OverlaySizes sizes = lx::core::scaled_overlay_sizes(lx::core::overlay_sizes(dpi), fit_.scale);
        const float max_width = std::max(lx::core::overlay_text_width(client_size.width, sizes), 1.0f);
        const lx::core::OverlayPlacement placement =
            lx::core::place_overlay(sizes, client_size.height, measured_, fit_);
        // GDI may still hold batched drawing for this bitmap; it has to land before the pixels are
        // shaded directly, or it could cover the panel.
        GdiFlush();
        lx::core::shade_rounded_rect(pixels, client_size.width, client_size.height, client_size.width,
                                     placement.panel, sizes.radius, panel_opacity);

        // Each line is cut at the width it may take, as the Direct2D panel's layouts are.
        const int left = static_cast<int>(std::lround(placement.text_left));
        const int shadow = std::max(1, static_cast<int>(std::lround(sizes.shadow)));
        // The extra shadow pixels at the right keep the shadow of text that just fills max_width:
        // left 20, width 300 and shadow 2 clip at 322.
        IntersectClipRect(dc, left, 0, left + static_cast<int>(std::lround(max_width)) + shadow, client_size.height);
        // Otherwise each TextOutW would fill the box behind its text with the background colour,
        // over the panel and the shadow.
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        const auto text_at = [&](float x, float y, std::wstring_view text) {
            const int px = static_cast<int>(std::lround(x));
            const int py = static_cast<int>(std::lround(y));
            SetTextColor(dc, shadow_colour);
            TextOutW(dc, px + shadow, py + shadow, text.data(), static_cast<int>(text.size()));
            SetTextColor(dc, text_colour);
            TextOutW(dc, px, py, text.data(), static_cast<int>(text.size()));
        };
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::wstring_view line = lines_[i];
            SelectObject(dc, i == 0 ? faces_.first() : faces_.body());
            const float top = placement.line_tops[i];
            if (measured_[i].keyed()) {
                const std::size_t tab = line.find(L'\t');
                text_at(placement.line_lefts[i], top, line.substr(0, tab));
                text_at(placement.description_lefts[i], top, line.substr(tab + 1));
            } else {
                text_at(placement.line_lefts[i], top, line);
            }
        }
    }
    RestoreDC(dc, saved);
}

}  // namespace lx::win
