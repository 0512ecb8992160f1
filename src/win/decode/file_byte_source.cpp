#include "src/win/decode/file_byte_source.h"

namespace lx::win {

FileByteSource::FileByteSource(const std::wstring& path) {
    if (path.empty()) return;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart <= 0) {
        CloseHandle(file);  // an empty file is treated exactly like a missing one
        return;
    }
    handle_ = file;
    file_size_ = static_cast<std::uint64_t>(size.QuadPart);
}

FileByteSource::~FileByteSource() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

bool FileByteSource::read_at(std::uint64_t offset, std::uint64_t count, std::uint8_t* destination) {
    if (handle_ == INVALID_HANDLE_VALUE || destination == nullptr) return false;
    if (count == 0) return true;
    if (!lx::core::range_inside(offset, count, file_size_)) return false;
    if (count > MAXDWORD) return false;  // one ReadFile moves less than 4 GiB
    // A positional read: the offset travels with the call, so no shared file position is involved.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    return ReadFile(handle_, destination, static_cast<DWORD>(count), &got, &at) && got == count;
}

}  // namespace lx::win
