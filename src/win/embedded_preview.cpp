/*
 * Finds a smaller picture stored inside an image file that can stand in for the full decode. JPEG
 * files are scanned by the program's own reader, and the chosen range is read and opened as a
 * picture of its own; other formats are asked through the caller's decoder and frame.
 * may_have_embedded_preview answers beforehand without a decoder, and open_embedded_preview does
 * the work. Having no suitable preview and most failures look the same to the caller: an empty
 * result.
 */
#include "src/win/embedded_preview.h"

#include "lx/core/format_table.h"
#include "lx/core/jpeg_preview.h"
#include "src/win/file_byte_source.h"
#include "src/win/memory_decoder.h"

#include <new>

namespace lx::win {
namespace {

using lx::core::PixelSize;
using Microsoft::WRL::ComPtr;

PixelSize size_of(IWICBitmapSource* source) {
    UINT w = 0, h = 0;
    // A missing source, a failed call and a side beyond a signed 32-bit number all give the
    // default size, so codec_preview can pass an absent offer through here unchecked.
    if (source == nullptr || FAILED(source->GetSize(&w, &h)) || w > INT32_MAX || h > INT32_MAX) return {};
    return {static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
}

// The JPEG's previews as the program's own reader finds them; false when it finds none.
bool find_previews(const std::wstring& path, lx::core::JpegPreviews& found) {
    // Declared before the buffer that reads through it, so it is destroyed after it.
    FileByteSource file(path);
    if (!file.is_open()) return false;
    // The buffered source carries 64 KiB inline: keep it on the heap, not on a worker's stack.
    auto buffered = std::make_unique<lx::core::BufferedByteSource>(file, 4096);
    return lx::core::find_jpeg_previews(*buffered, found) == lx::core::JpegPreviewScan::found;
}

// The index of the preview among `found` that `need` accepts for a picture of `picture` fitted to
// `fit`, or -1.
int chosen_preview(const lx::core::JpegPreviews& found, PixelSize picture, PixelSize fit, lx::core::PreviewNeed need) {
    PixelSize offers[lx::core::JpegPreviews::max_previews];
    for (int i = 0; i < found.count; ++i) offers[i] = {found.previews[i].width, found.previews[i].height};
    const int chosen = lx::core::choose_preview(offers, found.count, picture, fit, need);
    // The length limit is applied after the choice: a chosen preview that is too long gives -1,
    // and the next best one is not tried.
    if (chosen < 0 || found.previews[static_cast<std::size_t>(chosen)].length > max_embedded_preview_bytes) return -1;
    return chosen;
}

EmbeddedPreview jpeg_preview(IWICImagingFactory* factory, const std::wstring& path, PixelSize picture, PixelSize fit,
                             lx::core::PreviewNeed need) {
    lx::core::JpegPreviews found;
    if (!find_previews(path, found)) return {};
    const int chosen = chosen_preview(found, picture, fit, need);
    if (chosen < 0) return {};
    const lx::core::JpegPreview& p = found.previews[static_cast<std::size_t>(chosen)];
    const PixelSize offer{p.width, p.height};

    EmbeddedPreview result;
    // Only the preview's own range of the file is read, and it is then decoded like a separate
    // image.
    std::shared_ptr<std::vector<std::uint8_t>> bytes = read_file_range(path, p.offset, p.length);
    if (!bytes) return {};
    const ComPtr<IWICBitmapDecoder> decoder = open_memory_decoder(factory, *bytes);
    ComPtr<IWICBitmapFrameDecode> frame;
    if (!decoder || FAILED(decoder->GetFrame(0, &frame))) return {};
    // The codec's answer must be the size the frame header promised, or the aspect check meant nothing.
    if (size_of(frame.Get()) != offer) return {};
    result.source = frame;
    result.size = offer;
    // Only the shared pointer moves; the bytes stay at the address the decoder was opened on.
    result.bytes = std::move(bytes);
    return result;
}

// The codec's own offers: the container's preview and the frame's thumbnail, where it has them.
EmbeddedPreview codec_preview(IWICBitmapDecoder* decoder, IWICBitmapFrameDecode* frame, PixelSize picture,
                              PixelSize fit, lx::core::PreviewNeed need) {
    ComPtr<IWICBitmapSource> sources[2];
    // Either offer may be missing. Its slot is then left null, so that index 0 remains the
    // container's preview and index 1 the frame's thumbnail in both arrays.
    if (decoder == nullptr || FAILED(decoder->GetPreview(&sources[0]))) sources[0].Reset();
    if (frame == nullptr || FAILED(frame->GetThumbnail(&sources[1]))) sources[1].Reset();
    PixelSize offers[2] = {size_of(sources[0].Get()), size_of(sources[1].Get())};
    const int chosen = lx::core::choose_preview(offers, 2, picture, fit, need);
    if (chosen < 0) return {};
    EmbeddedPreview result;
    // `bytes` stays unset on this path, as the source comes from the caller's decoder or frame and
    // no range was read.
    result.source = sources[chosen];
    result.size = offers[chosen];
    return result;
}

}  // namespace

bool may_have_embedded_preview(const std::wstring& path, PixelSize target, lx::core::PreviewNeed need) {
    if (need == lx::core::PreviewNeed::none) return false;
    // For other formats only the codec can tell, so the answer is a "maybe" given without opening
    // the file; open_embedded_preview may still come back empty.
    if (lx::core::format_family_of(path) != lx::core::FormatFamily::jpeg) return true;
    try {
        lx::core::JpegPreviews found;
        if (!find_previews(path, found)) return false;
        // No decoder is open yet, so the picture's size comes from the scan. The choice then runs
        // through the same chosen_preview as the real opening.
        const PixelSize picture{found.width, found.height};
        return chosen_preview(found, picture, lx::core::fit_decode_size(picture, target), need) >= 0;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

EmbeddedPreview open_embedded_preview(IWICImagingFactory* factory, const std::wstring& path,
                                      IWICBitmapDecoder* decoder, IWICBitmapFrameDecode* frame, PixelSize picture,
                                      PixelSize fit, lx::core::PreviewNeed need) {
    if (factory == nullptr || need == lx::core::PreviewNeed::none) return {};
    try {
        // A JPEG in which the reader finds nothing suitable ends with an empty result; the codec's
        // offers are not tried after it.
        if (lx::core::format_family_of(path) == lx::core::FormatFamily::jpeg)
            return jpeg_preview(factory, path, picture, fit, need);
        return codec_preview(decoder, frame, picture, fit, need);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace lx::win
