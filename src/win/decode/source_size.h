#pragma once
// The size of a picture source, when the decode chain can work with it.

#include <windows.h>
#include <wincodec.h>

namespace lx::win {

// The source's size; E_FAIL for a zero side and WINCODEC_ERR_IMAGESIZEOUTOFRANGE for a side the
// chain does not handle, or the failure of GetSize.
HRESULT usable_source_size(IWICBitmapSource* source, UINT& width, UINT& height);

}  // namespace lx::win
