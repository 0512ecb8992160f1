#pragma once
// Turning the end of a WIC chain into an in-memory bitmap, pulling it through the chain in bands
// of rows: each object of the chain then only works on a band's worth of its input at a time,
// instead of whatever one whole-picture request makes it allocate.

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <functional>

namespace lx::win {

inline constexpr UINT materialize_band_rows = 64;

// A new bitmap (GUID_WICPixelFormat32bppPBGRA unless told) locked whole for writing. Release
// `lock` before handing `bitmap` on.
struct WritableBitmap {
    Microsoft::WRL::ComPtr<IWICBitmap> bitmap;
    Microsoft::WRL::ComPtr<IWICBitmapLock> lock;
    UINT stride = 0;
    BYTE* data = nullptr;
};

// Creates and locks the bitmap; E_FAIL when the lock's buffer does not hold every row it claims
// (counted in 64 bits), so that no band is ever written past its end.
HRESULT create_writable_bitmap(IWICImagingFactory* factory, UINT width, UINT height, WritableBitmap& out,
                               const WICPixelFormatGUID& format = GUID_WICPixelFormat32bppPBGRA,
                               UINT bits_per_pixel = 32);

// The `width` x `height` pixels of `source` (32 bits each) pulled in bands of rows into `data`, rows
// `stride` bytes apart; the caller's buffer holds them all. The failing call's code, else S_OK.
// `still_wanted` (when set) is asked before each band: E_ABORT once it says no.
HRESULT pull_in_bands(IWICBitmapSource* source, UINT width, UINT height, UINT stride, BYTE* data,
                      const std::function<bool()>& still_wanted = {});

// A new GUID_WICPixelFormat32bppPBGRA bitmap (WICBitmapCacheOnLoad) with the pixels of `source`,
// which must be in that format (WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT otherwise). On success `slot`
// holds it; on failure `slot` is untouched and the failing call's code is returned (E_FAIL for a
// zero side), E_ABORT when `still_wanted` said no between bands.
HRESULT materialize_in_bands(IWICImagingFactory* factory, IWICBitmapSource* source,
                             Microsoft::WRL::ComPtr<IWICBitmap>& slot, const std::function<bool()>& still_wanted = {});

}  // namespace lx::win
