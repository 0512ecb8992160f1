/*
 * Turns a WIC source into a 32-bit premultiplied BGRA bitmap in memory, pulling the pixels in
 * bands of rows of 16-bit samples and dithering each row down to 8 bits. The size checks and both
 * allocations come before the first pixel is read, and the bitmap stays locked for writing through
 * the band loop. The caller's slot is assigned only after the last row, so on any failure it keeps
 * what it held.
 */
#include "src/win/dither_to_8bit.h"

#include "lx/core/decode_rules.h"
#include "lx/core/ordered_dither.h"

#include <algorithm>
#include <new>
#include <vector>

namespace lx::win {

HRESULT dither_to_8bit(IWICImagingFactory* factory, IWICBitmapSource* source, Microsoft::WRL::ComPtr<IWICBitmap>& slot) {
    if (factory == nullptr || source == nullptr) return E_POINTER;
    UINT width = 0;
    UINT height = 0;
    HRESULT hr = source->GetSize(&width, &height);
    if (FAILED(hr)) return hr;
    if (width == 0 || height == 0) return E_FAIL;
    if (!lx::core::usable_frame_side(width) || !lx::core::usable_frame_side(height))
        return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
    const lx::core::DitherBand band = lx::core::dither_band(width);
    if (band.bytes == 0) return HRESULT_FROM_WIN32(ERROR_ARITHMETIC_OVERFLOW);

    Microsoft::WRL::ComPtr<IWICBitmap> bitmap;
    hr = factory->CreateBitmap(width, height, GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad, &bitmap);
    if (FAILED(hr)) return hr;
    std::vector<std::uint16_t> rows;
    // The vector reports a lack of memory by throwing; the caller expects an HRESULT.
    try {
        rows.resize(band.bytes / sizeof(std::uint16_t));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }

    Microsoft::WRL::ComPtr<IWICBitmapLock> lock;
    const WICRect whole = {0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    hr = bitmap->Lock(&whole, WICBitmapLockWrite, &lock);
    if (FAILED(hr)) return hr;
    UINT stride = 0;
    UINT size = 0;
    BYTE* data = nullptr;
    if (FAILED(lock->GetStride(&stride)) || FAILED(lock->GetDataPointer(&size, &data)) || data == nullptr)
        return E_FAIL;
    // The lock must hold every row it claims; a short buffer would be written past.
    if (static_cast<std::uint64_t>(stride) < static_cast<std::uint64_t>(width) * 4 ||
        static_cast<std::uint64_t>(stride) * (height - 1) + static_cast<std::uint64_t>(width) * 4 > size)
        return E_FAIL;

    // The last band may be shorter: 100 rows in bands of 32 are read as 32, 32, 32 and 4.
    for (UINT y = 0; y < height; y += band.rows) {
        const UINT band_height = std::min<UINT>(band.rows, height - y);
        const WICRect rect = {0, static_cast<INT>(y), static_cast<INT>(width), static_cast<INT>(band_height)};
        hr = source->CopyPixels(&rect, band.stride, band.stride * band_height, reinterpret_cast<BYTE*>(rows.data()));
        if (FAILED(hr)) return hr;
        for (UINT r = 0; r < band_height; ++r) {
            // The band's stride is in bytes and `rows` counts 16-bit samples: a stride of 800
            // bytes is a step of 400 elements.
            const std::uint16_t* in = rows.data() + static_cast<std::size_t>(r) * (band.stride / sizeof(std::uint16_t));
            BYTE* out = data + static_cast<std::size_t>(y + r) * stride;
            // The row number is the picture's, not the band's, so the dither pattern does not
            // start over at each band.
            lx::core::ordered_dither_row(in, out, static_cast<std::int32_t>(width), static_cast<std::int32_t>(y + r));
        }
    }
    // The write lock goes before the bitmap is handed out, as WIC refuses other locks while it is
    // held.
    lock.Reset();
    slot = bitmap;
    return S_OK;
}

}  // namespace lx::win
