/*
 * Tells a picture's format from its name alone, by walking a constant table. A path is cut to its
 * lower-cased extension, the extension is matched to a row's family, and the family number leads
 * back to the row with its details. A lookup that fails ends at one sentinel row instead of an
 * error, so callers always get a valid reference. The table is constant and lives as long as the
 * program, so there is no order of calls to keep.
 */
#include "lx/core/files/format_table.h"

#include <cwctype>
#include <iterator>

namespace lx::core {

namespace {

// Entries must be lower case and without the dot, since they are compared exactly with what
// extension_of returns. The closing nullptr is what stops the loops over a list.
constexpr const wchar_t* jpeg_ext[] = {L"jpg", L"jpeg", L"jpe", L"jfif", nullptr};
constexpr const wchar_t* png_ext[] = {L"png", nullptr};
constexpr const wchar_t* gif_ext[] = {L"gif", nullptr};
constexpr const wchar_t* bmp_ext[] = {L"bmp", L"dib", nullptr};
constexpr const wchar_t* tiff_ext[] = {L"tif", L"tiff", nullptr};
constexpr const wchar_t* webp_ext[] = {L"webp", nullptr};
constexpr const wchar_t* heif_ext[] = {L"heic", L"heif", L"hif", nullptr};
constexpr const wchar_t* avif_ext[] = {L"avif", L"avifs", nullptr};
constexpr const wchar_t* jxl_ext[] = {L"jxl", nullptr};
constexpr const wchar_t* raw_ext[] = {L"arw", L"cr2", L"cr3", L"nef", L"dng", L"orf", L"raf", L"rw2", nullptr};

// Row order shows outside through format_info_at and listed_extensions; an extension entered in
// two rows would go to the earlier one.
constexpr FormatInfo rows[] = {
    {FormatFamily::jpeg, L"JPEG", jpeg_ext, 0, nullptr, true},
    {FormatFamily::png, L"PNG", png_ext, 0, nullptr, true},
    {FormatFamily::gif, L"GIF", gif_ext, 0, nullptr, true},
    {FormatFamily::bmp, L"BMP", bmp_ext, 0, nullptr, true},
    {FormatFamily::tiff, L"TIFF", tiff_ext, 0, nullptr, true},
    {FormatFamily::webp, L"WebP", webp_ext, 1, L"WebP Image Extensions", true},
    {FormatFamily::heif, L"HEIF", heif_ext, 1, L"HEIF Image Extensions", true},
    {FormatFamily::avif, L"AVIF", avif_ext, 1, L"AV1 Video Extension", true},
    {FormatFamily::jpeg_xl, L"JPEG XL", jxl_ext, 1, L"JPEG XL Image Extension", true},
    {FormatFamily::camera_raw, L"카메라 RAW", raw_ext, 1, L"Raw Image Extension", true},
};

// Its extension list is null, not empty, so it must not be walked unchecked.
constexpr FormatInfo sentinel = {FormatFamily::none, L"", nullptr, 0, nullptr, false};

constexpr int row_count = static_cast<int>(std::size(rows));

}  // namespace

// Only the last name counts: "a.b\photo" gives nothing, "a.b\photo.JPG" gives "jpg", and ".png"
// gives "png".
std::wstring extension_of(std::wstring_view path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    const std::wstring_view name = separator == std::wstring_view::npos ? path : path.substr(separator + 1);
    const std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring_view::npos) return {};
    std::wstring extension(name.substr(dot + 1));
    for (wchar_t& c : extension) c = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
    return extension;
}

FormatFamily format_family_of(std::wstring_view path) {
    const std::wstring extension = extension_of(path);
    if (extension.empty()) return FormatFamily::none;
    for (const FormatInfo& row : rows) {
        for (const wchar_t* const* e = row.extensions; *e != nullptr; ++e) {
            if (extension == *e) return row.family;
        }
    }
    return FormatFamily::none;
}

// An unknown extension yields family none, which no row has, so the sentinel's false is the
// answer.
bool is_listed_path(std::wstring_view path) {
    return format_info(format_family_of(path)).listed;
}

// Searched by value because numbers are not indexes: jpeg is 1 but stands at index 0.
const FormatInfo& format_info(std::uint32_t family) {
    for (const FormatInfo& row : rows) {
        if (static_cast<std::uint32_t>(row.family) == family) return row;
    }
    return sentinel;
}

int format_count() { return row_count; }

const FormatInfo& format_info_at(int index) {
    if (index < 0 || index >= row_count) return sentinel;
    return rows[index];
}

std::vector<std::wstring> listed_extensions() {
    std::vector<std::wstring> out;
    for (const FormatInfo& row : rows) {
        if (!row.listed || row.extensions == nullptr) continue;
        for (const wchar_t* const* e = row.extensions; *e != nullptr; ++e) out.push_back(std::wstring(L".") + *e);
    }
    return out;
}

}  // namespace lx::core
