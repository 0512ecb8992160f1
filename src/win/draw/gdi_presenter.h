#pragma once
// Puts the current picture on the main window with GDI: the picture's pixels laid upright in a DIB
// section (turned once per picture or quarter turn, translucent pixels put over the background
// once), stretched onto a back buffer the size of the client area, the text panel drawn over it,
// then one copy to the window, so nothing flickers. A picture the worker already laid out for this
// window (DecodedImage::screen) is copied as it is while it is shown at fit: no pass over its pixels
// and no stretching on the window's thread. There is no device to lose; a resize makes the
// back buffer anew. Nothing of Direct2D or DirectWrite is loaded. Only the window's thread calls it.

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lx/core/decode/pixel_ops.h"
#include "lx/core/measure/timing_probe.h"
#include "lx/core/view/viewport.h"
#include "src/win/decode/decoded_image.h"
#include "src/win/draw/dib_surface.h"
#include "src/win/draw/drawn_picture.h"
#include "src/win/draw/gdi_message_text.h"
#include "src/win/draw/gdi_text_panel.h"
#include "src/win/draw/presenter.h"
#include "src/win/measure/start_clock.h"

namespace lx::win {

class GdiPresenter final : public Presenter {
public:
    explicit GdiPresenter(const PresenterOptions& options) : options_(options) {}

    HRESULT initialize() override { return S_OK; }
    void attach_window(HWND window, lx::core::PixelSize client_size) override;
    // The start-up marks "gdi" (making the back buffer) and "bitmap".
    void attach_probes(const StartClock* clock, lx::core::TimingProbe* probes) override;
    void attach_memory_samples(lx::core::MemorySamples* samples) override { memory_samples_ = samples; }
    // Makes the back buffer; E_PENDING without a window, S_FALSE for an empty client area.
    HRESULT prepare_device() override;
    // Never makes a back buffer; one of another size goes.
    void resize(lx::core::PixelSize client_size) override;

    void set_image(const DecodedImage& image) override;
    void clear_image() override;
    // Drawn with GDI text, centred, under the text panel.
    void set_message(std::vector<std::wstring> lines) override { message_.set_lines(std::move(lines)); }
    const std::vector<std::wstring>& message_lines() const override { return message_.lines(); }
    void set_orientation(std::int32_t orientation) override { drawn_.orientation = orientation; }
    void set_view(const lx::core::ViewState& view) override { drawn_.view = view; }
    // A plain background is put under translucent pixels once, as the picture is laid out; the
    // checkerboard is drawn with each frame and translucent pictures blended over it.
    void set_background(lx::core::Background background) override;
    HRESULT update_pixels(const void* rows, std::int32_t pitch) override;

    HRESULT paint() override;
    void discard_device_resources() override;

    bool set_overlay_lines(std::vector<std::wstring> lines) override { return panel_.set_lines(std::move(lines)); }
    const std::vector<std::wstring>& overlay_lines() const override { return panel_.lines(); }
    const GdiTextPanel& panel() const { return panel_; }

    HRESULT last_error() const override { return last_error_; }
    HRESULT picture_error() const override { return picture_error_; }
    // A DIB section holds at most 2 GB of pixels, whatever its shape.
    bool fits_bitmap(lx::core::PixelSize size) const override;
    // No limit of its sides: only fits_bitmap's of its bytes.
    lx::core::PixelSize largest_picture() const override { return {}; }
    bool draws_tiles() const override { return true; }

    // The picture as handed over, and the scale it is drawn at now.
    const DrawnPicture& drawn() const { return drawn_; }
    float effective_scale() const { return drawn_.scale_in(client_size_); }
    bool has_back_buffer() const { return back_.valid(); }
    bool has_bitmap() const { return picture_.valid(); }
    // How many times the picture surface of the same size was kept instead of making a new one (for
    // a new picture, an animation frame or a turn that keeps the shape).
    std::uint64_t surface_reuses() const { return surface_reuses_; }

private:
    HRESULT ensure_back_buffer();
    HRESULT ensure_picture();
    HRESULT make_picture_surface();
    // The decoded rows (the file's layout) into the picture surface, upright, and composited over
    // a plain background so that the surface is opaque; over the checkerboard they stay as they are.
    void lay_upright_over_background(const std::uint32_t* rows, std::size_t pitch_pixels);
    // Translucent pixels put over a plain background; true when some stay translucent (over the
    // checkerboard, they are blended with each frame).
    bool lay_over_background(std::span<std::uint32_t> pixels) const;
    // A part of `from` stretched (or copied) onto the back buffer: blended when translucent.
    void put_pixels(HDC dc, int left, int top, int width, int height, HDC from, int from_left, int from_top,
                    int from_width, int from_height, bool translucent, bool nearest) const;
    void draw_picture(const lx::core::RectF& rect);
    // Where the worker's layout of the picture goes; false unless it is exactly what the view asks
    // for (the whole picture at the size it was laid out at, in its orientation).
    bool screen_span(lx::core::StretchSpan& across, lx::core::StretchSpan& down) const;
    bool screen_fits() const;
    // Leaves the worker's layout's place out of what `dc` paints next.
    void exclude_screen_picture(HDC dc) const;
    // Copies the worker's layout onto `dc`: the back buffer, or the window itself.
    void draw_screen_picture(HDC dc);
    // A huge picture's tiles that have arrived, over the reduced picture drawn into `rect`; the
    // tiles the view wants are asked for.
    void draw_tiles(const lx::core::RectF& rect);

    // A tile laid upright over the background, kept while the view wants it.
    struct LaidTile {
        lx::core::TileIndex index;
        std::int32_t orientation = 1;
        bool translucent = false;  // blended over the checkerboard
        lx::core::PixelRect upright;  // where it lies in the upright picture
        std::unique_ptr<DibSurface> surface;
    };

    DibSurface back_;
    DibSurface picture_;
    GdiTextPanel panel_;
    GdiMessageText message_;
    bool picture_stale_ = false;        // the picture's pixels are still to be pulled
    bool picture_translucent_ = false;  // the surface keeps translucent pixels (over the checkerboard)
    lx::core::Background background_ = lx::core::Background::dark;
    std::int32_t picture_orientation_ = 1;  // the orientation the surface's pixels are laid in

    DrawnPicture drawn_;
    std::vector<LaidTile> laid_tiles_;  // of drawn_.tiles
    std::shared_ptr<const ScreenPicture> screen_;  // the worker's layout of the picture handed over
    HWND window_ = nullptr;
    lx::core::PixelSize client_size_;
    HRESULT last_error_ = S_OK;
    HRESULT picture_error_ = S_OK;
    PresenterOptions options_;

    const StartClock* probe_clock_ = nullptr;
    lx::core::TimingProbe* probes_ = nullptr;
    bool first_frame_done_ = false;
    double back_started_ = 0;
    double back_finished_ = 0;
    bool back_probe_recorded_ = false;

    std::uint64_t surface_reuses_ = 0;
    lx::core::MemorySamples* memory_samples_ = nullptr;
};

}  // namespace lx::win
