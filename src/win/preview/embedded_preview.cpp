#include "src/win/preview/embedded_preview.h"

#include "lx/core/readers/jpeg_header.h"
#include "src/win/decode/file_byte_source.h"
#include "src/win/preview/memory_decoder.h"

#include <new>

namespace lx::win {
namespace {

using lx::core::PixelSize;
using Microsoft::WRL::ComPtr;

PixelSize size_of(IWICBitmapSource* source) {
    UINT w = 0, h = 0;
    if (source == nullptr || FAILED(source->GetSize(&w, &h)) || w > INT32_MAX || h > INT32_MAX) return {};
    return {static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
}

// The index of the preview among `found` that `need` accepts for a picture of `picture` fitted to
// `fit`, or -1.
int chosen_preview(const lx::core::JpegHeader& found, PixelSize picture, PixelSize fit, lx::core::PreviewNeed need) {
    PixelSize offers[lx::core::JpegHeader::max_previews];
    for (int i = 0; i < found.preview_count; ++i) offers[i] = {found.previews[i].width, found.previews[i].height};
    const int chosen = lx::core::choose_preview(offers, found.preview_count, picture, fit, need);
    if (chosen < 0 || found.previews[static_cast<std::size_t>(chosen)].length > max_embedded_preview_bytes) return -1;
    return chosen;
}

// The preview's bytes decoded by the system's codec; null when its frame is not the size its
// header promised (or the aspect check meant nothing).
EmbeddedPreview decode_preview(IWICImagingFactory* factory, const std::wstring& path, const lx::core::JpegPreview& p) {
    const PixelSize offer{p.width, p.height};
    EmbeddedPreview result;
    std::shared_ptr<std::vector<std::uint8_t>> bytes = read_file_range(path, p.offset, p.length);
    if (!bytes) return {};
    const ComPtr<IWICBitmapDecoder> decoder = open_memory_decoder(factory, *bytes);
    ComPtr<IWICBitmapFrameDecode> frame;
    if (!decoder || FAILED(decoder->GetFrame(0, &frame)) || size_of(frame.Get()) != offer) return {};
    result.source = frame;
    result.size = offer;
    result.bytes = std::move(bytes);
    return result;
}

}  // namespace

JpegStandIn open_jpeg_stand_in(IWICImagingFactory* factory, const std::wstring& path, PixelSize target,
                               lx::core::PreviewNeed need) {
    if (factory == nullptr || need == lx::core::PreviewNeed::none) return {};
    try {
        JpegStandIn result;
        FileByteSource file(path);
        if (!file.is_open()) return {};
        lx::core::JpegHeader found = lx::core::read_jpeg_header(file);
        if (!found.jpeg) return {};
        result.picture = {found.width, found.height};
        result.orientation = found.orientation;
        // A damaged profile counts as none, as from a codec that refuses it.
        if (found.icc == lx::core::JpegIccScan::found) result.profile = std::move(found.icc_profile);
        const int chosen = chosen_preview(found, result.picture, lx::core::fit_decode_size(result.picture, target), need);
        if (chosen >= 0) result.preview = decode_preview(factory, path, found.previews[static_cast<std::size_t>(chosen)]);
        return result;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

EmbeddedPreview open_codec_preview(IWICBitmapDecoder* decoder, IWICBitmapFrameDecode* frame, PixelSize picture,
                                   PixelSize fit, lx::core::PreviewNeed need) {
    if (need == lx::core::PreviewNeed::none) return {};
    // The frame's thumbnail (a TIFF's reduced subfile or EXIF thumbnail), the container's, and its
    // preview: the largest that may stand in is taken.
    ComPtr<IWICBitmapSource> sources[3];
    if (frame == nullptr || FAILED(frame->GetThumbnail(&sources[0]))) sources[0].Reset();
    if (decoder == nullptr || FAILED(decoder->GetThumbnail(&sources[1]))) sources[1].Reset();
    if (decoder == nullptr || FAILED(decoder->GetPreview(&sources[2]))) sources[2].Reset();
    PixelSize offers[3] = {size_of(sources[0].Get()), size_of(sources[1].Get()), size_of(sources[2].Get())};
    const int chosen = lx::core::choose_preview(offers, 3, picture, fit, need);
    if (chosen < 0) return {};
    EmbeddedPreview result;
    result.source = sources[chosen];
    result.size = offers[chosen];
    return result;
}

}  // namespace lx::win
