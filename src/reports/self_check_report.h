#pragma once
// The --self-check report: every file of a folder opened the way the viewer opens it, a fixed set
// of checks on what came out, and the checks that only a person can make. This half holds the
// rules and texts; the Windows half (self_check_win) only measures the files.

#include "lx/core/files/format_signature.h"
#include "lx/core/text/load_error.h"
#include "lx/core/view/viewport.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lx::reports {

enum class Verdict : std::int32_t {
    pass = 0,            // "통과"
    fail = 1,            // "실패"
    look = 2,            // "사람이 봐야 함"
    not_applicable = 3,  // "해당 없음"
};

struct CheckResult {
    std::wstring file_name;  // empty for the program-wide checks
    std::wstring label;
    Verdict verdict = Verdict::not_applicable;
    std::wstring text;
};

// What opening one file gave.
struct FileMeasure {
    std::wstring path;
    std::uint64_t file_size = 0;
    lx::core::FileContent content;  // what the file's first bytes say; nullopt when none were read
    bool opened = false;  // decoded, with a source and a size above 0 x 0
    std::int32_t result = 0;  // the decode's HRESULT
    lx::core::PixelSize source_size;
    lx::core::PixelSize decoded_size;
    std::int32_t bit_depth = 8;
    bool wide_pixels = false;
    bool raw_preview = false;
    std::int32_t orientation = 1;
    std::int32_t page_count = 0;  // the codec's frame count; 0 when it cannot be read
    std::int32_t gif_frames = 0;  // frames the own GIF reader found; 0 for other formats
    bool gif_playable = false;
    bool has_profile = false;
    std::int32_t capture_status = 0;  // 0 no EXIF/TIFF structure, 1 found but not readable, 2 read
    double decode_ms = 0;
    lx::core::StatedSize stated;  // the size the header states, for a picture refused as too large
};

// What the target path turned out to be.
enum class SelfCheckTarget {
    folder,   // a folder: all of its files
    file,     // one file, reported with its folder
    missing,  // nothing at that path
};

// The display options the decode takes over from the command line.
struct SelfCheckOptions {
    bool high_quality = true;
    std::int32_t color_mode = 1;
    std::uint32_t precision = 0;
};

// swprintf into 256 wide characters: a longer result is cut to 255.
std::wstring format_line(const wchar_t* format, ...);

// The checks of one file, in the report's order.
std::vector<CheckResult> file_checks(const FileMeasure& measure);

// The twelve checks only a person can make for the program as a whole (verdict "look").
std::vector<CheckResult> human_only_checks();

// The whole report text, from the target folder and the measures of its files in report order.
std::wstring self_check_text(std::wstring_view folder, SelfCheckTarget target, const std::vector<FileMeasure>& files);

// 0 when at least one picture was checked; 1 when nothing was there to check (no such path, or no
// file the folder list would take), so that a script sees it as well as a person.
int self_check_exit_code(SelfCheckTarget target, const std::vector<FileMeasure>& files);

// The one line given when the imaging factory could not be made.
inline constexpr std::wstring_view self_check_without_wic = L"WIC 을 열지 못해 자기 확인을 돌릴 수 없다.\n";

}  // namespace lx::reports
