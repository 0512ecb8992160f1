#pragma once
// The words of moving a picture to the Recycle Bin: the question asked first, and why a move failed.
// Error numbers are the Windows ones, spelled out so the texts build and are tested anywhere.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lx::core {

inline constexpr std::wstring_view delete_question = L"이 사진을 휴지통으로 옮길까요?";
inline constexpr std::wstring_view delete_button = L"휴지통으로 옮기기(&D)";
inline constexpr std::wstring_view delete_do_not_ask = L"다시 묻지 않기(&N)";
// For a camera's RAW+JPEG pair: both files (the answer Enter gives), or the JPEG alone.
inline constexpr std::wstring_view delete_pair_question = L"이 사진의 RAW와 JPEG를 휴지통으로 옮길까요?";
inline constexpr std::wstring_view delete_pair_button = L"둘 다 옮기기(&D)";
inline constexpr std::wstring_view delete_jpeg_only_button = L"JPEG만 옮기기(&J)";

// The sweep of the rejects: the question with how many files go (a pair counts as two), and the
// title's note when the folder holds no reject.
std::wstring sweep_question(std::size_t pictures, std::size_t files);
std::wstring no_rejects_note();

enum class DeleteFailure : std::int32_t {
    in_use = 1,         // another program holds the file open without letting it be deleted
    denied = 2,         // no permission, or a read-only file or medium
    missing = 3,        // the file is gone already
    failed = 4,         // anything else
    still_reading = 5,  // the viewer's own decode of the file outlasted its wait: the move was not tried
};

// The code of a move not tried because the viewer still reads the file (HRESULT_FROM_WIN32 of
// ERROR_TIMEOUT): its own decoder's handle must never read as another program's.
inline constexpr std::int32_t delete_still_reading = static_cast<std::int32_t>(0x800705B4u);

// The kind of an HRESULT from the pre-check or the shell's file operation.
DeleteFailure delete_failure_kind(std::int32_t code);

// The reason in words, a blank line, the full path, a blank line and the error code.
std::wstring delete_failure_text(std::wstring_view full_path, std::int32_t code);

}  // namespace lx::core
