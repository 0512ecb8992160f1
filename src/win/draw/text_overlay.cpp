/*
 * Draws a block of text lines on a rounded panel through Direct2D. set_lines marks a change, and
 * draw then has fit_layouts build, measure and, if need be, shrink the DirectWrite layouts before
 * it places and paints them. Layouts are kept from frame to frame until the lines, the client size
 * or the DPI change. Brushes are made on demand and kept separately, since they depend on the
 * render target.
 */
#include "src/win/draw/text_overlay.h"

#include <algorithm>
#include <string_view>

namespace lx::win {

using Microsoft::WRL::ComPtr;

namespace {

// Height of the box each layout is given. The panel goes by the height GetMetrics reports, not by
// this one.
constexpr float layout_height_limit = 4096.0f;
constexpr D2D1_COLOR_F panel_colour{0.0f, 0.0f, 0.0f, 0.45f};
constexpr D2D1_COLOR_F text_colour{1.0f, 1.0f, 1.0f, 0.95f};
constexpr D2D1_COLOR_F shadow_colour{0.0f, 0.0f, 0.0f, 0.55f};

}  // namespace

bool TextOverlay::set_lines(std::vector<std::wstring> lines) {
    // Equal lines leave the layouts alone, so setting the same text again costs a comparison and
    // no rebuild.
    if (lines == lines_) return false;
    lines_ = std::move(lines);
    dirty_ = true;
    return true;
}

HRESULT TextOverlay::build_layouts(const lx::core::OverlaySizes& sizes, float max_width) {
    bool remade = false;
    if (const HRESULT hr = faces_.ensure(sizes.title_font, sizes.body_font, remade); FAILED(hr)) return hr;
    // Cleared before the work starts: if a line fails from here on, both stay empty, so draw stops
    // and the next fit_layouts does not take old layouts for current ones.
    layouts_.clear();
    measured_.clear();
    const auto make = [&](std::wstring_view text, IDWriteTextFormat* format, ComPtr<IDWriteTextLayout>& layout) {
        return faces_.factory()->CreateTextLayout(text.data(), static_cast<UINT32>(text.size()), format, max_width,
                                                  layout_height_limit, &layout);
    };
    std::vector<LineLayout> made(lines_.size());
    std::vector<lx::core::OverlayLine> measured(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::wstring_view line = lines_[i];
        // The first line is the heading; any other "key<TAB>description" is two layouts.
        const std::size_t tab = i == 0 ? std::wstring_view::npos : line.find(L'\t');
        IDWriteTextFormat* format = i == 0 ? faces_.first() : faces_.body();
        // Without a tab, substr takes the whole line. In "F1<TAB>Help" the tab is at 2, so this
        // layout gets "F1" and the one below, from 3 on, gets "Help". Further tabs stay in the
        // description.
        if (const HRESULT hr = make(line.substr(0, tab), format, made[i].text); FAILED(hr)) return hr;
        DWRITE_TEXT_METRICS metrics{};
        if (const HRESULT hr = made[i].text->GetMetrics(&metrics); FAILED(hr)) return hr;
        measured[i].height = metrics.height;
        if (tab == std::wstring_view::npos) {
            measured[i].width = metrics.width;
            continue;
        }
        // Trailing spaces count here, unlike in `width`, so spaces typed after a key still push
        // the description away.
        measured[i].key_width = metrics.widthIncludingTrailingWhitespace;
        if (const HRESULT hr = make(line.substr(tab + 1), faces_.body(), made[i].description); FAILED(hr)) return hr;
        DWRITE_TEXT_METRICS beside{};
        if (const HRESULT hr = made[i].description->GetMetrics(&beside); FAILED(hr)) return hr;
        // For a keyed line `width` is the description's alone. The height is that of the taller
        // part: a key of 18 beside a description wrapped to 36 gives 36.
        measured[i].width = beside.width;
        measured[i].height = std::max(measured[i].height, beside.height);
    }
    layouts_ = std::move(made);
    measured_ = std::move(measured);
    return S_OK;
}

HRESULT TextOverlay::fit_layouts(lx::core::PixelSize client_size, std::uint32_t dpi) {
    if (!dirty_ && client_size == fitted_client_ && dpi == fitted_dpi_ && !layouts_.empty()) return S_OK;
    const lx::core::OverlaySizes own = lx::core::overlay_sizes(dpi);
    // The first pass is at the full size for this DPI, because fit_overlay needs measured lines to
    // decide whether the text must shrink.
    HRESULT hr = build_layouts(own, lx::core::overlay_text_width(client_size.width, own));
    if (FAILED(hr)) return hr;
    fit_ = lx::core::fit_overlay(own, client_size, measured_);
    if (fit_.scale != 1.0f) {
        // Smaller fonts and margins change the wrapping, so the lines are built and measured anew.
        // The scale itself is not worked out a second time.
        const lx::core::OverlaySizes sizes = lx::core::scaled_overlay_sizes(own, fit_.scale);
        if (FAILED(hr = build_layouts(sizes, lx::core::overlay_text_width(client_size.width, sizes)))) return hr;
    }
    // Reached only when the passes succeeded. After a failure with new lines dirty_ is still set,
    // so the next draw builds again.
    dirty_ = false;
    fitted_client_ = client_size;
    fitted_dpi_ = dpi;
    // Counts one for each completed fit, even when the text was built twice to shrink it.
    ++layout_builds_;
    return S_OK;
}

HRESULT TextOverlay::ensure_brushes(ID2D1RenderTarget* target) {
    HRESULT hr = S_OK;
    // Brushes that exist are kept. The first failure skips the rest, and a later call makes just
    // the missing ones.
    if (!panel_brush_) hr = target->CreateSolidColorBrush(panel_colour, &panel_brush_);
    if (SUCCEEDED(hr) && !text_brush_) hr = target->CreateSolidColorBrush(text_colour, &text_brush_);
    if (SUCCEEDED(hr) && !shadow_brush_) hr = target->CreateSolidColorBrush(shadow_colour, &shadow_brush_);
    return hr;
}

void TextOverlay::draw(ID2D1RenderTarget* target, lx::core::PixelSize client_size, std::uint32_t dpi) {
    if (target == nullptr || lines_.empty() || !client_size.valid()) return;
    // A window too narrow to leave the text some width gets no panel, and no layouts are built for
    // it.
    if (lx::core::overlay_text_width(client_size.width, lx::core::overlay_sizes(dpi)) <= 0.0f) return;
    if (FAILED(fit_layouts(client_size, dpi)) || layouts_.empty()) return;
    // The sizes must use the scale the layouts were built with, so this has to follow fit_layouts,
    // which sets `fit_`.
    const lx::core::OverlaySizes sizes = lx::core::scaled_overlay_sizes(lx::core::overlay_sizes(dpi), fit_.scale);
    const lx::core::OverlayPlacement placement = lx::core::place_overlay(sizes, client_size.height, measured_, fit_);
    column_ = 0.0f;
    for (std::size_t i = 0; i < measured_.size(); ++i) {
        if (!measured_[i].keyed()) continue;
        // Taken from the first keyed line only, relative to the text's left edge: a description at
        // 140 with the text starting at 20 gives 120.
        column_ = placement.description_lefts[i] - placement.text_left;
        break;
    }
    if (FAILED(ensure_brushes(target))) return;

    const lx::core::RectF& panel = placement.panel;
    const D2D1_ROUNDED_RECT rounded{
        D2D1::RectF(panel.left, panel.top, panel.left + panel.width, panel.top + panel.height), sizes.radius,
        sizes.radius};
    target->FillRoundedRectangle(rounded, panel_brush_.Get());
    const auto draw_text = [&](float x, float y, IDWriteTextLayout* layout) {
        // The shadow goes first, shifted right and down by the same amount, so that the text lies
        // on top of it.
        target->DrawTextLayout(D2D1::Point2F(x + sizes.shadow, y + sizes.shadow), layout, shadow_brush_.Get(),
                               D2D1_DRAW_TEXT_OPTIONS_CLIP);
        target->DrawTextLayout(D2D1::Point2F(x, y), layout, text_brush_.Get(), D2D1_DRAW_TEXT_OPTIONS_CLIP);
    };
    for (std::size_t i = 0; i < layouts_.size(); ++i) {
        const float y = placement.line_tops[i];
        draw_text(placement.line_lefts[i], y, layouts_[i].text.Get());
        if (layouts_[i].description) draw_text(placement.description_lefts[i], y, layouts_[i].description.Get());
    }
}

void TextOverlay::release_device_resources() {
    // ensure_brushes tests only for null, so brushes left from an earlier target would be used on
    // the new one if they were not dropped here.
    text_brush_.Reset();
    shadow_brush_.Reset();
    panel_brush_.Reset();
}

}  // namespace lx::win
