#pragma once
// A file's new contents put in place of the old without ever leaving a half-written file: the new
// bytes go to a temporary file beside the old one (same folder, so the swap stays on one volume),
// are flushed to the disk, and are swapped in by ReplaceFileW, which keeps the old file's
// attributes, creation time and security. A full disk, a locked or read-only file or a crash in the
// middle leaves the original whole; the temporary file is removed on every failure but one: when
// the swap took the old file away and could not give the new one its name, the new one (the same
// picture with its new metadata) is the only copy left, so it takes the name by a move or stays.

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

namespace lx::win {

// Where the bytes are written and flushed and how they are swapped in: the real file and
// ReplaceFileW by default; a test puts its own here to make a step fail (a full disk where no small
// volume can be had, a swap that fails halfway as ReplaceFileW documents it can).
struct TemporaryWrite {
    virtual ~TemporaryWrite() = default;
    // Writes all of `bytes` to `file` and flushes it; the HRESULT of the first failure.
    virtual HRESULT write_and_flush(HANDLE file, std::span<const std::uint8_t> bytes) const;
    // ReplaceFileW of `path` by `temporary`, no backup; FALSE with the last error set on failure.
    virtual BOOL swap_in(const std::wstring& path, const std::wstring& temporary) const;
};

// `path` comes to hold `bytes`. When `path` does not exist yet (a new sidecar), the temporary file
// is moved there instead. S_OK, or the HRESULT of what failed; a read-only file is refused before
// anything is written (HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)).
HRESULT replace_file_safely(const std::wstring& path, std::span<const std::uint8_t> bytes,
                            const TemporaryWrite& write = TemporaryWrite{});

}  // namespace lx::win
