#include "lx/core/readers/capture_info.h"

#include "lx/core/text/capture_text.h"
#include "lx/core/readers/jpeg_header.h"
#include "lx/core/readers/tiff_reader.h"

#include <algorithm>

namespace lx::core {

namespace {

constexpr std::uint32_t max_text_bytes = 128;

struct ExifEntry {
    bool present = false;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::uint64_t value_offset = 0;  // absolute
};

struct TiffView {
    ByteSource& source;
    bool big_endian;
    std::uint64_t base;  // offsets inside the structure are relative to it
};

// Fills entries[k] for the IFD entries whose tag is tags[k]. An entry with a type outside 1..13 or
// a count of 0 does not count; an unreadable entry ends the IFD.
template <std::size_t N>
void read_exif_ifd(const TiffView& tiff, std::uint64_t offset, const std::uint16_t (&tags)[N],
                   ExifEntry (&entries)[N]) {
    read_ifd_entries(tiff.source, tiff.big_endian, offset, [&](const IfdEntry& entry) {
        const auto k = static_cast<std::size_t>(std::find(tags, tags + N, entry.tag) - tags);
        if (k == N || entry.count == 0) return;
        ExifEntry e{true, entry.type, entry.count, 0};
        if (ifd_value_offset(tiff.source, tiff.big_endian, tiff.base, entry, e.value_offset)) entries[k] = e;
    });
}

std::string read_ascii_tag(const TiffView& tiff, const ExifEntry& e) {
    if (!e.present || e.type != 2) return {};
    char text[max_text_bytes];
    const std::uint32_t n = std::min(e.count, max_text_bytes);
    if (!tiff.source.read_at(e.value_offset, n, reinterpret_cast<std::uint8_t*>(text))) return {};
    std::string_view s(text, static_cast<std::size_t>(std::find(text, text + n, '\0') - text));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return std::string(s);
}

// SHORT and LONG values; 0 for any other type or an unreadable value.
std::uint32_t read_integer_tag(const TiffView& tiff, const ExifEntry& e) {
    if (!e.present) return 0;
    if (e.type == 3) {
        std::uint16_t v;
        return read_u16(tiff.source, e.value_offset, tiff.big_endian, v) ? v : 0;
    }
    if (e.type == 4) {
        std::uint32_t v;
        return read_u32(tiff.source, e.value_offset, tiff.big_endian, v) ? v : 0;
    }
    return 0;
}

// RATIONAL or SRATIONAL as a double; 0 when absent, unreadable or with a zero denominator.
double read_rational_tag(const TiffView& tiff, const ExifEntry& e) {
    std::uint32_t num, den;
    if (!e.present || (e.type != 5 && e.type != 10) ||
        !read_u32(tiff.source, e.value_offset, tiff.big_endian, num) ||
        !read_u32(tiff.source, e.value_offset + 4, tiff.big_endian, den) || den == 0) {
        return 0;
    }
    if (e.type == 5) return static_cast<double>(num) / static_cast<double>(den);
    return static_cast<double>(static_cast<std::int32_t>(num)) / static_cast<double>(static_cast<std::int32_t>(den));
}

double positive_or_zero(double v) { return v > 0 ? v : 0; }

// A lens text made only of "-", " " and "0" is a placeholder some cameras write.
bool names_a_lens(std::string_view s) { return s.find_first_not_of("- 0") != std::string_view::npos; }

}  // namespace

bool read_exif_capture(ByteSource& source, std::uint64_t base, CaptureInfo& info) {
    info = CaptureInfo{};
    TiffHeader header;
    if (!read_tiff_header(source, base, header)) return false;
    const TiffView tiff{source, header.big_endian, base};

    enum { make, model, orientation, date_time, exif_ifd, ifd0_tag_count };
    static constexpr std::uint16_t ifd0_tags[ifd0_tag_count] = {0x010F, 0x0110, tiff_tag_orientation, 0x0132, 0x8769};
    ExifEntry ifd0[ifd0_tag_count];
    read_exif_ifd(tiff, header.ifd0, ifd0_tags, ifd0);

    info.camera = camera_name(read_ascii_tag(tiff, ifd0[make]), read_ascii_tag(tiff, ifd0[model]));
    const ExifEntry& o = ifd0[orientation];
    if (o.present) info.orientation = orientation_of_entry(source, header.big_endian, o.type, o.count, o.value_offset);
    const std::string fallback_date = format_exif_date(read_ascii_tag(tiff, ifd0[date_time]));
    const std::uint32_t exif_offset = read_integer_tag(tiff, ifd0[exif_ifd]);
    if (exif_offset != 0) {
        enum { exposure_time, f_number, iso, date_original, focal_length, lens_model, exif_tag_count };
        static constexpr std::uint16_t exif_tags[exif_tag_count] = {0x829A, 0x829D, 0x8827, 0x9003, 0x920A, 0xA434};
        ExifEntry exif[exif_tag_count];
        read_exif_ifd(tiff, base + exif_offset, exif_tags, exif);
        info.exposure_time = positive_or_zero(read_rational_tag(tiff, exif[exposure_time]));
        info.f_number = positive_or_zero(read_rational_tag(tiff, exif[f_number]));
        info.focal_length = positive_or_zero(read_rational_tag(tiff, exif[focal_length]));
        // A LONG above the signed range wraps negative and is then not shown.
        info.iso = static_cast<std::int32_t>(read_integer_tag(tiff, exif[iso]));
        info.taken = format_exif_date(read_ascii_tag(tiff, exif[date_original]));
        std::string lens = read_ascii_tag(tiff, exif[lens_model]);
        if (names_a_lens(lens)) info.lens = std::move(lens);
    }
    if (info.taken.empty()) info.taken = fallback_date;
    info.valid = 1;
    return true;
}

bool read_capture_info(ByteSource& source, CaptureInfo& info, std::int32_t& status) {
    std::uint8_t soi[2];
    if (source.read_at(0, 2, soi) && soi[0] == 0xFF && soi[1] == 0xD8) {
        // A JPEG's facts come from the one walk of its header that also gives its previews.
        JpegHeader header = read_jpeg_header(source, JpegHeaderRead::facts);
        info = std::move(header.capture);
        status = header.capture_status;
        return status == capture_tiff_read;
    }
    status = capture_no_exif;
    if (!read_exif_capture(source, 0, info)) return false;
    status = capture_tiff_read;
    return true;
}

}  // namespace lx::core
