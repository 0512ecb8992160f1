#pragma once
// Which files are pictures: one constant table of formats, recognised by file-name extension only.
// Everything hands out references into the table; nothing copies or frees its strings.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lx::core {

// The numbers are stable: other code stores and compares them.
enum class FormatFamily : std::uint32_t {
    none = 0,
    jpeg = 1,
    png = 2,
    gif = 3,
    bmp = 4,
    tiff = 5,
    webp = 6,
    heif = 7,
    avif = 8,
    jpeg_xl = 9,
    camera_raw = 10,
};

struct FormatInfo {
    FormatFamily family;
    const wchar_t* display_name;
    const wchar_t* const* extensions;     // lower case, no dot, null-terminated; null in the sentinel
    std::uint32_t needs_store_extension;  // 0: Windows carries the codec; 1: a Store extension does
    const wchar_t* store_extension_name;  // null when not needed
    bool listed;                          // enters the folder list and the file associations
};

// The lower-cased extension of the last name in `path` (after the last '\' or '/'), without the dot;
// empty when the name has no dot or ends in one.
std::wstring extension_of(std::wstring_view path);
FormatFamily format_family_of(std::wstring_view path);
bool is_listed_path(std::wstring_view path);

// The row of a family number; the sentinel (family none, empty name, not listed) when none matches.
const FormatInfo& format_info(std::uint32_t family);
inline const FormatInfo& format_info(FormatFamily family) {
    return format_info(static_cast<std::uint32_t>(family));
}
int format_count();
// The row at `index` in table order; the sentinel outside 0 .. format_count() - 1.
const FormatInfo& format_info_at(int index);
// ".jpg", ".jpeg", … for every listed row, in table order.
std::vector<std::wstring> listed_extensions();

}  // namespace lx::core
