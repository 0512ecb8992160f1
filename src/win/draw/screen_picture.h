#pragma once
// A decoded picture laid out for the GDI presenter by the prefetch worker, so that putting it up
// after a key press is one blit with no pass over its pixels on the window's thread: upright, opaque
// over the window's background, at the size the picture covers at the fit view in the window, in a
// DIB section. Made off the window's thread (or, for a preview standing in, before it goes up), read
// only by the window's thread once handed over.

#include "lx/core/view/viewport.h"
#include "src/win/draw/dib_surface.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace lx::win {

// The window's background, 0.11, 0.11, 0.12 as bytes, which translucent pixels are put over.
inline constexpr std::uint8_t window_background_red = 28;
inline constexpr std::uint8_t window_background_green = 28;
inline constexpr std::uint8_t window_background_blue = 31;
inline constexpr std::uint32_t window_background_pixel =
    0xFF000000u | (std::uint32_t{window_background_red} << 16) | (std::uint32_t{window_background_green} << 8) |
    window_background_blue;

struct ScreenPicture {
    DibSurface surface;            // the pixels as they go on screen
    std::int32_t orientation = 1;  // the orientation they are laid in
    // Some pixels were translucent and lie over the dark background: the layout serves only while
    // that is the window's background.
    bool translucent = false;
};

enum class ScreenScaling {
    halftone,  // GDI's halftone filter: the decoded picture, laid out on the worker's thread
    codec,     // the imaging factory's scaler, pulled through the source's chain in one pass: a
               // preview, laid out on the window's thread before it goes up
    bgr_rows,  // the source's own 24-bit BGR rows (a JPEG's), copied once and scaled here (the own
               // area average when reduced): a preview with nothing to convert, without the
               // factory's converter and scaler
};

// `source` (32bppPBGRA pixels of `decoded` size, 24bppBGR for `bgr_rows`, in the file's layout, standing for a picture of
// `source_size` with EXIF `orientation`) laid out for a window whose client area is `area`, scaled
// as `scaling` says (`factory` makes the codec's scaler). Null when the picture is not wholly
// visible at fit, or on any failure.
std::shared_ptr<const ScreenPicture> make_screen_picture(IWICImagingFactory* factory, IWICBitmapSource* source,
                                                         lx::core::PixelSize decoded, lx::core::PixelSize source_size,
                                                         std::int32_t orientation, lx::core::PixelSize area,
                                                         ScreenScaling scaling);

// A decoded picture in memory and its layout for the window.
struct LaidOutPicture {
    Microsoft::WRL::ComPtr<IWICBitmapSource> source;  // the decoded pixels, in memory
    std::shared_ptr<const ScreenPicture> screen;      // null: not wholly visible at fit, or not made
    bool source_in_screen = false;                    // `source` reads `screen`'s own pixels
};

// The decode `chain` (32bppPBGRA pixels of `decoded` size, in the file's layout) turned into memory
// and laid out for a window whose client area is `area`, holding the pixels once where it can: when
// the layout is the picture itself (orientation 1, shown at its decoded size), the chain is pulled
// straight into the screen picture, and for an opaque picture `source` then reads from there (a
// translucent one gets a copy of its own before its layout is put over the background). Otherwise
// the chain is turned into memory (unless it already is a bitmap) and laid out by
// make_screen_picture with the halftone filter. The failing call's code when the pixels cannot be
// had; a layout that cannot be made only leaves `screen` null. `still_wanted` as in pull_in_bands.
HRESULT materialize_for_screen(IWICImagingFactory* factory, IWICBitmapSource* chain, lx::core::PixelSize decoded,
                               lx::core::PixelSize source_size, std::int32_t orientation, lx::core::PixelSize area,
                               LaidOutPicture& out, const std::function<bool()>& still_wanted = {});

// Writes the `decoded` picture's 32bppPBGRA pixels into `data`, rows `stride` bytes apart.
using PixelFill = std::function<HRESULT(BYTE* data, UINT stride)>;

// The layout that is the decoded picture itself (orientation 1, and fit_screen_size of `decoded`
// is `decoded`): `fill` writes the pixels straight into the screen picture, held once as
// materialize_for_screen says. S_FALSE, `out` untouched, when no DIB section can be had (GDI's own
// limits); the fill's code when it fails.
HRESULT lay_out_as_decoded(IWICImagingFactory* factory, lx::core::PixelSize decoded, const PixelFill& fill,
                           LaidOutPicture& out);

}  // namespace lx::win
