#pragma once
// A decoder over bytes already in memory (an embedded preview), with the system's codecs.

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lx::win {

// The bytes `range` of `path`'s file, read into memory; null when the file cannot be read there.
std::shared_ptr<std::vector<std::uint8_t>> read_file_range(const std::wstring& path, std::uint64_t offset,
                                                           std::uint64_t length);

// A decoder whose stream reads `bytes`, which the caller keeps alive as long as the decoder (and
// every source made from it) lives. Null when the codecs do not recognise the bytes.
Microsoft::WRL::ComPtr<IWICBitmapDecoder> open_memory_decoder(IWICImagingFactory* factory,
                                                              const std::vector<std::uint8_t>& bytes);

}  // namespace lx::win
