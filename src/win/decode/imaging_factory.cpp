/*
 * Asks for the newer factory class through the base interface; the calling thread must have joined
 * COM beforehand.
 */
#include "src/win/decode/imaging_factory.h"

namespace lx::win {

HRESULT create_imaging_factory(Microsoft::WRL::ComPtr<IWICImagingFactory>& slot) {
    slot.Reset();
    return CoCreateInstance(CLSID_WICImagingFactory2, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                            reinterpret_cast<void**>(slot.ReleaseAndGetAddressOf()));
}

}  // namespace lx::win
