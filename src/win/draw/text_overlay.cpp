#include "src/win/draw/text_overlay.h"

#include <algorithm>
#include <string_view>

namespace lx::win {

using Microsoft::WRL::ComPtr;

namespace {

constexpr float layout_height_limit = 4096.0f;
constexpr D2D1_COLOR_F panel_colour{0.0f, 0.0f, 0.0f, 0.45f};
constexpr D2D1_COLOR_F text_colour{1.0f, 1.0f, 1.0f, 0.95f};
constexpr D2D1_COLOR_F shadow_colour{0.0f, 0.0f, 0.0f, 0.55f};

}  // namespace

bool TextOverlay::set_lines(std::vector<std::wstring> lines) {
    if (lines == lines_) return false;
    lines_ = std::move(lines);
    dirty_ = true;
    return true;
}

HRESULT TextOverlay::ensure_faces(const lx::core::OverlaySizes& sizes) {
    bool remade = false;
    const HRESULT hr = faces_.ensure(sizes.title_font, sizes.body_font, remade);
    if (remade) dirty_ = true;
    return hr;
}

HRESULT TextOverlay::ensure_layouts(float max_width, const lx::core::OverlaySizes& sizes) {
    if (!dirty_ && max_width == layout_width_) return S_OK;
    layouts_.clear();
    const auto make = [&](std::wstring_view text, IDWriteTextFormat* format, float width,
                          ComPtr<IDWriteTextLayout>& layout) {
        return faces_.factory()->CreateTextLayout(text.data(), static_cast<UINT32>(text.size()), format, width,
                                         layout_height_limit, &layout);
    };
    std::vector<LineLayout> made(lines_.size());
    // The key column: every description starts past the widest text before a tab.
    float widest_key = 0.0f;
    bool tabbed = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::wstring_view line = lines_[i];
        const std::size_t tab = i == 0 ? std::wstring_view::npos : line.find(L'\t');
        IDWriteTextFormat* format = i == 0 ? faces_.first() : faces_.body();
        if (const HRESULT hr = make(line.substr(0, tab), format, max_width, made[i].text); FAILED(hr)) return hr;
        if (tab == std::wstring_view::npos) continue;
        tabbed = true;
        DWRITE_TEXT_METRICS metrics{};
        if (const HRESULT hr = made[i].text->GetMetrics(&metrics); FAILED(hr)) return hr;
        widest_key = std::max(widest_key, metrics.widthIncludingTrailingWhitespace);
    }
    const float column = tabbed ? lx::core::overlay_description_column(widest_key, sizes) : 0.0f;
    for (std::size_t i = 1; i < lines_.size(); ++i) {
        const std::size_t tab = lines_[i].find(L'\t');
        if (tab == std::wstring::npos) continue;
        const std::wstring_view description = std::wstring_view(lines_[i]).substr(tab + 1);
        const float width = std::max(max_width - column, 1.0f);
        if (const HRESULT hr = make(description, faces_.body(), width, made[i].description); FAILED(hr)) return hr;
    }
    layouts_ = std::move(made);
    column_ = column;
    dirty_ = false;
    layout_width_ = max_width;
    ++layout_builds_;
    return S_OK;
}

HRESULT TextOverlay::ensure_brushes(ID2D1RenderTarget* target) {
    HRESULT hr = S_OK;
    if (!panel_brush_) hr = target->CreateSolidColorBrush(panel_colour, &panel_brush_);
    if (SUCCEEDED(hr) && !text_brush_) hr = target->CreateSolidColorBrush(text_colour, &text_brush_);
    if (SUCCEEDED(hr) && !shadow_brush_) hr = target->CreateSolidColorBrush(shadow_colour, &shadow_brush_);
    return hr;
}

void TextOverlay::draw(ID2D1RenderTarget* target, lx::core::PixelSize client_size, std::uint32_t dpi) {
    if (target == nullptr || lines_.empty() || !client_size.valid()) return;
    const lx::core::OverlaySizes sizes = lx::core::overlay_sizes(dpi);
    if (FAILED(ensure_faces(sizes))) return;
    const float max_width = lx::core::overlay_text_width(client_size.width, sizes);
    if (max_width <= 0.0f) return;
    if (FAILED(ensure_layouts(max_width, sizes)) || layouts_.empty()) return;

    float widest = 0.0f;
    std::vector<float> heights;
    heights.reserve(layouts_.size());
    for (const LineLayout& line : layouts_) {
        DWRITE_TEXT_METRICS metrics{};
        if (FAILED(line.text->GetMetrics(&metrics))) return;
        float width = metrics.width;
        float height = metrics.height;
        if (line.description) {
            DWRITE_TEXT_METRICS beside{};
            if (FAILED(line.description->GetMetrics(&beside))) return;
            width = column_ + beside.width;
            height = std::max(height, beside.height);
        }
        widest = std::max(widest, width);
        heights.push_back(height);
    }
    const lx::core::OverlayPlacement placement =
        lx::core::place_overlay(sizes, client_size.height, widest, heights);
    if (FAILED(ensure_brushes(target))) return;

    const lx::core::RectF& panel = placement.panel;
    const D2D1_ROUNDED_RECT rounded{
        D2D1::RectF(panel.left, panel.top, panel.left + panel.width, panel.top + panel.height), sizes.radius,
        sizes.radius};
    target->FillRoundedRectangle(rounded, panel_brush_.Get());
    const auto draw_text = [&](float x, float y, IDWriteTextLayout* layout) {
        target->DrawTextLayout(D2D1::Point2F(x + sizes.shadow, y + sizes.shadow), layout, shadow_brush_.Get(),
                               D2D1_DRAW_TEXT_OPTIONS_CLIP);
        target->DrawTextLayout(D2D1::Point2F(x, y), layout, text_brush_.Get(), D2D1_DRAW_TEXT_OPTIONS_CLIP);
    };
    for (std::size_t i = 0; i < layouts_.size(); ++i) {
        const float y = placement.line_tops[i];
        draw_text(placement.text_left, y, layouts_[i].text.Get());
        if (layouts_[i].description) draw_text(placement.text_left + column_, y, layouts_[i].description.Get());
    }
}

void TextOverlay::release_device_resources() {
    text_brush_.Reset();
    shadow_brush_.Reset();
    panel_brush_.Reset();
}

}  // namespace lx::win
