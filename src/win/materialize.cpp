/*
 * Checks the source's size and format, creates the destination bitmap, then lets the source write
 * straight into its locked memory, one band of rows per request. The work happens in a local
 * bitmap that reaches `slot` only after the last band.
 */
#include "src/win/materialize.h"

#include "lx/core/decode_rules.h"

#include <algorithm>

namespace lx::win {

HRESULT materialize_in_bands(IWICImagingFactory* factory, IWICBitmapSource* source,
                             Microsoft::WRL::ComPtr<IWICBitmap>& slot) {
    if (factory == nullptr || source == nullptr) return E_POINTER;
    UINT width = 0;
    UINT height = 0;
    HRESULT hr = source->GetSize(&width, &height);
    if (FAILED(hr)) return hr;
    if (width == 0 || height == 0) return E_FAIL;
    if (!lx::core::usable_frame_side(width) || !lx::core::usable_frame_side(height))
        return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
    WICPixelFormatGUID format = {};
    hr = source->GetPixelFormat(&format);
    if (FAILED(hr)) return hr;
    if (format != GUID_WICPixelFormat32bppPBGRA) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;

    Microsoft::WRL::ComPtr<IWICBitmap> bitmap;
    hr = factory->CreateBitmap(width, height, GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad, &bitmap);
    if (FAILED(hr)) return hr;
    Microsoft::WRL::ComPtr<IWICBitmapLock> lock;
    const WICRect whole = {0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    hr = bitmap->Lock(&whole, WICBitmapLockWrite, &lock);
    if (FAILED(hr)) return hr;
    UINT stride = 0;
    UINT size = 0;
    BYTE* data = nullptr;
    if (FAILED(lock->GetStride(&stride)) || FAILED(lock->GetDataPointer(&size, &data)) || data == nullptr)
        return E_FAIL;
    // Every band must lie inside the lock's buffer, counted in 64 bits.
    const std::uint64_t row_bytes = lx::core::pixel_rows_bytes(width, 1, 32);
    // The last row needs only its pixels, not a full stride: with 400-byte rows, a stride of 416
    // and 3 rows, the need is 416 * 2 + 400 = 1232 bytes. Zero heights were refused above, so
    // height - 1 cannot wrap.
    if (row_bytes > stride || static_cast<std::uint64_t>(stride) * (height - 1) + row_bytes > size) return E_FAIL;

    for (UINT y = 0; y < height; y += materialize_band_rows) {
        // The last band takes what is left: a height of 150 gives bands of 64, 64 and 22 rows.
        const UINT rows = std::min(materialize_band_rows, height - y);
        const WICRect band = {0, static_cast<INT>(y), static_cast<INT>(width), static_cast<INT>(rows)};
        const std::uint64_t offset = static_cast<std::uint64_t>(stride) * y;
        const std::uint64_t band_bytes = static_cast<std::uint64_t>(stride) * (rows - 1) + row_bytes;
        // Narrowing band_bytes loses nothing, since the check above keeps each band within `size`,
        // itself a UINT.
        hr = source->CopyPixels(&band, stride, static_cast<UINT>(band_bytes), data + offset);
        if (FAILED(hr)) return hr;
    }
    // The write lock ends before the bitmap is handed over, so the caller can read it at once.
    lock.Reset();
    slot = bitmap;
    return S_OK;
}

}  // namespace lx::win
