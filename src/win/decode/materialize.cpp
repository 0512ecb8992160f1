/*
 * Copies the output of a WIC chain into a new bitmap, a band of rows per CopyPixels call. The
 * bitmap is created and locked once for its whole area, and the bands are then written straight
 * through the lock's data pointer, which is valid only while that lock is held. Results are built
 * in locals and handed over at the end, so a failed or abandoned copy releases its partial bitmap
 * and leaves the caller's slot alone.
 */
#include "src/win/decode/materialize.h"

#include "lx/core/decode/decode_rules.h"
#include "src/win/decode/source_size.h"

#include <algorithm>
#include <utility>

namespace lx::win {

HRESULT materialize_in_bands(IWICImagingFactory* factory, IWICBitmapSource* source,
                             Microsoft::WRL::ComPtr<IWICBitmap>& slot, const std::function<bool()>& still_wanted) {
    if (factory == nullptr || source == nullptr) return E_POINTER;
    UINT width = 0;
    UINT height = 0;
    HRESULT hr = usable_source_size(source, width, height);
    if (FAILED(hr)) return hr;
    WICPixelFormatGUID format = {};
    hr = source->GetPixelFormat(&format);
    if (FAILED(hr)) return hr;
    // Nothing is converted here: the band copy counts 32 bits per pixel, so a deeper format would
    // not fit its rows.
    if (format != GUID_WICPixelFormat32bppPBGRA) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;

    WritableBitmap target;
    hr = create_writable_bitmap(factory, width, height, target);
    if (FAILED(hr)) return hr;
    hr = pull_in_bands(source, width, height, target.stride, target.data, still_wanted);
    if (FAILED(hr)) return hr;
    target.lock.Reset();
    slot = target.bitmap;
    return S_OK;
}

HRESULT pull_in_bands(IWICBitmapSource* source, UINT width, UINT height, UINT stride, BYTE* data,
                      const std::function<bool()>& still_wanted) {
    const std::uint64_t row_bytes = lx::core::pixel_rows_bytes(width, 1, 32);
    for (UINT y = 0; y < height; y += materialize_band_rows) {
        // Asked before the first band as well, so a picture already unwanted costs no copy.
        if (still_wanted && !still_wanted()) return E_ABORT;
        const UINT rows = std::min(materialize_band_rows, height - y);
        const WICRect band = {0, static_cast<INT>(y), static_cast<INT>(width), static_cast<INT>(rows)};
        const std::uint64_t offset = static_cast<std::uint64_t>(stride) * y;
        // The band's last row counts its pixels without the padding, since the buffer need not
        // extend past them. With a width of 101, a stride of 416 and 64 rows that is 416 * 63 +
        // 404 = 26612 bytes.
        const std::uint64_t band_bytes = static_cast<std::uint64_t>(stride) * (rows - 1) + row_bytes;
        if (const HRESULT hr = source->CopyPixels(&band, stride, static_cast<UINT>(band_bytes), data + offset); FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT create_writable_bitmap(IWICImagingFactory* factory, UINT width, UINT height, WritableBitmap& out,
                               const WICPixelFormatGUID& format, UINT bits_per_pixel) {
    WritableBitmap made;
    HRESULT hr = factory->CreateBitmap(width, height, format, WICBitmapCacheOnLoad, &made.bitmap);
    if (FAILED(hr)) return hr;
    const WICRect whole = {0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    hr = made.bitmap->Lock(&whole, WICBitmapLockWrite, &made.lock);
    if (FAILED(hr)) return hr;
    UINT size = 0;
    if (FAILED(made.lock->GetStride(&made.stride)) || FAILED(made.lock->GetDataPointer(&size, &made.data)) ||
        made.data == nullptr)
        return E_FAIL;
    const std::uint64_t row_bytes = lx::core::pixel_rows_bytes(width, 1, bits_per_pixel);
    // Same count for the whole picture, in 64 bits: a stride of 40000 over 120000 rows is 4.8
    // billion bytes, which would wrap in 32 bits and pass as small.
    if (row_bytes > made.stride || static_cast<std::uint64_t>(made.stride) * (height - 1) + row_bytes > size)
        return E_FAIL;
    out = std::move(made);
    return S_OK;
}

}  // namespace lx::win
