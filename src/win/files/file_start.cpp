/*
 * Reads a file's size and leading bytes with as little work as the question needs. Attributes come
 * first and settle existence and size; the file is opened only for a path that is not a folder,
 * and its bytes then serve to name the format.
 */
#include "src/win/files/file_start.h"

#include <windows.h>

#include <algorithm>

#include "src/win/decode/file_byte_source.h"

namespace lx::win {
namespace {

bool attributes(const std::wstring& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
    return !path.empty() && GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
}

std::uint64_t size_of(const WIN32_FILE_ATTRIBUTE_DATA& data) {
    // Widened before the shift, as a 32-bit value cannot be shifted by 32: high 1 and low 5 give
    // 4294967301.
    return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

}  // namespace

lx::core::FileContent FileStart::content() const {
    if (head.empty()) return std::nullopt;
    return lx::core::format_family_of_bytes(head);
}

FileStart read_file_start(const std::wstring& path) {
    FileStart start;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!attributes(path, data)) return start;
    start.exists = true;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return start;
    start.size = size_of(data);
    FileByteSource file(path);
    const std::uint64_t count = std::min<std::uint64_t>(file.size(), lx::core::format_signature_bytes);
    start.head.resize(static_cast<std::size_t>(count));
    // After a failed read the buffer holds only zeros from the resize; cleared, content() answers
    // nullopt instead of judging them.
    if (!file.read_at(0, count, start.head.data())) start.head.clear();
    return start;
}

bool is_empty_file(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    return attributes(path, data) && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && size_of(data) == 0;
}

}  // namespace lx::win
