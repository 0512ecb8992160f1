/*
 * Pulls a 16-bit source through one reused band buffer and dithers it row by row into a locked
 * 8-bit bitmap. The bitmap reaches `slot` only after the last band, so every early return leaves
 * the caller's bitmap as it was.
 */
#include "src/win/decode/dither_to_8bit.h"

#include "lx/core/decode/decode_rules.h"
#include "lx/core/decode/ordered_dither.h"
#include "src/win/decode/materialize.h"
#include "src/win/decode/source_size.h"

#include <algorithm>
#include <new>
#include <vector>

namespace lx::win {

HRESULT dither_to_8bit(IWICImagingFactory* factory, IWICBitmapSource* source, Microsoft::WRL::ComPtr<IWICBitmap>& slot) {
    if (factory == nullptr || source == nullptr) return E_POINTER;
    UINT width = 0;
    UINT height = 0;
    HRESULT hr = usable_source_size(source, width, height);
    if (FAILED(hr)) return hr;
    const lx::core::DitherBand band = lx::core::dither_band(width);
    if (band.bytes == 0) return HRESULT_FROM_WIN32(ERROR_ARITHMETIC_OVERFLOW);

    std::vector<std::uint16_t> rows;
    try {
        // `band.bytes` and `band.stride` count bytes while the buffer holds 16-bit samples, hence
        // the divisions here and in the row address below.
        rows.resize(band.bytes / sizeof(std::uint16_t));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    WritableBitmap target;
    hr = create_writable_bitmap(factory, width, height, target);
    if (FAILED(hr)) return hr;
    const UINT stride = target.stride;
    BYTE* const data = target.data;

    for (UINT y = 0; y < height; y += band.rows) {
        // The last band may be shorter: with bands of 64 rows, a picture of 150 rows goes as 64,
        // 64 and 22.
        const UINT band_height = std::min<UINT>(band.rows, height - y);
        const WICRect rect = {0, static_cast<INT>(y), static_cast<INT>(width), static_cast<INT>(band_height)};
        hr = source->CopyPixels(&rect, band.stride, band.stride * band_height, reinterpret_cast<BYTE*>(rows.data()));
        if (FAILED(hr)) return hr;
        for (UINT r = 0; r < band_height; ++r) {
            const std::uint16_t* in = rows.data() + static_cast<std::size_t>(r) * (band.stride / sizeof(std::uint16_t));
            BYTE* out = data + static_cast<std::size_t>(y + r) * stride;
            // The row number passed is the picture's, not the band's, so the dither pattern runs
            // on across band borders.
            lx::core::ordered_dither_row(in, out, static_cast<std::int32_t>(width), static_cast<std::int32_t>(y + r));
        }
    }
    target.lock.Reset();
    slot = target.bitmap;
    return S_OK;
}

}  // namespace lx::win
