/*
 * Paints the window with GDI from memory surfaces. A frame uses the worker's ready layout when it
 * fits the window exactly; otherwise the picture is pulled from its source into an upright surface
 * with the background already laid in, and tiles add detail when it is drawn larger than that
 * surface. Frames are composed in a back buffer and copied to the window, except a ready layout
 * with no text over it and no checkerboard, which is blitted directly. Setters mainly mark the
 * surface stale, and the next paint does the pixel work.
 */
#include "src/win/draw/gdi_presenter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "lx/core/decode/pixel_ops.h"
#include "src/win/window/dpi.h"
#include "src/win/window/window_messages.h"
#include "src/win/measure/process_memory.h"

namespace lx::win {
namespace {

using lx::core::PixelSize;

// Both sides are widened before multiplying: 50000 x 50000 is 2.5 billion pixels, more than a
// 32-bit int holds. The sizes must not be negative.
std::size_t area(PixelSize size) {
    return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
}

}  // namespace

void GdiPresenter::attach_window(HWND window, PixelSize client_size) {
    window_ = window;
    client_size_ = client_size;
}

void GdiPresenter::attach_probes(const StartClock* clock, lx::core::TimingProbe* probes) {
    probe_clock_ = clock;
    probes_ = probes;
}

HRESULT GdiPresenter::ensure_back_buffer() {
    if (back_.valid() && back_.size() == client_size_) return S_OK;
    const bool timed = probe_clock_ != nullptr && !back_probe_recorded_;
    // The buffer may be made by prepare_device before any frame, so the times are kept here until
    // the first paint reports them.
    if (timed) back_started_ = probe_clock_->now_ms();
    const HRESULT hr = back_.create(client_size_);
    if (timed) back_finished_ = probe_clock_->now_ms();
    return hr;
}

HRESULT GdiPresenter::prepare_device() {
    if (window_ == nullptr) return E_PENDING;
    if (!client_size_.valid()) return S_FALSE;
    const HRESULT hr = ensure_back_buffer();
    if (FAILED(hr)) last_error_ = hr;
    return hr;
}

void GdiPresenter::resize(PixelSize client_size) {
    client_size_ = client_size;
    // The old buffer goes at once, but the new one is made by the next paint or prepare_device, so
    // a run of size changes allocates nothing in between.
    if (back_.valid() && back_.size() != client_size) back_.release();
}

void GdiPresenter::set_image(const DecodedImage& image) {
    // Laid tiles are recognised by index and orientation alone, so those of another tile source
    // would be mistaken for this picture's. With the same source they stay usable.
    if (image.tiles != drawn_.tiles) laid_tiles_.clear();
    drawn_.take(image);
    screen_ = image.screen;
    picture_error_ = S_OK;
    message_.set_lines({});
    // The surface stays until the next paint: a picture of its size is copied into it.
    picture_stale_ = true;
}

void GdiPresenter::clear_image() { set_image(DecodedImage{}); }

void GdiPresenter::set_background(lx::core::Background background) {
    // Setting the same background again must not mark the picture stale, since that would pull its
    // pixels from the source once more.
    if (background == background_) return;
    background_ = background;
    const lx::core::BackgroundColours colours = lx::core::background_colours(background);
    message_.set_colours(colours.message_first, colours.message);
    // Translucent pixels were put over the old background: laid out again from the picture.
    picture_stale_ = true;
    laid_tiles_.clear();
}

// Returns whether the pixels still need blending when drawn. A solid colour is merged into them
// here, so a plain copy is enough later. The checkerboard stays fixed to the window while the
// picture moves and scales, so it cannot be merged in; a single pixel with alpha 0x80 is then
// enough to return true.
bool GdiPresenter::lay_over_background(std::span<std::uint32_t> pixels) const {
    if (background_ == lx::core::Background::checkerboard) {
        return std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) != 0xFFu; });
    }
    lx::core::composite_over(pixels, lx::core::background_colours(background_).base);
    return false;
}

void GdiPresenter::put_pixels(HDC dc, int left, int top, int width, int height, HDC from, int from_left,
                              int from_top, int from_width, int from_height, bool translucent, bool nearest) const {
    if (translucent) {
        // GDI's blend stretches as COLORONCOLOR does, whatever the mode: nearest neighbour.
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(dc, left, top, width, height, from, from_left, from_top, from_width, from_height, blend);
        return;
    }
    // At one to one, say 800 x 600 onto 800 x 600, a plain copy keeps the pixels exact and skips
    // the stretch modes.
    if (width == from_width && height == from_height) {
        BitBlt(dc, left, top, width, height, from, from_left, from_top, SRCCOPY);
        return;
    }
    SetStretchBltMode(dc, nearest ? COLORONCOLOR : HALFTONE);
    // GDI requires the brush origin to be set again after HALFTONE is chosen, or the brush may be
    // misaligned.
    if (!nearest) SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, left, top, width, height, from, from_left, from_top, from_width, from_height, SRCCOPY);
}

// The surface has the turned size: a 400 x 300 picture with orientation 6 needs 300 x 400. A
// surface that already has that size is kept with its old pixels, so callers must overwrite all of
// it.
HRESULT GdiPresenter::make_picture_surface() {
    const PixelSize upright = lx::core::oriented_size(drawn_.decoded_size, lx::core::sanitize_orientation(drawn_.orientation));
    if (picture_.valid() && picture_.size() == upright) {
        ++surface_reuses_;
        return S_OK;
    }
    return picture_.create(upright);
}

// Fills the surface from rows in the file's layout, turning them if needed, then lays them over
// the background. make_picture_surface must have run for the current orientation.
void GdiPresenter::lay_upright_over_background(const std::uint32_t* rows, std::size_t pitch_pixels) {
    const std::int32_t orientation = lx::core::sanitize_orientation(drawn_.orientation);
    const std::span<std::uint32_t> target = picture_.pixels();
    const auto width = static_cast<std::size_t>(drawn_.decoded_size.width);
    if (orientation == 1) {
        // The rows are the surface itself when ensure_picture decoded straight into it; then only
        // the background step is left.
        if (rows != target.data()) {
            for (std::int32_t y = 0; y < drawn_.decoded_size.height; ++y) {
                std::memcpy(target.data() + y * width, rows + y * pitch_pixels, width * 4);
            }
        }
    } else {
        std::vector<std::uint32_t> packed;
        const std::uint32_t* from = rows;
        // orient_pixels takes no pitch, so padded rows are packed first: at a width of 100 and a
        // pitch of 104, the last 4 pixels of each row are left out.
        if (pitch_pixels != width) {
            packed.resize(area(drawn_.decoded_size));
            for (std::int32_t y = 0; y < drawn_.decoded_size.height; ++y) {
                std::memcpy(packed.data() + y * width, rows + y * pitch_pixels, width * 4);
            }
            from = packed.data();
        }
        lx::core::orient_pixels({from, area(drawn_.decoded_size)}, drawn_.decoded_size, orientation, target);
    }
    picture_translucent_ = lay_over_background(target);
    picture_orientation_ = orientation;
    picture_stale_ = false;
}

// Brings the surface up to date with the picture, its orientation and the background. Success does
// not promise a surface: with nothing drawable, or after a failed decode, it returns S_OK and
// picture_ is empty, so paint checks both.
HRESULT GdiPresenter::ensure_picture() {
    if (!drawn_.drawable()) {
        picture_.release();
        picture_stale_ = false;
        return S_OK;
    }
    const std::int32_t orientation = lx::core::sanitize_orientation(drawn_.orientation);
    if (!picture_stale_ && picture_.valid()) {
        if (picture_orientation_ == orientation) return S_OK;
        // A quarter turn: the pixels go back to the file's layout and are laid out anew.
        std::vector<std::uint32_t> file_layout(area(drawn_.decoded_size));
        // The copy is needed because the surface is about to be reused or replaced. Turning back
        // and forth moves pixels without changing them, so the background laid into them and the
        // translucency flag still hold, and nothing is decoded again.
        lx::core::unorient_pixels(picture_.pixels(), drawn_.decoded_size, picture_orientation_, file_layout);
        if (const HRESULT hr = make_picture_surface(); FAILED(hr)) return hr;
        lx::core::orient_pixels(file_layout, drawn_.decoded_size, orientation, picture_.pixels());
        picture_orientation_ = orientation;
        return S_OK;
    }

    if (const HRESULT hr = make_picture_surface(); FAILED(hr)) return hr;
    // The rows are pulled without padding: a 100 x 50 picture has a stride of 400 and takes 20000
    // bytes.
    const UINT stride = static_cast<UINT>(drawn_.decoded_size.width) * 4;
    const UINT bytes = static_cast<UINT>(area(drawn_.decoded_size) * 4);
    // A picture that was not turned into memory is decoded right here, while its pixels are pulled
    // (straight into the surface when it needs no turning).
    std::vector<std::uint32_t> file_layout;
    std::uint32_t* into = picture_.pixels().data();
    if (orientation != 1) {
        file_layout.resize(area(drawn_.decoded_size));
        into = file_layout.data();
    }
    const HRESULT hr = drawn_.source->CopyPixels(nullptr, stride, bytes, reinterpret_cast<BYTE*>(into));
    if (FAILED(hr)) {
        // A source that is already a bitmap in memory has no decoding left to fail, so its error
        // goes to the caller and the picture is kept. For other sources the failure is the
        // picture's own: it is recorded in picture_error_, the pixels are dropped, and S_OK lets
        // paint show the background.
        Microsoft::WRL::ComPtr<IWICBitmap> in_memory;
        if (SUCCEEDED(drawn_.source.As(&in_memory))) return hr;
        picture_error_ = hr;
        drawn_.drop_pixels();
        picture_.release();
        picture_stale_ = false;
        return S_OK;
    }
    lay_upright_over_background(into, static_cast<std::size_t>(drawn_.decoded_size.width));
    if (memory_samples_ != nullptr) {
        memory_samples_->sample_stage(lx::core::ChangeStage::upload_bitmap, memory_snapshot());
    }
    return S_OK;
}

// The pitch is in bytes and must be a whole number of pixels no shorter than a row: 4096 bytes are
// 1024 pixels, enough for a picture up to 1024 wide. Without a drawable picture it returns S_FALSE
// and touches nothing.
HRESULT GdiPresenter::update_pixels(const void* rows, std::int32_t pitch) {
    if (rows == nullptr || pitch <= 0 || pitch % 4 != 0) return E_INVALIDARG;
    if (!drawn_.drawable()) return S_FALSE;
    if (pitch / 4 < drawn_.decoded_size.width) return E_INVALIDARG;
    // The rows cover the whole picture: nothing needs pulling from the source first.
    if (const HRESULT hr = make_picture_surface(); FAILED(hr)) return hr;
    try {
        lay_upright_over_background(static_cast<const std::uint32_t*>(rows), static_cast<std::size_t>(pitch / 4));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;  // thrown before a pixel moved: the surface keeps the frame it had
    }
    return S_OK;
}

// Tells whether the worker's layout can be copied unscaled, and where. The orientation must match,
// the whole picture must be visible and its place must have the layout's exact size: an 800 x 600
// layout stops serving once the picture is placed at 700 x 525. A translucent picture's layout
// serves on the dark background alone.
bool GdiPresenter::screen_span(lx::core::StretchSpan& across, lx::core::StretchSpan& down) const {
    if (!screen_ || !drawn_.drawable() || !client_size_.valid() ||
        screen_->orientation != lx::core::sanitize_orientation(drawn_.orientation) ||
        (screen_->translucent && background_ != lx::core::Background::dark))
        return false;
    const lx::core::RectF rect = drawn_.rect_in(client_size_);
    const PixelSize laid = lx::core::oriented_size(drawn_.decoded_size, screen_->orientation);
    across = lx::core::visible_span(rect.left, rect.width / static_cast<float>(laid.width), laid.width, client_size_.width);
    down = lx::core::visible_span(rect.top, rect.height / static_cast<float>(laid.height), laid.height, client_size_.height);
    const PixelSize screen = screen_->surface.size();
    return across.source_begin == 0 && across.source_end == laid.width && down.source_begin == 0 &&
           down.source_end == laid.height && across.target_end - across.target_begin == screen.width &&
           down.target_end - down.target_begin == screen.height;
}

bool GdiPresenter::screen_fits() const {
    lx::core::StretchSpan across, down;
    return screen_span(across, down);
}

// Uses the same spans as draw_screen_picture, so the fill ends exactly where the blit begins.
void GdiPresenter::exclude_screen_picture(HDC dc) const {
    lx::core::StretchSpan across, down;
    if (!screen_span(across, down)) return;
    const PixelSize screen = screen_->surface.size();
    ExcludeClipRect(dc, across.target_begin, down.target_begin, across.target_begin + screen.width,
                    down.target_begin + screen.height);
}

void GdiPresenter::draw_screen_picture(HDC dc) {
    lx::core::StretchSpan across, down;
    if (!screen_span(across, down)) return;
    const PixelSize screen = screen_->surface.size();
    BitBlt(dc, across.target_begin, down.target_begin, screen.width, screen.height, screen_->surface.dc(), 0, 0,
           SRCCOPY);
    // The presenter's own layout of the picture is not needed while this one serves.
    picture_.release();
    // If the layout stops fitting, after a zoom for example, this flag makes ensure_picture build
    // the surface from the source again.
    picture_stale_ = true;
    if (memory_samples_ != nullptr) {
        memory_samples_->sample_stage(lx::core::ChangeStage::upload_bitmap, memory_snapshot());
    }
}

// Draws just the part of the surface that falls inside the client area, so a deep zoom does not
// stretch pixels nobody sees.
void GdiPresenter::draw_picture(const lx::core::RectF& rect) {
    const PixelSize laid = picture_.size();
    const float scale_x = rect.width / static_cast<float>(laid.width);
    const float scale_y = rect.height / static_cast<float>(laid.height);
    const lx::core::StretchSpan across = lx::core::visible_span(rect.left, scale_x, laid.width, client_size_.width);
    const lx::core::StretchSpan down = lx::core::visible_span(rect.top, scale_y, laid.height, client_size_.height);
    if (across.empty() || down.empty()) return;

    const int target_width = across.target_end - across.target_begin;
    const int target_height = down.target_end - down.target_begin;
    const int source_width = across.source_end - across.source_begin;
    const int source_height = down.source_end - down.source_begin;
    // A reduced decode, such as 2000 x 1500 of a 4000 x 3000 file, does not hold the file's own
    // pixels, and nearest_applies is told so.
    const bool full_resolution = drawn_.decoded_size == drawn_.source_size;
    const bool nearest = options_.zoom_nearest && lx::core::nearest_applies(scale_x, scale_y, full_resolution);
    put_pixels(back_.dc(), across.target_begin, down.target_begin, target_width, target_height, picture_.dc(),
               across.source_begin, down.source_begin, source_width, source_height, picture_translucent_, nearest);
}

// Asks the source for the tiles in view and draws those that are there over the reduced picture.
// draw_picture must run first, because its pixels show wherever a tile is still missing. Tiles are
// turned and laid over the background once, then kept for later frames while they stay in view.
void GdiPresenter::draw_tiles(const lx::core::RectF& rect) {
    const std::int32_t orientation = lx::core::sanitize_orientation(drawn_.orientation);
    const PixelSize size = drawn_.source_size;
    const std::vector<lx::core::TileIndex> wanted = lx::core::tiles_in_view(size, orientation, rect, client_size_);
    drawn_.tiles->want(wanted, window_, message_tile_arrived);
    const PixelSize upright = lx::core::oriented_size(size, orientation);
    const double scale_x = rect.width / static_cast<double>(upright.width);
    const double scale_y = rect.height / static_cast<double>(upright.height);
    const bool nearest = options_.zoom_nearest && lx::core::nearest_applies(static_cast<float>(scale_x),
                                                                            static_cast<float>(scale_y), true);
    const HDC dc = back_.dc();
    std::vector<LaidTile> kept;
    for (const lx::core::TileIndex index : wanted) {
        const auto laid = std::find_if(laid_tiles_.begin(), laid_tiles_.end(), [&](const LaidTile& tile) {
            return tile.index == index && tile.orientation == orientation;
        });
        // Asked even when laid already: the source keeps the tiles in use longest.
        const std::shared_ptr<const TilePixels> pixels = drawn_.tiles->tile(index);
        if (laid != laid_tiles_.end()) {
            kept.push_back(std::move(*laid));
            laid_tiles_.erase(laid);
        } else {
            if (!pixels) continue;
            LaidTile tile{index, orientation, false, lx::core::upright_rect(pixels->rect, size, orientation),
                          std::make_unique<DibSurface>()};
            // A tile without memory for its surface is passed over for this frame; as it is not
            // kept, the next paint tries it again.
            if (FAILED(tile.surface->create({tile.upright.width, tile.upright.height}))) continue;
            lx::core::orient_pixels(pixels->pixels, {pixels->rect.width, pixels->rect.height}, orientation,
                                    tile.surface->pixels());
            tile.translucent = lay_over_background(tile.surface->pixels());
            kept.push_back(std::move(tile));
        }
        const LaidTile& tile = kept.back();
        // Both edges rounded the same way, so that neighbouring tiles meet without a seam.
        const auto at = [](double origin, double scale, std::int32_t offset) {
            return static_cast<int>(std::lround(origin + scale * offset));
        };
        const int left = at(rect.left, scale_x, tile.upright.left);
        const int top = at(rect.top, scale_y, tile.upright.top);
        // The width is the difference of two rounded edges, not a rounded width. At scale 0.3 from
        // origin 0, tiles starting at 0 and 512, both 512 wide, cover 0 to 154 and 154 to 307:
        // widths 154 and 153, with no gap or overlap.
        const int width = at(rect.left, scale_x, tile.upright.left + tile.upright.width) - left;
        const int height = at(rect.top, scale_y, tile.upright.top + tile.upright.height) - top;
        // A tile that shrinks to nothing at this scale is not drawn but stays in the kept list.
        if (width <= 0 || height <= 0) continue;
        put_pixels(dc, left, top, width, height, tile.surface->dc(), 0, 0, tile.upright.width, tile.upright.height,
                   tile.translucent, nearest);
    }
    // Tiles the view no longer wants are let go here; the source keeps its own within its budget.
    laid_tiles_ = std::move(kept);
}

// Returns S_FALSE when there is no window or no client area, and a failure when the back buffer,
// the window's context or the final copy fails. A picture that fails does not fail the frame: its
// code is left in last_error_ and the rest is still drawn.
HRESULT GdiPresenter::paint() {
    last_error_ = S_OK;
    if (window_ == nullptr) {
        last_error_ = E_PENDING;
        return S_FALSE;
    }
    if (!client_size_.valid()) return S_FALSE;
    if (const HRESULT hr = ensure_back_buffer(); FAILED(hr)) {
        last_error_ = hr;
        return hr;
    }
    const bool first_frame = probes_ != nullptr && !first_frame_done_;
    if (first_frame && !back_probe_recorded_) {
        probes_->span("gdi", back_started_, back_finished_);
        back_probe_recorded_ = true;
    }

    // The worker's layout first: putting it up needs no work on the picture's pixels here.
    const bool from_screen = screen_fits();
    HRESULT picture_result = S_OK;
    if (!from_screen) {
        try {
            picture_result = ensure_picture();
        } catch (const std::bad_alloc&) {
            // No memory for the picture's pixels: this frame shows the background and the panel, the
            // title says why, and the next paint tries again.
            picture_result = E_OUTOFMEMORY;
        }
        if (FAILED(picture_result)) last_error_ = picture_result;
    }
    // Marked for the worker's layout and for a failed picture too: it is the moment the work on
    // the picture's pixels was over.
    if (first_frame && probe_clock_ != nullptr) probes_->mark("bitmap", probe_clock_->now_ms());

    // A valid surface alone is not enough: after a failed pull it exists but may hold incomplete
    // pixels.
    const bool draw = from_screen || (picture_.valid() && SUCCEEDED(picture_result));
    lx::core::RectF rect;
    if (draw) rect = drawn_.rect_in(client_size_);

    // From here on there is no early return, so the context is released at the end whatever
    // happens to the drawing.
    const HDC window_dc = GetDC(window_);
    if (window_dc == nullptr) {
        last_error_ = E_FAIL;
        return E_FAIL;
    }
    // The worker's layout with no panel over it goes to the window in one blit; anything else is
    // composed in the back buffer first.
    // The checkerboard is drawn into the back buffer's pixels: never straight on the window.
    const bool checkerboard = background_ == lx::core::Background::checkerboard;
    const bool straight = from_screen && panel_.lines().empty() && message_.lines().empty() && !checkerboard;
    const HDC dc = straight ? window_dc : back_.dc();
    if (!(options_.clear_auto && draw && lx::core::covers(rect, client_size_))) {
        if (checkerboard) {
            // GDI may still hold batched calls for this buffer; they must be finished before its
            // pixels are written directly.
            GdiFlush();
            lx::core::fill_background(back_.pixels(), client_size_.width, client_size_.height, client_size_.width,
                                      background_, lx::core::checker_cell(static_cast<std::uint32_t>(window_dpi(window_))));
        } else {
            // On the window itself only around the picture: its opaque blit covers the rest, and the
            // background must never show between the two.
            if (straight) exclude_screen_picture(window_dc);
            const RECT whole{0, 0, client_size_.width, client_size_.height};
            const std::uint32_t base = lx::core::background_colours(background_).base;
            // The stock DC brush takes its colour from the context, so no brush has to be created
            // or deleted for each frame.
            SetDCBrushColor(dc, RGB((base >> 16) & 0xFF, (base >> 8) & 0xFF, base & 0xFF));
            FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
            // The exclusion has to be lifted before the picture is drawn, or the blit would be
            // clipped away from its own place.
            if (straight) SelectClipRgn(window_dc, nullptr);
        }
    }
    if (from_screen) {
        draw_screen_picture(dc);
    } else if (draw) {
        draw_picture(rect);
        // Past the reduced picture's own pixels, the tiles bring the full detail.
        if (drawn_.tiles && rect.width > static_cast<float>(picture_.size().width) + 0.5f) draw_tiles(rect);
    }
    const auto dpi = static_cast<std::uint32_t>(window_dpi(window_));
    if (!message_.lines().empty()) message_.draw(dc, client_size_, dpi);
    // The panel gets the back buffer's pixels as well as the context. The two belong together
    // here, because a frame goes straight to the window only when the panel has no lines.
    if (!panel_.lines().empty()) panel_.draw(dc, back_.pixels(), client_size_, dpi);

    HRESULT hr = S_OK;
    if (!straight && !BitBlt(window_dc, 0, 0, client_size_.width, client_size_.height, dc, 0, 0, SRCCOPY)) {
        hr = HRESULT_FROM_WIN32(GetLastError());
        // GDI may fail without setting an error code, and code 0 would turn into S_OK and hide the
        // failed copy.
        if (SUCCEEDED(hr)) hr = E_FAIL;
    }
    ReleaseDC(window_, window_dc);
    // Finishes the batched calls, so that none is still pending on the surfaces when their pixels
    // are next accessed directly.
    GdiFlush();
    if (first_frame) first_frame_done_ = true;
    if (FAILED(hr)) last_error_ = hr;
    return hr;
}

// Everything released here is rebuilt by the next paint: the buffer at the client's size, the
// picture from its source because it is marked stale, and the tiles from the tile source.
void GdiPresenter::discard_device_resources() {
    // The worker's layout is the picture's, not the device's: it stays.
    back_.release();
    picture_.release();
    picture_stale_ = true;
    laid_tiles_.clear();
}

// The limit is the byte count at 4 bytes a pixel, which must fit a signed 32-bit integer: 23170 x
// 23170 takes 2147395600 bytes and fits, 23171 x 23171 does not. The 64-bit product cannot
// overflow for any pair of 32-bit sides, and an empty size fits.
bool GdiPresenter::fits_bitmap(PixelSize size) const {
    if (size.width < 0 || size.height < 0) return false;
    return static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height) * 4 <=
           static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
}

}  // namespace lx::win
