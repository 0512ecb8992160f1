/*
 * Lays out and draws a centred block of message lines with DirectWrite on a Direct2D target.
 * draw() gets the fonts for the dpi, has ensure_layouts() rebuild the text layouts when the lines,
 * fonts or width changed, measures them, makes missing brushes and has place_message() find the
 * positions. Layouts outlive a render target but brushes do not, so release_device_resources() has
 * to come before drawing on another target.
 */
#include "src/win/draw/message_text.h"

#include <d2d1helper.h>

#include <string_view>

#include "lx/core/text/message_layout.h"

namespace lx::win {

using Microsoft::WRL::ComPtr;

namespace {

constexpr float layout_height_limit = 4096.0f;

// Takes the low 24 bits as red, green and blue and ignores the top byte, so the result is opaque:
// 0x00336699 gives 0.2, 0.4, 0.6 and alpha 1.
D2D1_COLOR_F colour_of(std::uint32_t c) {
    const auto channel = [&](int shift) { return static_cast<float>((c >> shift) & 0xFF) / 255.0f; };
    return {channel(16), channel(8), channel(0), 1.0f};
}

}  // namespace

bool MessageText::set_lines(std::vector<std::wstring> lines) {
    if (lines == lines_) return false;
    lines_ = std::move(lines);
    dirty_ = true;
    return true;
}

HRESULT MessageText::ensure_layouts(float max_width) {
    if (!dirty_ && max_width == layout_width_) return S_OK;
    layouts_.clear();
    // Built aside and moved in only when complete, because draw() uses every entry: after a
    // failure here layouts_ stays empty and draw() stops before measuring.
    std::vector<ComPtr<IDWriteTextLayout>> made(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // A blank line keeps the height of a line of text.
        const std::wstring_view text = lines_[i].empty() ? std::wstring_view(L" ") : std::wstring_view(lines_[i]);
        const HRESULT hr = faces_.factory()->CreateTextLayout(text.data(), static_cast<UINT32>(text.size()),
                                                     i == 0 ? faces_.first() : faces_.body(), max_width,
                                                     layout_height_limit, &made[i]);
        if (FAILED(hr)) return hr;
    }
    layouts_ = std::move(made);
    dirty_ = false;
    layout_width_ = max_width;
    return S_OK;
}

void MessageText::draw(ID2D1RenderTarget* target, lx::core::PixelSize client_size, std::uint32_t dpi) {
    if (target == nullptr || lines_.empty() || !client_size.valid()) return;
    const lx::core::MessageSizes sizes = lx::core::message_sizes(dpi);
    bool remade = false;
    if (FAILED(faces_.ensure(sizes.first_font, sizes.font, remade))) return;
    // A layout keeps the text format it was made with, so new fonts make the old layouts stale
    // even at the same width.
    if (remade) dirty_ = true;
    const float max_width = lx::core::message_text_width(client_size.width, sizes);
    if (max_width <= 0.0f) return;
    if (FAILED(ensure_layouts(max_width)) || layouts_.empty()) return;

    std::vector<float> widths;
    std::vector<float> heights;
    for (std::size_t i = 0; i < layouts_.size(); ++i) {
        DWRITE_TEXT_METRICS metrics{};
        if (FAILED(layouts_[i]->GetMetrics(&metrics))) return;
        // The space laid out for a blank line is there for its height only; its width counts as 0
        // and it is skipped when drawing.
        widths.push_back(lines_[i].empty() ? 0.0f : metrics.width);
        heights.push_back(metrics.height);
    }
    HRESULT hr = S_OK;
    if (!first_brush_) hr = target->CreateSolidColorBrush(first_colour_, &first_brush_);
    if (SUCCEEDED(hr) && !brush_) hr = target->CreateSolidColorBrush(colour_, &brush_);
    if (FAILED(hr)) return;

    const lx::core::MessagePlacement placement = lx::core::place_message(client_size, sizes, widths, heights);
    for (std::size_t i = 0; i < layouts_.size(); ++i) {
        if (lines_[i].empty()) continue;
        target->DrawTextLayout(D2D1::Point2F(placement.lefts[i], placement.tops[i]), layouts_[i].Get(),
                               i == 0 ? first_brush_.Get() : brush_.Get(), D2D1_DRAW_TEXT_OPTIONS_CLIP);
    }
}

void MessageText::set_colours(std::uint32_t first, std::uint32_t rest) {
    first_colour_ = colour_of(first);
    colour_ = colour_of(rest);
    release_device_resources();  // the brushes are made anew in these colours
}

void MessageText::release_device_resources() {
    first_brush_.Reset();
    brush_.Reset();
}

}  // namespace lx::win
