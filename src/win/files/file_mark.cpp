/*
 * Reads a picture's mark and rewrites its mark or orientation; the road `mark_road` gives for the
 * path's format decides between the picture file and its sidecar. Both writers take the same
 * steps: read the target whole, let the core editor build the new bytes, drop the old ones, hand
 * the result to `replace_file_safely`, then stamp the picture file. A failed step returns at once,
 * so a refused edit never reaches the replace.
 */
#include "src/win/files/file_mark.h"

#include <vector>

#include "lx/core/files/format_table.h"
#include "src/win/decode/file_byte_source.h"
#include "src/win/files/folder_scan.h"

namespace lx::win {
namespace {

using lx::core::MarkEditStatus;
using lx::core::MarkFailure;
using lx::core::MarkRoad;

// Bounds of what is read whole: a picture file to be edited, and a sidecar.
constexpr std::uint64_t max_edited_file = 1ull << 30;
// A sidecar over 16 MiB fails with ERROR_FILE_TOO_LARGE: reading then gives no mark, and writing
// stops before the sidecar is replaced.
constexpr std::uint64_t max_sidecar = 16ull << 20;

// The whole file, opened for reading only and shared only for reading: a program writing it now
// makes the read fail rather than the edit take half its bytes.
HRESULT read_whole(const std::wstring& path, std::uint64_t limit, std::vector<std::uint8_t>& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
    HRESULT result = S_OK;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        result = HRESULT_FROM_WIN32(GetLastError());
    } else if (static_cast<std::uint64_t>(size.QuadPart) > limit) {
        result = HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    } else {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        std::size_t done = 0;
        while (done < bytes.size() && SUCCEEDED(result)) {
            DWORD got = 0;
            // ReadFile takes its count as a DWORD, so the file comes in pieces of at most 16 MiB:
            // 40 MiB takes reads of 16, 16 and 8.
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
            // A successful read of 0 bytes means the file ended before the size asked for; without
            // an error here the loop would not end.
            if (!ReadFile(file, bytes.data() + done, chunk, &got, nullptr)) result = HRESULT_FROM_WIN32(GetLastError());
            else if (got == 0) result = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
            done += got;
        }
    }
    CloseHandle(file);
    return result;
}

MarkWritten failed(MarkFailure failure, HRESULT code) {
    MarkWritten w;
    w.failure = failure;
    w.code = code;
    return w;
}

// For a read or replace that failed: passing `edited` says the edit is not to blame, so the kind
// rests on `code`. A refused edit goes the other way, with its own status and S_OK.
MarkWritten failed_with(HRESULT code) {
    return failed(lx::core::mark_failure_kind(MarkEditStatus::edited, code), code);
}

}  // namespace

std::optional<lx::core::PictureMark> read_file_mark(const std::wstring& path) {
    switch (lx::core::mark_road(lx::core::format_family_of(path))) {
        case MarkRoad::jpeg:
        case MarkRoad::tiff: {
            FileByteSource file(path);
            if (!file.is_open()) return std::nullopt;
            lx::core::BufferedByteSource source(file, 32768);
            return lx::core::mark_road(lx::core::format_family_of(path)) == MarkRoad::jpeg
                       ? lx::core::read_jpeg_mark(source)
                       : lx::core::read_tiff_mark(source);
        }
        case MarkRoad::sidecar: {
            std::vector<std::uint8_t> bytes;
            // A picture with no sidecar ends here as well: the open fails, and the answer is no
            // mark.
            if (FAILED(read_whole(lx::core::sidecar_path_of(path), max_sidecar, bytes))) return std::nullopt;
            return lx::core::read_sidecar_mark(bytes);
        }
        case MarkRoad::none: break;
    }
    return std::nullopt;
}

void fill_file_mark(const std::wstring& path, lx::core::ListedFile& record) {
    record.mark = read_file_mark(path).value_or(lx::core::PictureMark{}).value;
    // Set even when the read failed, so an unreadable file is recorded like one without a mark.
    record.mark_read = true;
}

MarkWritten write_file_mark(const std::wstring& path, lx::core::PictureMark mark, const TemporaryWrite& write) {
    const MarkRoad road = lx::core::mark_road(lx::core::format_family_of(path));
    if (road == MarkRoad::none) return failed(MarkFailure::no_road, S_OK);
    const std::wstring target = road == MarkRoad::sidecar ? lx::core::sidecar_path_of(path) : path;
    std::vector<std::uint8_t> bytes;
    if (road == MarkRoad::sidecar) {
        // This road never opens the picture itself, so without the check a sidecar could be
        // written beside a picture that is gone.
        if (!is_file(path)) return failed(MarkFailure::missing, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
        // With no sidecar yet, `bytes` stays empty and the editor starts from nothing; one that
        // exists but cannot be read stops the write, so its contents are not lost.
        if (is_file(target)) {
            if (const HRESULT read = read_whole(target, max_sidecar, bytes); FAILED(read)) return failed_with(read);
        }
    } else if (const HRESULT read = read_whole(target, max_edited_file, bytes); FAILED(read)) {
        return failed_with(read);
    }
    const lx::core::MarkEdit edit = road == MarkRoad::jpeg   ? lx::core::edit_jpeg_mark(bytes, mark)
                                    : road == MarkRoad::tiff ? lx::core::edit_tiff_mark(bytes, mark)
                                                             : lx::core::edit_sidecar_mark(bytes, mark);
    if (edit.status != MarkEditStatus::edited) return failed(lx::core::mark_failure_kind(edit.status, S_OK), S_OK);
    // The result is in `edit.bytes` by now, so the old bytes, up to 1 GiB, need not be held during
    // the write.
    bytes.clear();
    bytes.shrink_to_fit();
    if (const HRESULT replaced = replace_file_safely(target, edit.bytes, write); FAILED(replaced)) {
        return failed_with(replaced);
    }
    MarkWritten w;
    w.written = true;
    w.before = edit.before;
    w.sidecar = road == MarkRoad::sidecar;
    // Taken after the replace, and of the picture even when the sidecar was the target.
    w.stamp = file_stamp(path);
    return w;
}

MarkWritten write_file_turn(const std::wstring& path, std::int32_t orientation, const TemporaryWrite& write) {
    const MarkRoad road = lx::core::mark_road(lx::core::format_family_of(path));
    if (road != MarkRoad::jpeg && road != MarkRoad::tiff) return failed(MarkFailure::no_road, S_OK);
    std::vector<std::uint8_t> bytes;
    if (const HRESULT read = read_whole(path, max_edited_file, bytes); FAILED(read)) return failed_with(read);
    const lx::core::TurnEdit edit = road == MarkRoad::jpeg ? lx::core::edit_jpeg_orientation(bytes, orientation)
                                                           : lx::core::edit_tiff_orientation(bytes, orientation);
    // Nothing has been written yet, so a refused edit leaves the file as it was.
    if (edit.status != MarkEditStatus::edited) return failed(lx::core::mark_failure_kind(edit.status, S_OK), S_OK);
    bytes.clear();
    bytes.shrink_to_fit();
    if (const HRESULT replaced = replace_file_safely(path, edit.bytes, write); FAILED(replaced)) return failed_with(replaced);
    MarkWritten w;
    w.written = true;
    w.stamp = file_stamp(path);
    return w;
}

}  // namespace lx::win
