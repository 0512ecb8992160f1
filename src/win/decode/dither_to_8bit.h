#pragma once
// The 16-bit chain's own way down to 8 bits: GUID_WICPixelFormat64bppPRGBA in bands of 64 rows
// through the ordered ditherer into a new GUID_WICPixelFormat32bppPBGRA bitmap.

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

namespace lx::win {

// On success `slot` holds the new bitmap (what it held before is released). E_FAIL for a zero side,
// an overflow code for a width whose band does not fit WIC's 32-bit sizes, E_OUTOFMEMORY when the
// band cannot be allocated, otherwise the failing call's code; `slot` is untouched on failure.
HRESULT dither_to_8bit(IWICImagingFactory* factory, IWICBitmapSource* source,
                       Microsoft::WRL::ComPtr<IWICBitmap>& slot);

}  // namespace lx::win
