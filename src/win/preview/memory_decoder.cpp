/*
 * Copies a byte range of a file into a shared buffer, and opens a WIC decoder straight over such a
 * buffer. The stream keeps the buffer's address, so the vector must be neither resized nor freed
 * while the decoder is in use.
 */
#include "src/win/preview/memory_decoder.h"

#include "src/win/decode/file_byte_source.h"

#include <string>

namespace lx::win {

std::shared_ptr<std::vector<std::uint8_t>> read_file_range(const std::wstring& path, std::uint64_t offset,
                                                           std::uint64_t length) {
    FileByteSource file(path);
    // The upper limit matters in a 32-bit build, where the cast below would cut a 64-bit length
    // short.
    if (!file.is_open() || length == 0 || length > SIZE_MAX) return nullptr;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(length));
    if (!file.read_at(offset, length, bytes->data())) return nullptr;
    return bytes;
}

Microsoft::WRL::ComPtr<IWICBitmapDecoder> open_memory_decoder(IWICImagingFactory* factory,
                                                              const std::vector<std::uint8_t>& bytes) {
    Microsoft::WRL::ComPtr<IWICStream> stream;
    Microsoft::WRL::ComPtr<IWICBitmapDecoder> decoder;
    // InitializeFromMemory takes a DWORD length, hence the MAXDWORD limit.
    if (factory == nullptr || bytes.empty() || bytes.size() > MAXDWORD || FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()))) ||
        FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder))) {
        return nullptr;
    }
    return decoder;
}

}  // namespace lx::win
