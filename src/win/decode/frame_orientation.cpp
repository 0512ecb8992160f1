#include "src/win/decode/frame_orientation.h"

#include "lx/core/view/viewport.h"

#include <propidl.h>
#include <wrl/client.h>

namespace lx::win {

std::optional<std::int32_t> reader_orientation_tag(IWICMetadataQueryReader* reader) {
    if (reader == nullptr) return std::nullopt;
    for (const wchar_t* query : {L"/app1/ifd/{ushort=274}", L"/ifd/{ushort=274}"}) {
        PROPVARIANT value;
        PropVariantInit(&value);
        const HRESULT hr = reader->GetMetadataByName(query, &value);
        const bool answered = SUCCEEDED(hr) && value.vt == VT_UI2;
        const std::int32_t orientation = answered ? lx::core::sanitize_orientation(value.uiVal) : 1;
        PropVariantClear(&value);
        if (answered) return orientation;
    }
    return std::nullopt;
}

std::optional<std::int32_t> frame_orientation_tag(IWICBitmapFrameDecode* frame) {
    Microsoft::WRL::ComPtr<IWICMetadataQueryReader> reader;
    if (frame == nullptr || FAILED(frame->GetMetadataQueryReader(&reader))) return std::nullopt;
    return reader_orientation_tag(reader.Get());
}

}  // namespace lx::win
