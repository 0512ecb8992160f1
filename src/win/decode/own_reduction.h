#pragma once
// The program's own area-averaging reduction fed from a WIC source: rows copied out of the codec's
// frame (or its reduced decode) a band at a time in their own pixel format, reduced and turned
// into the presenter's premultiplied format in the same pass, never through WIC's format converter
// and scaler, and never held whole.

#include "lx/core/decode/area_reduce.h"
#include "lx/core/view/viewport.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstddef>
#include <functional>
#include <optional>

namespace lx::win {

inline constexpr std::int32_t own_reduction_band_rows = 32;

// The own filter's reading of a WIC pixel format; none for the formats it does not read
// (palettes, CMYK and the rest), which keep WIC's converter and scaler.
std::optional<lx::core::ReduceSource> own_reduction_layout(const WICPixelFormatGUID& format);

// `source` (pixels of `from` size, laid out as `layout`) reduced to `to` into `data`: rows `stride`
// bytes apart, `bytes` in all, 32bppPBGRA (64bppPRGBA for a 16-bit layout). Called in the
// multithreaded apartment, a large picture is reduced in stripes on threads of their own that read
// `source` at once, the same pixels as on one. `still_wanted` (may be empty) is asked between
// bands, by one stripe at a time. S_OK; E_ABORT when it said no; the failing copy's code, or E_FAIL
// for sizes the filter cannot take.
HRESULT reduce_rows(IWICBitmapSource* source, lx::core::ReduceSource layout, lx::core::PixelSize from,
                    lx::core::PixelSize to, const std::function<bool()>& still_wanted, BYTE* data, std::size_t bytes,
                    UINT stride);

// The same into a new in-memory bitmap of `to` size, GUID_WICPixelFormat32bppPBGRA (or
// GUID_WICPixelFormat64bppPRGBA for a 16-bit layout), which `slot` gets on success.
HRESULT reduce_to_bitmap(IWICImagingFactory* factory, IWICBitmapSource* source, lx::core::ReduceSource layout,
                         lx::core::PixelSize from, lx::core::PixelSize to, const std::function<bool()>& still_wanted,
                         Microsoft::WRL::ComPtr<IWICBitmap>& slot);

}  // namespace lx::win
