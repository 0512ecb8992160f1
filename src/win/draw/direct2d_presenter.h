#pragma once
// Puts the current picture on the main window with Direct2D: one window render target, the
// picture's bitmap and a spare bitmap kept so that a picture of the same size is copied into it
// instead of allocating a new one. Only the window's thread calls it.

#include <windows.h>
#include <d2d1.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lx/core/measure/memory_samples.h"
#include "lx/core/measure/timing_probe.h"
#include "lx/core/view/viewport.h"
#include "src/win/decode/decoded_image.h"
#include "src/win/draw/drawn_picture.h"
#include "src/win/draw/message_text.h"
#include "src/win/draw/presenter.h"
#include "src/win/measure/start_clock.h"
#include "src/win/draw/text_overlay.h"

namespace lx::win {

class Direct2DPresenter final : public Presenter {
public:
    Direct2DPresenter() = default;
    Direct2DPresenter(const Direct2DPresenter&) = delete;
    Direct2DPresenter& operator=(const Direct2DPresenter&) = delete;

    // Fixed before the first paint.
    void set_options(const PresenterOptions& options) { options_ = options; }
    const PresenterOptions& options() const { return options_; }

    // The single-threaded Direct2D factory; nothing when it exists.
    HRESULT create_factory();
    HRESULT initialize() override { return create_factory(); }
    void attach_window(HWND window, lx::core::PixelSize client_size) override;
    // The clock and recorder of the start-up marks "d2d" and "bitmap"; either may be null.
    void attach_probes(const StartClock* clock, lx::core::TimingProbe* probes) override;
    void attach_memory_samples(lx::core::MemorySamples* samples) override { memory_samples_ = samples; }

    // E_PENDING without a factory or window, S_FALSE for an empty client area, else the target.
    HRESULT ensure_target();
    // The target, made ready to present: a new target also draws one background frame, so that the
    // device's set-up for presenting (slow on some systems) is done before the first picture.
    HRESULT prepare_device() override;
    // Never creates a target; a failed target resize discards the device resources.
    void resize(lx::core::PixelSize client_size) override;

    // The picture to draw from the next paint on; its bitmap is made then. Takes down the message.
    void set_image(const DecodedImage& image) override;
    void clear_image() override;
    // Drawn with DirectWrite, centred, under the text panel.
    void set_message(std::vector<std::wstring> lines) override { message_.set_lines(std::move(lines)); }
    const std::vector<std::wstring>& message_lines() const override { return message_.lines(); }
    // The orientation to draw with: the file's own followed by the user's quarter turns.
    void set_orientation(std::int32_t orientation) override { drawn_.orientation = orientation; }
    void set_view(const lx::core::ViewState& view) override { drawn_.view = view; }
    // Translucent pictures are drawn over it as Direct2D blends them; the checkerboard is a brush of
    // one pair of cells, tiled from the client's origin.
    void set_background(lx::core::Background background) override;
    // Copies a composed animation frame (32-bit BGRA rows) over the whole bitmap.
    HRESULT update_pixels(const void* rows, std::int32_t pitch) override;

    // Draws one frame; call between BeginPaint and EndPaint.
    HRESULT paint() override;
    void discard_device_resources() override;

    // The text panel drawn over the picture; the window sets its lines.
    TextOverlay& overlay() { return overlay_; }
    const TextOverlay& overlay() const { return overlay_; }
    bool set_overlay_lines(std::vector<std::wstring> lines) override { return overlay_.set_lines(std::move(lines)); }
    const std::vector<std::wstring>& overlay_lines() const override { return overlay_.lines(); }

    // 0, or the failure of the last paint (shown in the title).
    HRESULT last_error() const override { return last_error_; }
    // The picture could not deliver its pixels when they were pulled for the bitmap (a decode
    // failure of a picture that was not yet turned into memory); 0 otherwise. Reset by set_image.
    HRESULT picture_error() const override { return picture_error_; }
    // Whether the target can hold a bitmap of this size (always true while there is no target).
    bool fits_bitmap(lx::core::PixelSize size) const override;
    // The target's largest bitmap on both sides (the device's limit); 0 x 0 while there is no target.
    lx::core::PixelSize largest_picture() const override;
    // One bitmap a tile, each far within the device's largest: no picture is too large for it.
    bool draws_tiles() const override { return true; }

    // The picture as handed over, and the scale it is drawn at now.
    const DrawnPicture& drawn() const { return drawn_; }
    float effective_scale() const { return drawn_.scale_in(client_size_); }
    bool has_target() const { return target_ != nullptr; }
    bool has_bitmap() const { return bitmap_ != nullptr; }
    lx::core::PixelSize client_size() const { return client_size_; }
    // How many bitmaps were made by copying into the spare instead of allocating one.
    std::uint64_t spare_reuses() const { return spare_reuses_; }

    // For tests: the next EndDraw reports `code` in place of its own result (as a lost device does).
    void inject_end_draw_result(HRESULT code) { injected_end_draw_ = code; }

private:
    HRESULT ensure_bitmap();
    // The whole client area in the background.
    void draw_background();
    bool reuse_spare();
    // A huge picture's tiles that have arrived, in the file's layout under `transform` (the
    // picture's, from the file's pixels to the client area); the tiles the view wants are asked for.
    void draw_tiles(const lx::core::RectF& rect, const D2D1_MATRIX_3X2_F& transform,
                    D2D1_BITMAP_INTERPOLATION_MODE mode);

    struct TileBitmap {
        lx::core::TileIndex index;
        lx::core::PixelRect rect;  // in the file's layout
        Microsoft::WRL::ComPtr<ID2D1Bitmap> bitmap;
    };
    std::vector<TileBitmap> tile_bitmaps_;  // of drawn_.tiles, kept while the view wants them

    Microsoft::WRL::ComPtr<ID2D1Factory> factory_;
    Microsoft::WRL::ComPtr<ID2D1HwndRenderTarget> target_;
    Microsoft::WRL::ComPtr<ID2D1Bitmap> bitmap_;
    Microsoft::WRL::ComPtr<ID2D1Bitmap> spare_bitmap_;
    Microsoft::WRL::ComPtr<ID2D1BitmapBrush> checker_brush_;
    std::int32_t checker_brush_cell_ = 0;  // the cell the brush was made for
    lx::core::Background background_ = lx::core::Background::dark;
    TextOverlay overlay_;
    MessageText message_;

    DrawnPicture drawn_;
    HWND window_ = nullptr;
    lx::core::PixelSize client_size_;
    HRESULT last_error_ = S_OK;
    HRESULT picture_error_ = S_OK;
    PresenterOptions options_;

    const StartClock* probe_clock_ = nullptr;
    lx::core::TimingProbe* probes_ = nullptr;
    bool first_frame_done_ = false;
    double target_started_ = 0;
    double target_finished_ = 0;
    bool target_probe_recorded_ = false;
    lx::core::MemorySamples* memory_samples_ = nullptr;

    std::uint64_t spare_reuses_ = 0;
    HRESULT injected_end_draw_ = S_OK;
};

}  // namespace lx::win
