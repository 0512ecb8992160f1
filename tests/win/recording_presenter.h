#pragma once
// A presenter for the window tests that draws with the real GDI presenter and records, at every
// paint, what that paint put on screen: the text panel's lines, the message in the picture's place
// and the facts of the picture drawn.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/win/draw/gdi_presenter.h"

namespace lx::test {

struct PaintRecord {
    std::vector<std::wstring> lines;
    lx::core::PixelSize display_size;
    float scale = 0;
    bool raw_preview = false;
    bool has_picture = false;
    lx::core::PixelSize decoded_size;  // smaller than the file's when reduced
    std::vector<std::wstring> message;
};

class RecordingPresenter final : public lx::win::Presenter {
public:
    // The records live in `paints`, which the test keeps: the window owns the presenter.
    explicit RecordingPresenter(std::vector<PaintRecord>& paints) : paints_(paints) {}

    HRESULT initialize() override { return gdi_.initialize(); }
    void attach_window(HWND window, lx::core::PixelSize size) override { gdi_.attach_window(window, size); }
    void attach_probes(const lx::win::StartClock* clock, lx::core::TimingProbe* probes) override {
        gdi_.attach_probes(clock, probes);
    }
    void attach_memory_samples(lx::core::MemorySamples* samples) override { gdi_.attach_memory_samples(samples); }
    HRESULT prepare_device() override { return gdi_.prepare_device(); }
    void resize(lx::core::PixelSize size) override { gdi_.resize(size); }
    void set_image(const lx::win::DecodedImage& image) override {
        raw_preview_ = image.raw_preview;
        gdi_.set_image(image);
    }
    void clear_image() override {
        raw_preview_ = false;
        gdi_.clear_image();
    }
    void set_message(std::vector<std::wstring> lines) override { gdi_.set_message(std::move(lines)); }
    const std::vector<std::wstring>& message_lines() const override { return gdi_.message_lines(); }
    void set_orientation(std::int32_t orientation) override { gdi_.set_orientation(orientation); }
    void set_view(const lx::core::ViewState& view) override { gdi_.set_view(view); }
    void set_background(lx::core::Background background) override { gdi_.set_background(background); }
    HRESULT update_pixels(const void* rows, std::int32_t pitch) override { return gdi_.update_pixels(rows, pitch); }

    HRESULT paint() override {
        const HRESULT hr = gdi_.paint();
        paints_.push_back({gdi_.overlay_lines(), gdi_.drawn().display_size(), gdi_.effective_scale(), raw_preview_,
                           gdi_.drawn().source != nullptr, gdi_.drawn().decoded_size, gdi_.message_lines()});
        return hr;
    }
    void discard_device_resources() override { gdi_.discard_device_resources(); }

    bool set_overlay_lines(std::vector<std::wstring> lines) override { return gdi_.set_overlay_lines(std::move(lines)); }
    const std::vector<std::wstring>& overlay_lines() const override { return gdi_.overlay_lines(); }
    HRESULT last_error() const override { return gdi_.last_error(); }
    HRESULT picture_error() const override { return gdi_.picture_error(); }
    bool fits_bitmap(lx::core::PixelSize size) const override { return gdi_.fits_bitmap(size); }
    lx::core::PixelSize largest_picture() const override { return gdi_.largest_picture(); }
    bool draws_tiles() const override { return gdi_.draws_tiles(); }

private:
    lx::win::GdiPresenter gdi_{{.render = lx::core::RenderChoice::gdi}};
    std::vector<PaintRecord>& paints_;
    bool raw_preview_ = false;  // of the picture handed over
};

}  // namespace lx::test
