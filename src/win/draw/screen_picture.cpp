/*
 * Lays a picture out in a DIB section at the size it is shown at. make_screen_picture works out
 * that size and takes one of four routes: BGR rows in bands, a plain copy when nothing is scaled,
 * the codec's scaler, or a full-size surface shrunk by GDI. materialize_for_screen first tries
 * lay_out_as_decoded when the layout is the picture itself, and otherwise brings the chain into
 * memory and takes the halftone route. Both build their result in a local and move it to `out` at
 * the end, so a failure leaves `out` as it was.
 */
#include "src/win/draw/screen_picture.h"

#include "lx/core/decode/area_reduce.h"
#include "lx/core/decode/pixel_ops.h"
#include "src/win/decode/materialize.h"
#include "src/win/draw/screen_picture_source.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace lx::win {
namespace {

using lx::core::PixelSize;

// Rows of a preview copied at a time: a band of a large preview stays in the processor's cache.
constexpr std::int32_t bgr_band_rows = 16;

// Each side is widened before the multiplication: 50000 by 50000 is 2,500,000,000, more than a
// signed 32-bit product can hold.
std::size_t area_of(PixelSize size) {
    return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
}

// The source's pixels upright in `into` (of the upright size), over the background; `translucent`
// tells whether any pixel let the background through.
bool lay_upright(IWICBitmapSource* source, PixelSize decoded, std::int32_t orientation, DibSurface& into,
                 bool& translucent) {
    // Four bytes a pixel. The narrowing casts lose nothing because make_screen_picture has already
    // held the pixel count to UINT32_MAX / 4.
    const UINT stride = static_cast<UINT>(decoded.width) * 4;
    const UINT bytes = static_cast<UINT>(area_of(decoded) * 4);
    // At orientation 1 the file's layout is the upright one, so the pixels go straight into the
    // surface without a second buffer.
    if (orientation == 1) {
        if (FAILED(source->CopyPixels(nullptr, stride, bytes, reinterpret_cast<BYTE*>(into.pixels().data()))))
            return false;
    } else {
        // Turning needs the whole picture in the file's layout first. The allocation may throw;
        // make_screen_picture catches it.
        std::vector<std::uint32_t> file_layout(area_of(decoded));
        if (FAILED(source->CopyPixels(nullptr, stride, bytes, reinterpret_cast<BYTE*>(file_layout.data()))))
            return false;
        lx::core::orient_pixels(file_layout, decoded, orientation, into.pixels());
    }
    translucent = lx::core::composite_over(into.pixels(), window_background_pixel);
    return true;
}

// The source's BGR rows scaled to the file's layout of `shown`, then laid upright into `into`: by
// the own area average where the preview is reduced, bilinear where it is enlarged. The rows are
// copied a band at a time: the whole preview never sits in memory a second time.
bool lay_bgr_rows(IWICBitmapSource* source, PixelSize decoded, std::int32_t orientation, PixelSize shown,
                  DibSurface& into) {
    const std::size_t row_bytes = static_cast<std::size_t>(decoded.width) * 3;
    // A full band takes 16 * 3 = 48 bytes for each pixel of width, and CopyPixels counts bytes in
    // 32 bits, so a picture wider than 89,478,485 pixels is refused here.
    if (row_bytes * bgr_band_rows > UINT32_MAX) return false;
    // Reads `count` full-width rows from row `first` on. The byte count fits 32 bits as long as
    // `count` stays within bgr_band_rows, which is why both scalers are given that band size.
    const lx::core::BgrRowFetch fetch = [&](std::int32_t first, std::int32_t count, std::uint8_t* rows) {
        const WICRect band = {0, first, decoded.width, count};
        return SUCCEEDED(source->CopyPixels(&band, static_cast<UINT>(row_bytes),
                                            static_cast<UINT>(row_bytes * static_cast<std::size_t>(count)), rows));
    };
    // `shown` is upright while the rows come in the file's layout, so a quarter turn swaps the
    // sides: with orientation 6, a picture shown at 600 by 800 is scaled to 800 by 600 and turned
    // afterwards.
    const PixelSize scaled = lx::core::oriented_size(shown, orientation);
    const auto scale = [&](std::span<std::uint32_t> pixels) {
        // One enlarged side is enough to choose the bilinear scaler. An equal size counts as a
        // reduction and goes to the area average.
        if (scaled.width > decoded.width || scaled.height > decoded.height)
            return lx::core::scale_bgr_bands(decoded, scaled, bgr_band_rows, fetch, pixels);
        lx::core::AreaReduction job;
        job.from = decoded;
        job.to = scaled;
        job.format = lx::core::ReduceSource::bgr24;
        job.band_rows = bgr_band_rows;
        // The reducer writes bytes, not pixels: three bytes a pixel come in, four go out, hence
        // the output stride of width * 4.
        const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(pixels.data()), pixels.size_bytes());
        return lx::core::area_reduce(job, fetch, bytes, static_cast<std::size_t>(scaled.width) * 4) ==
               lx::core::ReduceOutcome::done;
    };
    if (orientation == 1) return scale(into.pixels());
    // The extra buffer has the scaled size, not the decoded one, because the turn comes after the
    // scaling.
    std::vector<std::uint32_t> file_layout(area_of(scaled));
    if (!scale(file_layout)) return false;
    lx::core::orient_pixels(file_layout, scaled, orientation, into.pixels());
    return true;
}

}  // namespace

std::shared_ptr<const ScreenPicture> make_screen_picture(IWICImagingFactory* factory, IWICBitmapSource* source,
                                                         PixelSize decoded, PixelSize source_size,
                                                         std::int32_t orientation, PixelSize area,
                                                         ScreenScaling scaling) {
    // Done before anything else reads the value, as the sizes, the choice of copy and the
    // orientation recorded in the picture all depend on it.
    orientation = lx::core::sanitize_orientation(orientation);
    const PixelSize laid = lx::core::oriented_size(decoded, orientation);
    const PixelSize shown = lx::core::fit_screen_size(laid, lx::core::oriented_size(source_size, orientation), area);
    // The byte counts of the pixel copies are 32-bit.
    if (source == nullptr || !shown.valid() || area_of(decoded) > UINT32_MAX / 4 || area_of(shown) > UINT32_MAX / 4)
        return nullptr;
    try {
        auto picture = std::make_shared<ScreenPicture>();
        picture->orientation = orientation;
        // Tested before the unscaled case below, because lay_upright reads four bytes a pixel and
        // these rows have three. They carry no alpha, so `translucent` keeps its false.
        if (scaling == ScreenScaling::bgr_rows) {
            if (FAILED(picture->surface.create(shown)) || !lay_bgr_rows(source, decoded, orientation, shown, picture->surface))
                return nullptr;
            return picture;
        }
        // With nothing to scale, the codec and halftone routes end in the same direct copy, and
        // the factory is not needed.
        if (shown == laid) {
            if (FAILED(picture->surface.create(laid)) ||
                !lay_upright(source, decoded, orientation, picture->surface, picture->translucent))
                return nullptr;
            return picture;
        }
        if (scaling == ScreenScaling::codec) {
            // Scaled in the file's layout, then laid upright at the size it is shown at.
            const PixelSize scaled = lx::core::oriented_size(shown, orientation);
            // Initialize only sets the scaler up; the pixels are pulled through it by the
            // CopyPixels call in lay_upright, which sees the scaler as a source of the `scaled`
            // size.
            Microsoft::WRL::ComPtr<IWICBitmapScaler> scaler;
            if (factory == nullptr || FAILED(factory->CreateBitmapScaler(&scaler)) ||
                FAILED(scaler->Initialize(source, static_cast<UINT>(scaled.width), static_cast<UINT>(scaled.height),
                                          WICBitmapInterpolationModeFant)) ||
                FAILED(picture->surface.create(shown)) ||
                !lay_upright(scaler.Get(), scaled, orientation, picture->surface, picture->translucent))
                return nullptr;
            return picture;
        }
        // Holds the whole picture at its decoded size until the stretch is done. The background
        // goes under the pixels here, before scaling, because StretchBlt does not blend by alpha.
        DibSurface upright;
        if (FAILED(upright.create(laid)) || !lay_upright(source, decoded, orientation, upright, picture->translucent) ||
            FAILED(picture->surface.create(shown)))
            return nullptr;
        const HDC dc = picture->surface.dc();
        SetStretchBltMode(dc, HALFTONE);
        // GDI requires the brush origin to be set after HALFTONE is selected; otherwise the brush
        // may be misaligned.
        SetBrushOrgEx(dc, 0, 0, nullptr);
        const BOOL drawn = StretchBlt(dc, 0, 0, shown.width, shown.height, upright.dc(), 0, 0, laid.width,
                                      laid.height, SRCCOPY);
        // The pixels are complete before another thread reads them.
        GdiFlush();
        if (!drawn) return nullptr;
        return picture;
    } catch (const std::bad_alloc&) {
        // Running out of memory ends like the other failures, with null, so materialize_for_screen
        // can still hand over the decoded source without a layout.
        return nullptr;
    }
}

HRESULT materialize_for_screen(IWICImagingFactory* factory, IWICBitmapSource* chain, PixelSize decoded,
                               PixelSize source_size, std::int32_t orientation, PixelSize area, LaidOutPicture& out,
                               const std::function<bool()>& still_wanted) {
    if (factory == nullptr || chain == nullptr) return E_POINTER;
    if (!decoded.valid() || area_of(decoded) > UINT32_MAX / 4) return E_INVALIDARG;
    orientation = lx::core::sanitize_orientation(orientation);
    // The one case where decoded pixels can serve as the layout unchanged: no turn and no scaling.
    if (orientation == 1 && lx::core::fit_screen_size(decoded, source_size, area) == decoded) {
        const PixelFill pull = [&](BYTE* data, UINT stride) {
            return pull_in_bands(chain, static_cast<UINT>(decoded.width), static_cast<UINT>(decoded.height), stride,
                                 data, still_wanted);
        };
        // S_FALSE is returned before the fill runs, so the chain has not been read yet and the
        // path below can still pull it. Success and real errors both end here.
        if (const HRESULT hr = lay_out_as_decoded(factory, decoded, pull, out); hr != S_FALSE) return hr;
    }
    LaidOutPicture laid;
    Microsoft::WRL::ComPtr<IWICBitmap> in_memory;
    // A chain that already is an IWICBitmap is used as it stands, which saves a second copy of the
    // pixels.
    if (FAILED(chain->QueryInterface(IID_PPV_ARGS(&in_memory)))) {
        if (const HRESULT hr = materialize_in_bands(factory, chain, in_memory, still_wanted); FAILED(hr)) return hr;
    }
    laid.source = in_memory;
    // A null layout is not an error here: the source is still handed over. `source_in_screen`
    // stays false because the two hold separate pixels.
    laid.screen = make_screen_picture(factory, in_memory.Get(), decoded, source_size, orientation, area,
                                      ScreenScaling::halftone);
    out = std::move(laid);
    return S_OK;
}

HRESULT lay_out_as_decoded(IWICImagingFactory* factory, PixelSize decoded, const PixelFill& fill, LaidOutPicture& out) {
    if (factory == nullptr) return E_POINTER;
    if (!decoded.valid() || area_of(decoded) > UINT32_MAX / 4) return E_INVALIDARG;
    std::shared_ptr<ScreenPicture> picture;
    try {
        picture = std::make_shared<ScreenPicture>();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // S_FALSE counts as a success code, so a caller must compare with it directly; FAILED would
    // not notice that nothing was laid out.
    if (FAILED(picture->surface.create(decoded))) return S_FALSE;
    const std::span<std::uint32_t> pixels = picture->surface.pixels();
    const UINT stride = static_cast<UINT>(decoded.width) * 4;
    if (const HRESULT hr = fill(reinterpret_cast<BYTE*>(pixels.data()), stride); FAILED(hr)) return hr;
    LaidOutPicture laid;
    // Alpha is the top byte of each pixel. A single pixel such as 0x80402010, with alpha 0x80,
    // sends the whole picture down the translucent branch.
    laid.source_in_screen =
        std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) == 0xFFu; });
    if (laid.source_in_screen) {
        // `screen` takes its share before the next line moves `picture` away; in the other order
        // it would be null.
        laid.screen = picture;
        laid.source = make_screen_picture_source(std::move(picture));
        if (!laid.source) return E_OUTOFMEMORY;
    } else {
        // The translucent pixels are kept as decoded; the layout puts them over the background.
        Microsoft::WRL::ComPtr<IWICBitmap> copy;
        // CreateBitmapFromMemory copies the pixels, so it must run before composite_over changes
        // them in place. The size check at the top keeps stride * height within 32 bits.
        if (const HRESULT hr = factory->CreateBitmapFromMemory(
                static_cast<UINT>(decoded.width), static_cast<UINT>(decoded.height), GUID_WICPixelFormat32bppPBGRA,
                stride, stride * static_cast<UINT>(decoded.height), reinterpret_cast<BYTE*>(pixels.data()), &copy);
            FAILED(hr))
            return hr;
        picture->translucent = lx::core::composite_over(pixels, window_background_pixel);
        laid.source = copy;
        laid.screen = std::move(picture);
    }
    out = std::move(laid);
    return S_OK;
}

}  // namespace lx::win
