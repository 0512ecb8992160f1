#pragma once
// Turning the end of a WIC chain into an in-memory bitmap, pulling it through the chain in bands
// of rows: each object of the chain then only works on a band's worth of its input at a time,
// instead of whatever one whole-picture request makes it allocate.

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

namespace lx::win {

inline constexpr UINT materialize_band_rows = 64;

// A new GUID_WICPixelFormat32bppPBGRA bitmap (WICBitmapCacheOnLoad) with the pixels of `source`,
// which must be in that format (WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT otherwise). On success `slot`
// holds it; on failure `slot` is untouched and the failing call's code is returned (E_FAIL for a
// zero side).
HRESULT materialize_in_bands(IWICImagingFactory* factory, IWICBitmapSource* source,
                             Microsoft::WRL::ComPtr<IWICBitmap>& slot);

}  // namespace lx::win
