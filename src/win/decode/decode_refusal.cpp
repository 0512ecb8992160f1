/*
 * Reads a picture's header directly from the file and weighs its stated size before a codec sees
 * it. The refusal check and the size lookup each open the file anew, sharing no cached header, and
 * an unread header becomes S_OK or 0 × 0 instead of an error.
 */
#include "src/win/decode/decode_refusal.h"

#include <algorithm>
#include <new>

#include "lx/core/decode/decode_limits.h"
#include "src/win/decode/file_byte_source.h"

namespace lx::win {

std::optional<lx::core::PictureHeader> read_file_picture_header(const std::wstring& path) {
    FileByteSource file(path);
    if (!file.is_open() || file.size() == 0) return std::nullopt;
    try {
        return lx::core::read_picture_header(file);
    } catch (const std::bad_alloc&) {
        return std::nullopt;  // the reader's 64 KiB buffer: no answer, and the codec judges
    }
}

std::uint64_t memory_the_machine_can_give() {
    MEMORYSTATUSEX status{};
    // GlobalMemoryStatusEx fails unless the structure's length is set first.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    // With 6 GB of commit left but 2 GB of free address space, as in a 32-bit process, this gives
    // 2 GB.
    return std::min<std::uint64_t>(status.ullAvailPageFile, status.ullAvailVirtual);
}

HRESULT refuse_too_large(const std::wstring& path, std::uint32_t precision) {
    const std::optional<lx::core::PictureHeader> header = read_file_picture_header(path);
    if (!header) return S_OK;
    const lx::core::DecodeRefusal refusal = lx::core::decode_refusal(*header, precision, memory_the_machine_can_give());
    return refusal == lx::core::DecodeRefusal::none ? S_OK : lx::core::too_large_code;
}

lx::core::StatedSize stated_size(const std::wstring& path) {
    const std::optional<lx::core::PictureHeader> header = read_file_picture_header(path);
    if (!header) return {};
    return {header->width, header->height};
}

}  // namespace lx::win
