/*
 * Finds the JPEG preview inside a RAW file and opens a decoder over a copy of its bytes.
 * read_preview() scans the file for the preview's place and loads that range; open_raw_preview()
 * then opens the decoder and takes the orientation and size verdict from the same scan.
 */
#include "src/win/preview/raw_preview_decoder.h"

#include "lx/core/readers/byte_source.h"
#include "lx/core/readers/raw_preview.h"
#include "src/win/decode/file_byte_source.h"
#include "src/win/preview/memory_decoder.h"

#include <new>

namespace lx::win {
namespace {

// Reads the preview's bytes; null when anything fails.
std::shared_ptr<std::vector<std::uint8_t>> read_preview(const std::wstring& path, lx::core::RawPreviewInfo& info) {
    {
        // The inner block closes this handle and frees the scan buffer before read_file_range()
        // opens the path again.
        FileByteSource file(path);
        if (!file.is_open() || file.size() == 0) return nullptr;
        // The buffered source carries 64 KiB inline: keep it on the heap, not on a worker's stack.
        auto buffered = std::make_unique<lx::core::BufferedByteSource>(file, 1024);
        if (!lx::core::find_raw_preview(*buffered, info)) return nullptr;
    }
    // The length comes from the file itself, so it is bounded before a buffer of that size is
    // allocated.
    if (info.length == 0 || info.length > max_raw_preview_bytes) return nullptr;
    return read_file_range(path, info.offset, info.length);
}

}  // namespace

RawPreviewDecoder open_raw_preview(IWICImagingFactory* factory, const std::wstring& path) {
    RawPreviewDecoder result;
    if (factory == nullptr) return result;
    try {
        lx::core::RawPreviewInfo info;
        std::shared_ptr<std::vector<std::uint8_t>> bytes = read_preview(path, info);
        if (!bytes) return result;
        result.decoder = open_memory_decoder(factory, *bytes);
        if (!result.decoder) return RawPreviewDecoder{};
        // Moving the shared_ptr leaves the vector where it is, so the address held by the
        // decoder's stream stays valid.
        result.bytes = std::move(bytes);
        result.orientation = info.orientation;
        result.near_full = lx::core::preview_is_near_full(info);
    } catch (const std::bad_alloc&) {
        return RawPreviewDecoder{};
    }
    return result;
}

}  // namespace lx::win
