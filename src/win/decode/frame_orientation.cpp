/*
 * Settles a picture's orientation from two sources: the codec's metadata is asked first, and the
 * program's own reader opens the file only when that gives no answer. A TIFF file has its
 * directory chain read beforehand, and a damaged chain ends the search before the codec's metadata
 * is touched.
 */
#include "src/win/decode/frame_orientation.h"

#include "lx/core/readers/byte_source.h"
#include "lx/core/readers/capture_info.h"
#include "lx/core/readers/tiff_chain.h"
#include "lx/core/readers/tiff_reader.h"
#include "src/win/decode/file_byte_source.h"

#include <propidl.h>
#include <wrl/client.h>

#include <memory>
#include <new>

namespace lx::win {
std::optional<std::int32_t> reader_orientation_tag(IWICMetadataQueryReader* reader) {
    if (reader == nullptr) return std::nullopt;
    for (const wchar_t* query : {L"/app1/ifd/{ushort=274}", L"/ifd/{ushort=274}"}) {
        PROPVARIANT value;
        // Initialised first so that PropVariantClear below is valid even when the query fails and
        // writes nothing.
        PropVariantInit(&value);
        const HRESULT hr = reader->GetMetadataByName(query, &value);
        const bool answered = SUCCEEDED(hr) && value.vt == VT_UI2;
        // Read out before PropVariantClear, which resets the variant.
        const std::int32_t orientation = answered ? lx::core::orientation_of_short(value.uiVal) : 1;
        PropVariantClear(&value);
        // Any VT_UI2 ends the search, even one out of range: a stored 9 gives 1 and the second
        // query is not tried.
        if (answered) return orientation;
    }
    return std::nullopt;
}

std::optional<std::int32_t> frame_orientation_tag(IWICBitmapFrameDecode* frame) {
    Microsoft::WRL::ComPtr<IWICMetadataQueryReader> reader;
    if (frame == nullptr || FAILED(frame->GetMetadataQueryReader(&reader))) return std::nullopt;
    return reader_orientation_tag(reader.Get());
}

std::int32_t own_orientation_tag(const std::wstring& path) {
    FileByteSource file(path);
    if (!file.is_open() || file.size() == 0) return 1;
    try {
        // The TIFF reader makes many small reads; a JPEG's header reader buffers its own.
        const auto buffered = std::make_unique<lx::core::BufferedByteSource>(file, 1024);
        lx::core::CaptureInfo info;
        std::int32_t status = lx::core::capture_no_exif;
        return lx::core::read_capture_info(*buffered, info, status) ? info.orientation : 1;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

std::int32_t file_orientation(IWICBitmapDecoder* decoder, IWICBitmapFrameDecode* frame, const std::wstring& path) {
    GUID container = {};
    if (SUCCEEDED(decoder->GetContainerFormat(&container)) && container == GUID_ContainerFormatTiff) {
        FileByteSource file(path);
        const auto buffered = std::make_unique<lx::core::BufferedByteSource>(file, 4096);
        const lx::core::TiffChain chain = lx::core::read_tiff_chain(*buffered);
        // A sound chain falls through to the codec's metadata; its orientation from this read is
        // not used.
        if (!chain.sound) return chain.orientation;
    }
    // A tag of 1 is an answer too; only a missing one leads to the second reader.
    if (const std::optional<std::int32_t> tagged = frame_orientation_tag(frame)) return *tagged;
    return own_orientation_tag(path);
}

}  // namespace lx::win
