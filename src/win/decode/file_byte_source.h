#pragma once
// A byte source over a file opened by path, read by absolute offset. The full share mode lets the
// viewer read a picture that another program is still writing, renaming or deleting.

#include <windows.h>

#include <cstdint>
#include <string>

#include "lx/core/readers/byte_source.h"

namespace lx::win {

class FileByteSource final : public lx::core::ByteSource {
public:
    // An empty path, a missing or unreadable file and an empty file all leave the source closed,
    // with size 0 and every read false.
    explicit FileByteSource(const std::wstring& path);
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    bool is_open() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool read_at(std::uint64_t offset, std::uint64_t count, std::uint8_t* destination) override;
    std::uint64_t size() override { return file_size_; }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    std::uint64_t file_size_ = 0;
};

}  // namespace lx::win
