#pragma once
// The decode chain's check before any codec is asked to open a file: the picture's size as its
// header states it (lx/core/readers/picture_header.h, read through the file byte source) against
// what one WIC bitmap and the machine's memory can hold (lx/core/decode/decode_limits.h). A file
// whose header the readers cannot read is not refused: the codec judges it as before.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "lx/core/readers/picture_header.h"
#include "lx/core/text/load_error.h"

namespace lx::win {

// The header of the picture in the file; nullopt when the file cannot be opened or its header read.
std::optional<lx::core::PictureHeader> read_file_picture_header(const std::wstring& path);

// The bytes the process can still be given: the commit it can still make (free physical memory and
// page file: an allocation past it fails inside the codec) or, if smaller, its free address space;
// 0 when the system does not say.
std::uint64_t memory_the_machine_can_give();

// S_OK, or lx::core::too_large_code when the header says the picture's decode would pass the
// limits under `precision` (--precision's value).
HRESULT refuse_too_large(const std::wstring& path, std::uint32_t precision);

// The size the header states, for the words of a picture refused as too large; 0 × 0 when unread.
lx::core::StatedSize stated_size(const std::wstring& path);

}  // namespace lx::win
