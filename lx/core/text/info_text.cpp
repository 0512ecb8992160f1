/*
 * Builds the lines of the information panel from an InfoFields, with the small formatters for file
 * size, page and zoom. A formatter answers an empty string for a value not worth showing, and
 * append_part drops empty parts with their separator, so build_info_lines can pass results on
 * unchecked. Lines that stay empty are not pushed, so a line's index in the result does not tell
 * what it holds.
 */
#include "lx/core/text/info_text.h"

#include "lx/core/text/mark_text.h"

#include <cwchar>

#include "lx/core/text/window_title.h"

namespace lx::core {
namespace {

constexpr wchar_t separator[] = L" · ";

// N counts wide characters with the terminator. std::swprintf answers a negative number when the
// text does not fit, and the result is then empty, not cut short; a longer format needs a larger
// N.
template <std::size_t N, typename... Args>
std::wstring print(const wchar_t* format, Args... args) {
    wchar_t buffer[N];
    const int written = std::swprintf(buffer, N, format, args...);
    return written > 0 ? std::wstring(buffer, static_cast<std::size_t>(written)) : std::wstring();
}

// The separator goes in only between two parts, never before the first or after the last.
void append_part(std::wstring& line, const std::wstring& part) {
    if (part.empty()) return;
    if (!line.empty()) line += separator;
    line += part;
}

}  // namespace

std::wstring format_file_size(std::uint64_t bytes) {
    if (bytes == 0) return {};
    // The cast makes the argument fit %llu on platforms where std::uint64_t is another type.
    if (bytes < 1024) return print<32>(L"%llu B", static_cast<unsigned long long>(bytes));
    double x = static_cast<double>(bytes) / 1024.0;
    if (x < 1024.0) return print<32>(L"%.0f KB", x);
    x /= 1024.0;
    if (x < 1024.0) return print<32>(L"%.1f MB", x);
    // GB is the last unit, so larger sizes just grow in it: 2 TB reads "2048.0 GB".
    x /= 1024.0;
    return print<32>(L"%.1f GB", x);
}

std::wstring format_page(std::int32_t page, std::int32_t page_count) {
    if (page_count < 2 || page < 0 || page >= page_count) return {};
    return L"페이지 " + std::to_wstring(page + 1) + L"/" + std::to_wstring(page_count);
}

std::wstring format_zoom_percent(float scale) {
    // Written as a negated comparison so that NaN is turned away too.
    if (!(scale > 0.0f)) return {};
    const double percent = static_cast<double>(scale) * 100.0;
    return percent < 10.0 ? print<64>(L"%.1f%%", percent) : print<64>(L"%.0f%%", percent);
}

std::vector<std::wstring> build_info_lines(const InfoFields& fields) {
    std::vector<std::wstring> lines;
    if (!fields.file_name.empty()) {
        std::wstring name = fields.companion.empty() ? fields.file_name : fields.file_name + L" + " + fields.companion;
        if (const std::wstring mark = mark_text(fields.mark); !mark.empty()) name += L"  " + mark;
        lines.push_back(std::move(name));
    }

    std::wstring facts;
    // Position and frame count from 1, so 0 means not filled in; the page counts from 0 and is
    // raised by format_page.
    if (fields.count > 0 && fields.position > 0) {
        append_part(facts, print<64>(L"%d / %d", fields.position, fields.count));
    }
    // Zoom and the kept view are told only beside a known size, as they mean nothing without a
    // picture.
    if (fields.picture_size.width >= 1 && fields.picture_size.height >= 1) {
        append_part(facts, print<64>(L"%d×%d", fields.picture_size.width,
                                     fields.picture_size.height));
        append_part(facts, format_zoom_percent(fields.scale));
        if (fields.view_kept) append_part(facts, view_kept_text);
    }
    append_part(facts, format_file_size(fields.file_bytes));
    if (fields.frame_count > 1 && fields.frame > 0) {
        append_part(facts, print<64>(L"프레임 %d / %d", fields.frame, fields.frame_count));
        if (fields.paused) append_part(facts, L"멈춤");
    }
    append_part(facts, format_page(fields.page, fields.page_count));
    if (fields.bit_depth > 8) append_part(facts, print<32>(L"%dbit", fields.bit_depth));
    if (fields.deleted) append_part(facts, deleted_text);
    if (fields.folder_unreadable) append_part(facts, unreadable_folder_text);
    // At most one of the three is shown: loading wins over the embedded preview, and that over the
    // RAW preview.
    if (fields.loading) {
        append_part(facts, loading_text);
    } else if (fields.embedded_preview) {
        append_part(facts, L"미리 보기");
    } else if (fields.raw_preview) {
        append_part(facts, L"RAW 프리뷰");
    }
    if (!facts.empty()) lines.push_back(std::move(facts));

    if (!fields.taken.empty()) lines.push_back(fields.taken);
    std::wstring gear;
    append_part(gear, fields.camera);
    append_part(gear, fields.lens);
    if (!gear.empty()) lines.push_back(std::move(gear));
    if (!fields.exposure.empty()) lines.push_back(fields.exposure);
    return lines;
}

}  // namespace lx::core
