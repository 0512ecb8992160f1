#pragma once
// A file's size and first bytes, read when a picture failed or a report tells what a file is: an
// empty file is told apart from one no codec takes, and a file's format from what its name says.

#include <cstdint>
#include <string>
#include <vector>

#include "lx/core/files/format_signature.h"

namespace lx::win {

struct FileStart {
    bool exists = false;  // the path names a file or a folder
    std::uint64_t size = 0;
    std::vector<std::uint8_t> head;  // at most format_signature_bytes; empty when none could be read

    bool empty_file() const { return exists && size == 0; }
    // What the first bytes say; nullopt when none were read.
    lx::core::FileContent content() const;
};

// Attributes and one read of the file's first bytes (shared with any writer); a missing or
// unreadable file gives what could be learnt.
FileStart read_file_start(const std::wstring& path);

// Only the attributes: whether the path is a file of 0 bytes.
bool is_empty_file(const std::wstring& path);

}  // namespace lx::win
