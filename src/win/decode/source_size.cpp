/*
 * Reads a source's size and passes it only when both sides are nonzero and usable_frame_side
 * accepts each; a size refused here still stays in width and height.
 */
#include "src/win/decode/source_size.h"

#include "lx/core/decode/decode_rules.h"

namespace lx::win {

HRESULT usable_source_size(IWICBitmapSource* source, UINT& width, UINT& height) {
    width = height = 0;
    const HRESULT hr = source->GetSize(&width, &height);
    if (FAILED(hr)) return hr;
    if (width == 0 || height == 0) return E_FAIL;
    if (!lx::core::usable_frame_side(width) || !lx::core::usable_frame_side(height))
        return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
    return S_OK;
}

}  // namespace lx::win
