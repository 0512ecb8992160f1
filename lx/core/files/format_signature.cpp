#include "lx/core/files/format_signature.h"

#include <algorithm>
#include <string_view>

namespace lx::core {
namespace {

bool starts_with(std::span<const std::uint8_t> head, std::size_t at, std::string_view bytes) {
    if (head.size() < at || head.size() - at < bytes.size()) return false;
    return std::equal(bytes.begin(), bytes.end(), head.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

std::uint32_t be32(std::span<const std::uint8_t> head, std::size_t at) {
    return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) | (std::uint32_t{head[at + 2]} << 8) |
           head[at + 3];
}

std::uint32_t le32(std::span<const std::uint8_t> head, std::size_t at) {
    return (std::uint32_t{head[at + 3]} << 24) | (std::uint32_t{head[at + 2]} << 16) |
           (std::uint32_t{head[at + 1]} << 8) | head[at];
}

using namespace std::string_view_literals;

// The brands of an ISO media file's first box, "ftyp": the major brand and the compatible ones, as
// far as the box and the bytes given reach. A Canon CR3 names itself first; AVIF files often carry
// the general HEIF brand "mif1" beside "avif", so AVIF is looked for before HEIF.
FormatFamily family_of_brands(std::span<const std::uint8_t> head) {
    if (!starts_with(head, 4, "ftyp")) return FormatFamily::none;
    const std::size_t box = std::min<std::size_t>(std::max<std::uint32_t>(be32(head, 0), 16), head.size());
    const auto any_brand = [&](std::initializer_list<std::string_view> wanted) {
        for (std::size_t at = 8; at + 4 <= box; at += 4) {
            if (at == 12) continue;  // the minor version
            for (const std::string_view w : wanted)
                if (starts_with(head, at, w)) return true;
        }
        return false;
    };
    if (any_brand({"crx "sv})) return FormatFamily::camera_raw;
    if (any_brand({"avif"sv, "avis"sv})) return FormatFamily::avif;
    if (any_brand({"heic"sv, "heix"sv, "hevc"sv, "hevx"sv, "heim"sv, "heis"sv, "mif1"sv, "msf1"sv}))
        return FormatFamily::heif;
    return FormatFamily::none;
}

bool bmp_header(std::span<const std::uint8_t> head) {
    if (!starts_with(head, 0, "BM") || head.size() < 18) return false;
    // The size of the header after the file header: every BMP version has one of these.
    switch (le32(head, 14)) {
        case 12: case 16: case 40: case 52: case 56: case 64: case 108: case 124: return true;
        default: return false;
    }
}

}  // namespace

FormatFamily format_family_of_bytes(std::span<const std::uint8_t> head) {
    if (starts_with(head, 0, "\xFF\xD8\xFF")) return FormatFamily::jpeg;
    if (starts_with(head, 0, "\x89PNG\r\n\x1A\n")) return FormatFamily::png;
    if (starts_with(head, 0, "GIF87a") || starts_with(head, 0, "GIF89a")) return FormatFamily::gif;
    if (bmp_header(head)) return FormatFamily::bmp;
    if (starts_with(head, 0, "II*\0"sv)) {
        // Canon's CR2 is TIFF with its own mark after the header.
        return starts_with(head, 8, "CR\x02"sv) ? FormatFamily::camera_raw : FormatFamily::tiff;
    }
    if (starts_with(head, 0, "MM\0*"sv) || starts_with(head, 0, "II+\0"sv) || starts_with(head, 0, "MM\0+"sv))
        return FormatFamily::tiff;
    if (starts_with(head, 0, "IIRO") || starts_with(head, 0, "IIRS") || starts_with(head, 0, "MMOR") ||
        starts_with(head, 0, "IIU\0"sv) || starts_with(head, 0, "FUJIFILMCCD-RAW"))
        return FormatFamily::camera_raw;
    if (starts_with(head, 0, "RIFF") && starts_with(head, 8, "WEBP")) return FormatFamily::webp;
    if (starts_with(head, 0, "\xFF\x0A") || starts_with(head, 0, "\0\0\0\x0CJXL \r\n\x87\n"sv))
        return FormatFamily::jpeg_xl;
    return family_of_brands(head);
}

bool content_fits_name(FormatFamily content, FormatFamily named) {
    return content == named || (content == FormatFamily::tiff && named == FormatFamily::camera_raw);
}

bool content_disagrees(std::wstring_view path, FileContent content) {
    const FormatFamily named = format_family_of(path);
    return content && named != FormatFamily::none && !content_fits_name(*content, named);
}

FormatFamily reported_family(std::wstring_view path, FileContent content) {
    const FormatFamily named = format_family_of(path);
    // A DNG is named a camera RAW file rather than the TIFF its bytes begin as.
    if (content && *content != FormatFamily::none && !content_fits_name(*content, named)) return *content;
    return named;
}

}  // namespace lx::core
