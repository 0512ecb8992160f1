#pragma once
// Each thread that decodes owns its own WIC imaging factory, created after it joined COM.

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

namespace lx::win {

// Releases what `slot` held, then creates a factory into it.
HRESULT create_imaging_factory(Microsoft::WRL::ComPtr<IWICImagingFactory>& slot);

}  // namespace lx::win
