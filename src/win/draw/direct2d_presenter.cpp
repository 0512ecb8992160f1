/*
 * Paints a picture with its background, message and overlay into a window through a Direct2D
 * render target. Each paint makes what is missing, first the target and then the picture's bitmap,
 * and draws from back to front: background, picture, detail tiles, message, overlay. The factory
 * and the window must be set first. Bitmaps and brushes belong to the target and are dropped with
 * it, while the picture's source stays in `drawn_`, from which the next paint rebuilds them. The
 * bitmap of the previous picture is kept as a spare, to be filled again by one of the same size.
 */
#include "src/win/draw/direct2d_presenter.h"

#include <d2d1helper.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "src/win/window/dpi.h"
#include "src/win/window/window_messages.h"
#include "src/win/measure/process_memory.h"

namespace lx::win {
namespace {

using Microsoft::WRL::ComPtr;
using lx::core::PixelSize;

constexpr D2D1_COLOR_F dark_background{0.11f, 0.11f, 0.12f, 1.0f};

// Reads `c` as 0xRRGGBB and ignores its top byte: 0xFF8000 gives red 1, green 128/255 (about 0.5)
// and blue 0. The result is opaque.
D2D1_COLOR_F colour_of(std::uint32_t c) {
    const auto channel = [&](int shift) { return static_cast<float>((c >> shift) & 0xFF) / 255.0f; };
    return {channel(16), channel(8), channel(0), 1.0f};
}
// The facility in Direct2D's own error codes; ensure_bitmap() tells them by it from the errors of
// a decoder.
constexpr HRESULT direct2d_facility = 0x899;
constexpr HRESULT lost_device = static_cast<HRESULT>(D2DERR_RECREATE_TARGET);

// Hands the reference over and leaves `from` empty. (mingw-w64's ComPtr move assignment copies and
// keeps the source, so std::move must not be relied on here.)
template <class T>
void hand_over(ComPtr<T>& to, ComPtr<T>& from) {
    // Without the Reset the swap would leave the old reference of `to` in `from`.
    to.Reset();
    to.Swap(from);
}

// Maps the decoded bitmap (w × h) onto its upright layout, in Direct2D's row-vector convention.
D2D1::Matrix3x2F orientation_matrix(std::int32_t orientation, float w, float h) {
    // A point maps to x' = x·m11 + y·m21 + dx and y' = x·m12 + y·m22 + dy. Case 6 gives (h - y,
    // x), a quarter turn clockwise: in a 300 × 200 bitmap (0, 0) goes to (200, 0) and (300, 200)
    // to (0, 300), which fills a 200 × 300 layout. The translation brings the turned or mirrored
    // picture back to start at 0, 0. Value 1 and unknown values leave it as it is.
    switch (orientation) {
        case 2: return {-1, 0, 0, 1, w, 0};
        case 3: return {-1, 0, 0, -1, w, h};
        case 4: return {1, 0, 0, -1, 0, h};
        case 5: return {0, 1, 1, 0, 0, 0};
        case 6: return {0, 1, -1, 0, h, 0};
        case 7: return {0, -1, -1, 0, h, w};
        case 8: return {0, -1, 1, 0, 0, w};
        default: return D2D1::Matrix3x2F::Identity();
    }
}

}  // namespace

// A single-threaded factory does no locking, so it and the resources made from it must not be used
// from two threads at once.
HRESULT Direct2DPresenter::create_factory() {
    if (factory_) return S_OK;
    D2D1_FACTORY_OPTIONS options{D2D1_DEBUG_LEVEL_NONE};
    return D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), &options,
                             reinterpret_cast<void**>(factory_.ReleaseAndGetAddressOf()));
}

// Only notes the window and its size; the target is made later, by ensure_target().
void Direct2DPresenter::attach_window(HWND window, PixelSize client_size) {
    window_ = window;
    client_size_ = client_size;
}

// Either may be null, as each is checked before use. Only the pointers are kept, so both objects
// must live as long as paints may use them.
void Direct2DPresenter::attach_probes(const StartClock* clock, lx::core::TimingProbe* probes) {
    probe_clock_ = clock;
    probes_ = probes;
}

// Gives S_OK when there is a target, E_PENDING before the factory and the window are set, and
// S_FALSE while the client size is not valid. S_FALSE passes SUCCEEDED, so a caller must compare
// with S_OK or check the size first before it touches `target_`.
HRESULT Direct2DPresenter::ensure_target() {
    if (!factory_ || window_ == nullptr) return E_PENDING;
    if (!client_size_.valid()) return S_FALSE;
    if (target_) return S_OK;
    if (probe_clock_ != nullptr) target_started_ = probe_clock_->now_ms();

    // At 96 DPI one Direct2D unit is one pixel, so the coordinates in this class are client
    // pixels, whatever the monitor's scale.
    const D2D1_RENDER_TARGET_PROPERTIES properties = D2D1::RenderTargetProperties(
        options_.render != lx::core::RenderChoice::hardware ? D2D1_RENDER_TARGET_TYPE_SOFTWARE : D2D1_RENDER_TARGET_TYPE_DEFAULT,
        D2D1::PixelFormat(DXGI_FORMAT_UNKNOWN, D2D1_ALPHA_MODE_UNKNOWN), 96.0f, 96.0f,
        D2D1_RENDER_TARGET_USAGE_NONE, D2D1_FEATURE_LEVEL_DEFAULT);
    // Without vsync a frame is presented at once and does not wait for the display's refresh.
    const D2D1_HWND_RENDER_TARGET_PROPERTIES window_properties = D2D1::HwndRenderTargetProperties(
        window_,
        D2D1::SizeU(static_cast<UINT32>(client_size_.width), static_cast<UINT32>(client_size_.height)),
        options_.vsync ? D2D1_PRESENT_OPTIONS_NONE : D2D1_PRESENT_OPTIONS_IMMEDIATELY);
    const HRESULT hr = factory_->CreateHwndRenderTarget(&properties, &window_properties, &target_);
    if (FAILED(hr)) {
        target_.Reset();
        last_error_ = hr;
        return hr;
    }
    if (probe_clock_ != nullptr) target_finished_ = probe_clock_->now_ms();
    return hr;
}

// Makes the target ahead of the first paint and puts a frame of plain background on it. With a
// target already there it draws nothing, so it cannot wipe a picture off the window.
HRESULT Direct2DPresenter::prepare_device() {
    const bool had_target = target_ != nullptr;
    const HRESULT hr = ensure_target();
    if (hr != S_OK || had_target) return hr;
    target_->BeginDraw();
    draw_background();
    if (target_->EndDraw() == lost_device) {
        discard_device_resources();
        InvalidateRect(window_, nullptr, FALSE);
    }
    // Replaces the time set in ensure_target(), so the recorded span takes in this first frame as
    // well.
    if (probe_clock_ != nullptr) target_finished_ = probe_clock_->now_ms();
    return S_OK;
}

// The size is stored even without a target, because ensure_target() makes the next one from it. If
// the target cannot be resized, it is dropped and the next paint makes one of the new size.
void Direct2DPresenter::resize(PixelSize client_size) {
    client_size_ = client_size;
    if (!target_ || !client_size.valid()) return;
    const D2D1_SIZE_U size =
        D2D1::SizeU(static_cast<UINT32>(client_size.width), static_cast<UINT32>(client_size.height));
    if (FAILED(target_->Resize(&size))) discard_device_resources();
}

void Direct2DPresenter::set_image(const DecodedImage& image) {
    // Must come before take(), which replaces `drawn_`. The same picture set again keeps its tile
    // bitmaps; another tile source has other pixels under the same indexes.
    if (image.tiles != drawn_.tiles) tile_bitmaps_.clear();
    drawn_.take(image);
    picture_error_ = S_OK;
    message_.set_lines({});
    // With no bitmap to hand over (the picture was cleared first, as a show does), the spare from
    // before stays: the next picture of its size is copied into it. A paint with no picture at all
    // releases it.
    if (bitmap_) hand_over(spare_bitmap_, bitmap_);
}

// An empty image takes the same road as a real one, so the bitmap on show becomes the spare and is
// not freed yet.
void Direct2DPresenter::clear_image() { set_image(DecodedImage{}); }

// The checker brush can stay: no other background uses it, and draw_background() renews it when
// the cell size changes.
void Direct2DPresenter::set_background(lx::core::Background background) {
    if (background == background_) return;
    background_ = background;
    const lx::core::BackgroundColours colours = lx::core::background_colours(background);
    message_.set_colours(colours.message_first, colours.message);
}

// Needs a target between BeginDraw and EndDraw, and the identity transform for the checkerboard,
// whose rectangle is in client pixels.
void Direct2DPresenter::draw_background() {
    if (background_ == lx::core::Background::dark) {
        target_->Clear(dark_background);
        return;
    }
    const lx::core::BackgroundColours colours = lx::core::background_colours(background_);
    target_->Clear(colour_of(colours.base));
    if (background_ != lx::core::Background::checkerboard) return;
    const std::int32_t cell = lx::core::checker_cell(static_cast<std::uint32_t>(window_dpi(window_)));
    if (!checker_brush_ || checker_brush_cell_ != cell) {
        checker_brush_.Reset();
        // The brush repeats a square of 2 × 2 cells: with cells of 8 pixels it is 16 × 16, or 4 ·
        // 8 · 8 = 256 pixels, with rows of 64 bytes.
        std::vector<std::uint32_t> pair(static_cast<std::size_t>(4 * cell * cell));
        lx::core::fill_background(pair, 2 * cell, 2 * cell, 2 * cell, background_, cell);
        ComPtr<ID2D1Bitmap> tile;
        const D2D1_BITMAP_PROPERTIES properties =
            D2D1::BitmapProperties(D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED));
        if (FAILED(target_->CreateBitmap(D2D1::SizeU(static_cast<UINT32>(2 * cell), static_cast<UINT32>(2 * cell)),
                                         pair.data(), static_cast<UINT32>(2 * cell) * 4, properties, &tile)) ||
            FAILED(target_->CreateBitmapBrush(
                tile.Get(),
                D2D1::BitmapBrushProperties(D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_WRAP,
                                            D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR),
                &checker_brush_)))
            return;  // this frame has the plain colour of the cells at the origin
        checker_brush_cell_ = cell;
    }
    target_->FillRectangle(D2D1::RectF(0, 0, static_cast<float>(client_size_.width),
                                       static_cast<float>(client_size_.height)),
                           checker_brush_.Get());
}

// Fills the spare with the new picture and makes it the current bitmap, which saves creating
// another one. CopyFromMemory neither scales nor converts, so the size and the pixel format must
// match exactly. On false `bitmap_` is still empty and the caller makes a new one.
bool Direct2DPresenter::reuse_spare() {
    if (!spare_bitmap_) return false;
    ComPtr<IWICBitmap> memory;
    // Only a picture already held in memory can be locked and copied; any other source fails this
    // query.
    if (FAILED(drawn_.source.As(&memory))) return false;
    WICPixelFormatGUID format{};
    if (FAILED(memory->GetPixelFormat(&format)) || format != GUID_WICPixelFormat32bppPBGRA) return false;
    UINT width = 0;
    UINT height = 0;
    if (FAILED(memory->GetSize(&width, &height))) return false;
    const D2D1_SIZE_U spare_size = spare_bitmap_->GetPixelSize();
    if (spare_size.width != width || spare_size.height != height) return false;
    const D2D1_PIXEL_FORMAT spare_format = spare_bitmap_->GetPixelFormat();
    if (spare_format.format != DXGI_FORMAT_B8G8R8A8_UNORM || spare_format.alphaMode != D2D1_ALPHA_MODE_PREMULTIPLIED) {
        return false;
    }
    const WICRect whole{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    ComPtr<IWICBitmapLock> lock;
    if (FAILED(memory->Lock(&whole, WICBitmapLockRead, &lock))) return false;
    UINT stride = 0;
    UINT size = 0;
    BYTE* data = nullptr;
    if (FAILED(lock->GetStride(&stride)) || FAILED(lock->GetDataPointer(&size, &data)) || data == nullptr) return false;
    if (FAILED(spare_bitmap_->CopyFromMemory(nullptr, data, stride))) return false;
    // Comes after the copy has succeeded, so a half-filled spare is not taken for the picture.
    hand_over(bitmap_, spare_bitmap_);
    ++spare_reuses_;
    return true;
}

// S_OK does not promise a bitmap: there may be no target, no picture, or one whose decoding
// failed. Callers must check `bitmap_` as well.
HRESULT Direct2DPresenter::ensure_bitmap() {
    if (bitmap_ || !target_) return S_OK;
    if (!drawn_.drawable()) {
        spare_bitmap_.Reset();
        return S_OK;
    }
    if (reuse_spare()) return S_OK;
    // The spare did not serve; letting it go first avoids holding two large bitmaps at once.
    spare_bitmap_.Reset();
    ComPtr<IWICBitmap> in_memory;
    const bool materialized = SUCCEEDED(drawn_.source.As(&in_memory));
    const HRESULT hr = target_->CreateBitmapFromWicBitmap(drawn_.source.Get(), nullptr, &bitmap_);
    // A picture that was not turned into memory is decoded right here, while its pixels are pulled:
    // a failure that is not Direct2D's own is the picture's, not the drawing's.
    if (FAILED(hr) && !materialized && HRESULT_FACILITY(hr) != direct2d_facility) {
        // The failure is kept here and S_OK returned, so paint() goes on and still draws the
        // background and the texts.
        picture_error_ = hr;
        drawn_.drop_pixels();
        return S_OK;
    }
    return hr;
}

// Returns S_FALSE when there is nothing to draw on yet. Only a missing factory or window also sets
// `last_error_`; a client size that is not valid is no error.
HRESULT Direct2DPresenter::paint() {
    last_error_ = S_OK;
    if (!factory_ || window_ == nullptr) {
        last_error_ = E_PENDING;
        return S_FALSE;
    }
    if (!client_size_.valid()) return S_FALSE;
    if (const HRESULT hr = ensure_target(); FAILED(hr)) return hr;

    const bool first_frame = probes_ != nullptr && !first_frame_done_;
    // The times were taken when the target was made, perhaps in prepare_device() well before this
    // paint.
    if (first_frame && !target_probe_recorded_) {
        probes_->span("d2d", target_started_, target_finished_);
        target_probe_recorded_ = true;
    }

    // Memory is sampled only by a paint that brought the bitmap in, not by those that find it
    // there.
    const bool had_bitmap = bitmap_ != nullptr;
    const HRESULT bitmap_result = ensure_bitmap();
    if (FAILED(bitmap_result)) last_error_ = bitmap_result;
    if (memory_samples_ != nullptr && !had_bitmap && bitmap_) {
        memory_samples_->sample_stage(lx::core::ChangeStage::upload_bitmap, memory_snapshot());
    }
    if (first_frame && probe_clock_ != nullptr) probes_->mark("bitmap", probe_clock_->now_ms());

    // A failed upload does not end the frame: the background, the message and the overlay are
    // still drawn.
    const bool draw = bitmap_ && SUCCEEDED(bitmap_result);
    lx::core::RectF rect;
    if (draw) rect = drawn_.rect_in(client_size_);

    target_->BeginDraw();
    // The background is skipped only when the option is set and the picture covers the whole
    // client area.
    if (!(options_.clear_auto && draw && lx::core::covers(rect, client_size_))) draw_background();
    if (draw) {
        const float w = static_cast<float>(drawn_.decoded_size.width);
        const float h = static_cast<float>(drawn_.decoded_size.height);
        // The scale is measured on the upright size: a 300 × 200 bitmap with orientation 6 is 200
        // × 300, and in a 400 × 600 rectangle both scales are 2.
        const PixelSize laid = lx::core::oriented_size(drawn_.decoded_size, drawn_.orientation);
        const float scale_x = rect.width / static_cast<float>(laid.width);
        const float scale_y = rect.height / static_cast<float>(laid.height);
        // With row vectors the leftmost matrix acts first: turn upright, scale, then move to the
        // rectangle. In another order the offset would be scaled too.
        target_->SetTransform(orientation_matrix(drawn_.orientation, w, h) * D2D1::Matrix3x2F::Scale(scale_x, scale_y) *
                              D2D1::Matrix3x2F::Translation(rect.left, rect.top));
        const bool full_resolution = drawn_.decoded_size == drawn_.source_size;
        const D2D1_BITMAP_INTERPOLATION_MODE mode =
            options_.zoom_nearest && lx::core::nearest_applies(scale_x, scale_y, full_resolution)
                ? D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR
                : D2D1_BITMAP_INTERPOLATION_MODE_LINEAR;
        const D2D1_RECT_F destination = D2D1::RectF(0, 0, w, h);
        target_->DrawBitmap(bitmap_.Get(), &destination, 1.0f, mode, nullptr);
        // Past the reduced picture's own pixels, the tiles bring the full detail.
        if (drawn_.tiles && rect.width > static_cast<float>(laid.width) + 0.5f) {
            // Tiles are placed in the full picture's pixels, so the mapping is built again from
            // that size. With a source 6000 wide, reduced to 3000 and shown 4500 wide, the bitmap
            // is scaled by 1.5 and the tiles by 0.75, and both land on the same place.
            const PixelSize full = drawn_.source_size;
            const PixelSize upright = lx::core::oriented_size(full, drawn_.orientation);
            const float full_x = rect.width / static_cast<float>(upright.width);
            const float full_y = rect.height / static_cast<float>(upright.height);
            const D2D1_BITMAP_INTERPOLATION_MODE tile_mode =
                options_.zoom_nearest && lx::core::nearest_applies(full_x, full_y, true)
                    ? D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR
                    : D2D1_BITMAP_INTERPOLATION_MODE_LINEAR;
            draw_tiles(rect,
                       orientation_matrix(drawn_.orientation, static_cast<float>(full.width),
                                          static_cast<float>(full.height)) *
                           D2D1::Matrix3x2F::Scale(full_x, full_y) * D2D1::Matrix3x2F::Translation(rect.left, rect.top),
                       tile_mode);
        }
        // The message and the overlay are laid out in client pixels, and draw_tiles() leaves its
        // own transform set.
        target_->SetTransform(D2D1::Matrix3x2F::Identity());
    }
    const auto dpi = static_cast<std::uint32_t>(window_dpi(window_));
    if (!message_.lines().empty()) message_.draw(target_.Get(), client_size_, dpi);
    if (!overlay_.lines().empty()) overlay_.draw(target_.Get(), client_size_, dpi);
    // Drawing calls return no result of their own; their errors come out here.
    HRESULT hr = target_->EndDraw();
    // An injected result stands in for the real one once; the exchange puts S_OK back, so the next
    // frame is not touched.
    if (injected_end_draw_ != S_OK) hr = std::exchange(injected_end_draw_, S_OK);
    if (first_frame) first_frame_done_ = true;

    // A lost device is mended here and not reported as an error, since the next paint builds
    // everything again.
    if (hr == lost_device) {
        // The frame never reached the screen: the window asks for another at once.
        discard_device_resources();
        InvalidateRect(window_, nullptr, FALSE);
        return S_OK;
    }
    if (FAILED(hr)) last_error_ = hr;
    return hr;
}

// Draws the tiles in view over the reduced picture. Bitmaps made earlier move from `tile_bitmaps_`
// to `kept`, missing ones are made if their pixels are there, and `kept` then becomes the new
// store. Runs between BeginDraw and EndDraw.
void Direct2DPresenter::draw_tiles(const lx::core::RectF& rect, const D2D1_MATRIX_3X2_F& transform,
                                   D2D1_BITMAP_INTERPOLATION_MODE mode) {
    const std::vector<lx::core::TileIndex> wanted =
        lx::core::tiles_in_view(drawn_.source_size, drawn_.orientation, rect, client_size_);
    // The window and the message go along so that a tile that is not ready can be announced when
    // it arrives.
    drawn_.tiles->want(wanted, window_, message_tile_arrived);
    target_->SetTransform(transform);
    std::vector<TileBitmap> kept;
    for (const lx::core::TileIndex index : wanted) {
        const auto made = std::find_if(tile_bitmaps_.begin(), tile_bitmaps_.end(),
                                       [&](const TileBitmap& tile) { return tile.index == index; });
        // Asked even when made already: the source keeps the tiles in use longest.
        const std::shared_ptr<const TilePixels> pixels = drawn_.tiles->tile(index);
        if (made != tile_bitmaps_.end()) {
            kept.push_back(std::move(*made));
            tile_bitmaps_.erase(made);
        } else {
            // The reduced picture already drawn shows through in this place until a later paint
            // finds the pixels.
            if (!pixels) continue;
            TileBitmap tile{index, pixels->rect, nullptr};
            const D2D1_BITMAP_PROPERTIES properties =
                D2D1::BitmapProperties(D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED));
            // A tile that fails here is not kept, so the next paint tries it again.
            if (FAILED(target_->CreateBitmap(D2D1::SizeU(static_cast<UINT32>(tile.rect.width),
                                                         static_cast<UINT32>(tile.rect.height)),
                                             pixels->pixels.data(), static_cast<UINT32>(tile.rect.width) * 4,
                                             properties, &tile.bitmap)))
                continue;
            kept.push_back(std::move(tile));
        }
        // Both branches have just added this tile at the end. The reference holds only until the
        // next push_back, which may move the elements.
        const TileBitmap& tile = kept.back();
        const D2D1_RECT_F destination =
            D2D1::RectF(static_cast<float>(tile.rect.left), static_cast<float>(tile.rect.top),
                        static_cast<float>(tile.rect.left + tile.rect.width),
                        static_cast<float>(tile.rect.top + tile.rect.height));
        target_->DrawBitmap(tile.bitmap.Get(), &destination, 1.0f, mode, nullptr);
    }
    // What is left in the old list is out of view and is released here, so the store does not grow
    // as the user pans.
    tile_bitmaps_ = std::move(kept);
}

// Overwrites the whole bitmap with `rows`, which must be in its pixel format and hold `pitch`
// bytes for each of its rows. It may come before the picture's first paint, since it makes the
// bitmap if needed; S_FALSE means there was nothing to write to. The window is not invalidated, so
// the new pixels show at the next paint.
HRESULT Direct2DPresenter::update_pixels(const void* rows, std::int32_t pitch) {
    if (rows == nullptr || pitch <= 0) return E_INVALIDARG;
    if (!target_) return S_FALSE;
    if (const HRESULT hr = ensure_bitmap(); FAILED(hr)) return hr;
    if (!bitmap_) return S_FALSE;
    return bitmap_->CopyFromMemory(nullptr, rows, static_cast<UINT32>(pitch));
}

// These were all made from the target and cannot be used with another one, so they must go
// together. The picture, the client size and the texts stay for the next paint.
void Direct2DPresenter::discard_device_resources() {
    tile_bitmaps_.clear();
    checker_brush_.Reset();
    bitmap_.Reset();
    spare_bitmap_.Reset();
    target_.Reset();
    overlay_.release_device_resources();
    message_.release_device_resources();
}

// Without a target the limit is not known yet and the size passes. With a limit of 16384, 16384 ×
// 100 fits and 16385 × 100 does not.
bool Direct2DPresenter::fits_bitmap(PixelSize size) const {
    if (!target_) return true;
    const UINT32 limit = target_->GetMaximumBitmapSize();
    return size.width >= 0 && size.height >= 0 && static_cast<UINT32>(size.width) <= limit &&
           static_cast<UINT32>(size.height) <= limit;
}

// An empty size means the limit is not known yet. The limit is cut to the largest int32 before the
// cast, which could otherwise turn negative.
PixelSize Direct2DPresenter::largest_picture() const {
    if (!target_) return {};
    const auto side = static_cast<std::int32_t>(
        std::min<UINT32>(target_->GetMaximumBitmapSize(), std::numeric_limits<std::int32_t>::max()));
    return {side, side};
}

}  // namespace lx::win
