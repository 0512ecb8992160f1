#pragma once
// The --codec-info report: the format table against the decoders installed on this PC, and, for a
// given file, what opening it through the decode chain really gave.

#include "lx/core/files/format_signature.h"
#include "lx/core/files/format_table.h"
#include "lx/core/text/load_error.h"
#include "lx/core/view/viewport.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lx::reports {

// One installed decoder, in the order the system enumerates them.
struct DecoderEntry {
    std::wstring name;
    std::vector<std::wstring> extensions;  // lower case, without dots
};

struct ProbeResult {
    bool probed = false;  // a path was given
    std::wstring path;
    lx::core::FileContent content;  // what the file's first bytes say; nullopt when none were read
    bool opened = false;
    lx::core::PixelSize size;  // the picture's size in the file, when opened
    bool raw_preview = false;  // opened through a camera RAW file's embedded preview
    std::int32_t result = 0;   // the decode's HRESULT
    lx::core::StatedSize stated;  // the size the header states, for a picture refused as too large
};

// ".JPG, .Jpeg" → jpg, jpeg, and ".jpg;.jpeg" → jpg, jpeg: pieces between commas or semicolons,
// leading blanks and dots and trailing blanks removed, empty pieces skipped, each reduced to what
// follows its last dot, lower-cased.
std::vector<std::wstring> split_extensions(std::wstring_view list);

// One block of the format table: extensions, whether listed, codec source, claiming decoder.
std::wstring format_row(const lx::core::FormatInfo& format, const std::vector<DecoderEntry>& decoders);

// The whole report as UTF-8.
std::string codec_report(const std::vector<DecoderEntry>& decoders, const ProbeResult& probe);

}  // namespace lx::reports
