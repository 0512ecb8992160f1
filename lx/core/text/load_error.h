#pragma once
// What the user reads when a picture cannot be shown: the failure in words and, when a codec is
// missing, which Microsoft Store extension would open the file.

#include "lx/core/files/format_signature.h"
#include "lx/core/files/format_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lx::core {

enum class LoadErrorKind : std::int32_t {
    missing_file = 1,    // the file does not exist, whatever the code
    no_codec = 2,        // WINCODEC_ERR_COMPONENTNOTFOUND
    unknown_format = 3,  // WINCODEC_ERR_UNKNOWNIMAGEFORMAT
    damaged = 4,         // WINCODEC_ERR_BADHEADER or WINCODEC_ERR_BADIMAGE
    access_denied = 5,   // E_ACCESSDENIED
    failed = 6,          // anything else
    empty_file = 7,      // the decode chain's empty_file_code: the file holds no bytes
    too_large = 8,       // too_large_code: the picture's decode would pass what the platform holds
};

// The decode chain's code for a file of 0 bytes, HRESULT_FROM_WIN32(ERROR_HANDLE_EOF): no codec
// takes such a file, and saying so would send the user looking for one.
inline constexpr std::int32_t empty_file_code = static_cast<std::int32_t>(0x80070026u);

// WINCODEC_ERR_IMAGESIZEOUTOFRANGE: the decode chain's code for a picture it refuses by the size
// its header states (lx/core/decode/decode_limits.h), and for a size beyond what the chain or the
// presenter takes.
inline constexpr std::int32_t too_large_code = static_cast<std::int32_t>(0x88982F51u);

// The picture's size as its header states it, told with a picture too large to open; 0 × 0 when
// the header could not be read.
struct StatedSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

inline constexpr std::wstring_view empty_folder_text = L"이 폴더에는 표시할 수 있는 이미지가 없습니다.";

LoadErrorKind load_error_kind(bool file_exists, std::int32_t code);

// The hint for a family's row; `codec_hint` looks the row up by the path's extension, or, when the
// file's first bytes were read, by what they say (a missing codec for what the file really is).
std::wstring codec_hint_for(const FormatInfo& format);
std::wstring codec_hint(std::wstring_view path, FileContent content = std::nullopt);

// When the first bytes disagree with the name: "확장자는 .jpg 이지만 내용은 PNG 입니다." for bytes of
// another family, "확장자는 .jpg 이지만 처음 바이트가 JPEG 의 것이 아닙니다." for bytes of no known
// format. Empty when they agree, were not read, or the extension is not in the format table.
std::wstring content_note(std::wstring_view path, FileContent content);

// The same reason as the reports (codec report, self-check) word it: "그림이 너무 커서(40000×40000)
// 코덱에 넘기지 않았다. ..."; the size left out when unknown.
std::wstring too_large_reason(StatedSize stated);

// "0x" and eight upper-case hexadecimal digits of the code taken as unsigned.
std::wstring hresult_hex(std::int32_t code);

// An error box's text: the reason, then the file's full path, then the error code.
std::wstring error_text(std::wstring_view reason, std::wstring_view full_path, std::int32_t code);

// The kind's message (with the content note when the file's first bytes disagree with its name), a
// blank line, the full path, a blank line and the error code. A picture too large to open names
// its stated size when it is known.
std::wstring load_error_text(LoadErrorKind kind, std::wstring_view full_path, std::int32_t code,
                             FileContent content = std::nullopt, StatedSize stated = {});

// The same text as lines, drawn in the window in the picture's place: split at every line break,
// the blank lines kept as spacing.
std::vector<std::wstring> load_error_lines(LoadErrorKind kind, std::wstring_view full_path, std::int32_t code,
                                           FileContent content = std::nullopt, StatedSize stated = {});

}  // namespace lx::core
