/*
 * Builds small TIFF and JPEG files in memory from chosen camera facts, runs the capture reader
 * over them and compares the fields, the status and the formatted texts. The facts go through a
 * TIFF writer, then optionally into an APP1 segment of a JPEG, and are read through a memory
 * source. Status 2 stands for EXIF that was read, 1 for a segment whose TIFF is broken, and 0 for
 * no EXIF found. The later tests call the text formatters directly with plain values, and the last
 * one checks the wide-string summary built on the same reader.
 */
#include "lx/core/readers/capture_info.h"
#include "lx/core/readers/capture_summary.h"
#include "lx/core/text/capture_text.h"

#include "tests/core/fixture_bytes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lx::core {
namespace {

using fixture::Bytes;
using fixture::ByteWriter;
using fixture::Entry;
using fixture::kAscii;
using fixture::kLong;
using fixture::kRational;
using fixture::kShort;
using fixture::kSRational;
using fixture::TiffWriter;

// Keeps the bytes next to the source that reads them. The order of the members matters: they are
// initialised in declaration order, and memory takes its pointer and size from bytes, so swapping
// them would read a vector that does not exist yet.
struct Source {
    explicit Source(Bytes b) : bytes(std::move(b)), memory(bytes.data(), bytes.size()) {}
    Bytes bytes;
    MemoryByteSource memory;
};

// The defaults describe one complete picture, and a test changes only the fields it is about.
// Rationals are numerator and denominator, so {28, 10} is f/2.8. The two dates differ in their
// time, which shows which of them the reader took.
struct Facts {
    std::string make = "Canon";
    std::string model = "Canon EOS R5";
    std::string date_time = "2024:05:01 12:00:00";
    std::string date_original = "2024:05:01 12:34:56";
    std::string lens = "RF24-105mm F4 L IS USM";
    std::uint32_t orientation = 6;
    std::uint32_t exposure[2] = {1, 125};
    std::uint32_t f_number[2] = {28, 10};
    std::uint32_t iso = 200;
    std::uint32_t focal[2] = {35, 1};
};

// A TIFF structure as cameras write into APP1: IFD0 with the camera and a pointer to the EXIF IFD.
// Empty texts are left out.
Bytes exif_tiff(bool big, const Facts& f) {
    TiffWriter t(big);
    const auto ascii = [&](std::uint16_t tag, const std::string& s, std::vector<Entry>& into) {
        if (s.empty()) return;
        // An ASCII count includes the closing zero, and TIFF keeps a value of up to four bytes in
        // the entry itself, with an offset for longer ones. The text "0" has count 2 and is
        // packed, while "----" has count 5 and is written elsewhere.
        const std::uint32_t count = std::uint32_t(s.size() + 1);
        into.push_back({tag, kAscii, count, count <= 4 ? t.packed(s) : t.text(s)});
    };
    // Entries are pushed in rising tag order, as TIFF demands of an IFD, so a new tag has to go in
    // at its sorted place.
    std::vector<Entry> exif;
    exif.push_back({0x829A, kRational, 1, t.rational(f.exposure[0], f.exposure[1])});
    exif.push_back({0x829D, kRational, 1, t.rational(f.f_number[0], f.f_number[1])});
    exif.push_back({0x8827, kShort, 1, f.iso});
    ascii(0x9003, f.date_original, exif);
    exif.push_back({0x920A, kRational, 1, t.rational(f.focal[0], f.focal[1])});
    ascii(0xA434, f.lens, exif);
    std::vector<Entry> ifd0;
    ascii(0x010F, f.make, ifd0);
    ascii(0x0110, f.model, ifd0);
    ifd0.push_back({0x0112, kShort, 1, f.orientation});
    ascii(0x0132, f.date_time, ifd0);
    // The EXIF IFD is written before IFD0 because IFD0 has to hold its offset. The header's
    // pointer to IFD0 comes last for the same reason.
    const std::uint32_t exif_at = t.ifd(exif);
    ifd0.push_back({0x8769, kLong, 1, exif_at});
    t.first_ifd(t.ifd(ifd0));
    return t.bytes();
}

Bytes exif_jpeg(const Bytes& tiff) { return fixture::jpeg(640, 480, 0xC0, fixture::exif_segment(tiff)); }

TEST(CaptureInfo, ReadsTheFactsOfAJpegInEitherByteOrder) {
    for (bool big : {false, true}) {
        Source s(exif_jpeg(exif_tiff(big, Facts{})));
        CaptureInfo info;
        // Starts at a value the reader is not expected to give, so a status left unwritten fails
        // the check.
        std::int32_t status = -1;
        ASSERT_TRUE(read_capture_info(s.memory, info, status)) << big;
        EXPECT_EQ(status, 2);
        EXPECT_EQ(info.valid, 1);
        EXPECT_EQ(info.orientation, 6);
        // Comes from date_original and not from date_time, which would end in 12:00:00.
        EXPECT_EQ(info.taken, "2024-05-01 12:34:56");
        // The model already begins with the make, so the make is not put in front a second time.
        EXPECT_EQ(info.camera, "Canon EOS R5");
        EXPECT_EQ(info.lens, "RF24-105mm F4 L IS USM");
        EXPECT_DOUBLE_EQ(info.exposure_time, 1.0 / 125);
        EXPECT_DOUBLE_EQ(info.f_number, 2.8);
        EXPECT_EQ(info.iso, 200);
        EXPECT_DOUBLE_EQ(info.focal_length, 35);
        // The two escapes are the UTF-8 bytes of the middle dot. The space after them also ends
        // the escape, since a hex escape takes in whatever hex digits follow and the f of f/2.8 is
        // one.
        EXPECT_EQ(format_exposure(info), "1/125 s \xC2\xB7 f/2.8 \xC2\xB7 ISO 200 \xC2\xB7 35 mm");
    }
}

TEST(CaptureInfo, FindsTheExifSegmentAmongOthersAndReadsTiffFiles) {
    const Bytes tiff = exif_tiff(false, Facts{});
    ByteWriter xmp(true);
    const std::string ns = "http://ns.adobe.com/xap/1.0/";
    // XMP uses the same APP1 marker as EXIF, so the reader has to tell them apart by the name
    // inside and go on to the next segment. The length counts its own two bytes, the 28 of the
    // name and the closing zero, 31 in all, but not the marker.
    xmp.u8(0xFF), xmp.u8(0xE1), xmp.u16(static_cast<std::uint16_t>(2 + ns.size() + 1)), xmp.text(ns), xmp.u8(0);
    Bytes before = {0xFF, 0xFF};  // a fill byte before the first marker
    before.insert(before.end(), xmp.bytes.begin(), xmp.bytes.end());
    const Bytes app1 = fixture::exif_segment(tiff);
    before.insert(before.end(), app1.begin(), app1.end());
    Source jpeg(fixture::jpeg(8, 8, 0xC0, before));
    Source raw(tiff);  // a TIFF-based file: the structure starts at 0
    for (Source* s : {&jpeg, &raw}) {
        CaptureInfo info;
        std::int32_t status;
        ASSERT_TRUE(read_capture_info(s->memory, info, status));
        EXPECT_EQ(info.camera, "Canon EOS R5");
        EXPECT_EQ(info.iso, 200);
    }
}

TEST(CaptureInfo, StatusTellsHowFarTheReaderCame) {
    Bytes broken_tiff = exif_tiff(false, Facts{});
    // The file is little-endian, so byte 2 is the low byte of the magic number and this turns 42
    // into 43.
    broken_tiff[2] = 0x2B;  // magic 43
    // Status 1 needs a complete EXIF name before the bad TIFF. In the short APP1 case the length 7
    // covers itself and five bytes, one less than "Exif" with its two zeros, so the segment does
    // not count as EXIF and the status is 0.
    struct Case { const char* name; Bytes bytes; std::int32_t status; } cases[] = {
        {"broken TIFF in APP1", exif_jpeg(broken_tiff), 1},
        {"JPEG without EXIF", fixture::jpeg(8, 8), 0},
        {"EXIF after the scan", [] {
             Bytes j = fixture::jpeg(8, 8);
             const Bytes app1 = fixture::exif_segment(exif_tiff(false, Facts{}));
             // Puts the segment before the two bytes of the end marker, which is behind the scan
             // data. The expected 0 shows that the search does not go past the start of the scan.
             j.insert(j.end() - 2, app1.begin(), app1.end());
             return j;
         }(), 0},
        {"APP1 too short for its name", fixture::jpeg(8, 8, 0xC0, {0xFF, 0xE1, 0x00, 0x07, 'E', 'x', 'i', 'f', 0}), 0},
        {"neither JPEG nor TIFF", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, 0},
        {"empty", Bytes{}, 0},
    };
    for (const auto& c : cases) {
        Source s(c.bytes);
        CaptureInfo info;
        std::int32_t status = -1;
        EXPECT_FALSE(read_capture_info(s.memory, info, status)) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(info.valid, 0) << c.name;
        EXPECT_TRUE(info.camera.empty()) << c.name;
    }
}

TEST(CaptureInfo, TheDateFallsBackAndPlaceholdersAreDropped) {
    Facts f;
    // A date of zeros counts as unset, so the reader falls back to date_time.
    f.date_original = "0000:00:00 00:00:00";
    f.date_time = "2023:01:02 03:04:05";
    Source unset(exif_jpeg(exif_tiff(false, f)));
    CaptureInfo info;
    std::int32_t status;
    ASSERT_TRUE(read_capture_info(unset.memory, info, status));
    EXPECT_EQ(info.taken, "2023-01-02 03:04:05");

    // The same info is used for several reads and holds a real lens name from the read above, so
    // an empty lens also shows that old values do not survive a new read.
    for (const char* placeholder : {"----", "0", " 0 - 0"}) {
        f.lens = placeholder;
        Source s(exif_jpeg(exif_tiff(false, f)));
        ASSERT_TRUE(read_capture_info(s.memory, info, status));
        EXPECT_EQ(info.lens, "") << placeholder;
    }
    // Spaces and tabs are trimmed at both ends, but the one inside the name stays.
    f.lens = "  50mm f/1.8\t ";
    // The model starts with "NIKON" but not with the whole make, so the two are joined.
    f.make = "NIKON CORPORATION";
    f.model = "NIKON Z 6";
    // Orientations run from 1 to 8, and one outside that range is read as 1, upright.
    f.orientation = 9;
    Source s(exif_jpeg(exif_tiff(true, f)));
    ASSERT_TRUE(read_capture_info(s.memory, info, status));
    EXPECT_EQ(info.lens, "50mm f/1.8");
    EXPECT_EQ(info.camera, "NIKON CORPORATION NIKON Z 6");
    EXPECT_EQ(info.orientation, 1);
}

TEST(CaptureInfo, OddTypesAndValuesGiveNothing) {
    TiffWriter t;
    // The entry below gives the count as 200, so it leaves out the closing zero and the text has
    // to end by its count.
    const std::string long_model(200, 'M');
    const std::uint32_t model_at = t.text(long_model);
    const std::uint32_t make_at = t.text("Fujifilm");
    const std::uint32_t neg = t.rational(0xFFFFFFFF, 100);  // -1/100 as SRATIONAL
    const std::uint32_t zero_den = t.rational(4, 0);
    // A signed rational is accepted as a type: 43/10 gives 4.3, and only the negative exposure is
    // dropped. A zero denominator gives 0 instead of a division, and a date stored as a number
    // gives an empty text.
    const std::uint32_t exif = t.ifd({
        {0x829A, kSRational, 1, neg},
        {0x829D, kRational, 1, zero_den},
        {0x8827, kRational, 1, zero_den},   // ISO as a rational: not an integer type
        {0x920A, kSRational, 1, t.rational(43, 10)},
        {0x9003, kShort, 1, 5},             // a date that is not text
    });
    // The maker's bytes spell a name, but their type is BYTE, so they are ignored and the camera
    // is the model alone.
    t.first_ifd(t.ifd({
        {0x010F, fixture::kByte, 9, make_at},  // a maker that is not ASCII typed
        {0x0110, kAscii, 200, model_at},
        {0x0112, kLong, 1, 3},
        {0x8769, kLong, 1, exif},
    }));
    Source s(t.bytes());
    CaptureInfo info;
    std::int32_t status;
    ASSERT_TRUE(read_capture_info(s.memory, info, status));
    EXPECT_EQ(info.camera, std::string(128, 'M')) << "texts are cut at 128 bytes";
    EXPECT_EQ(info.orientation, 3) << "an orientation written as a LONG";
    EXPECT_EQ(info.exposure_time, 0);
    EXPECT_EQ(info.f_number, 0);
    EXPECT_EQ(info.iso, 0);
    EXPECT_DOUBLE_EQ(info.focal_length, 4.3);
    EXPECT_EQ(info.taken, "");
}

TEST(CaptureInfo, AnUnreadableExifIfdStillGivesTheCamera) {
    TiffWriter t;
    const std::uint32_t make_at = t.text("Sony");
    // The EXIF pointer leads far outside the buffer. IFD0 is still good, so the read succeeds with
    // the camera and leaves the exposure facts empty.
    t.first_ifd(t.ifd({{0x010F, kAscii, 5, make_at}, {0x8769, kLong, 1, 0x7FFFFFF0}}));
    Source s(t.bytes());
    CaptureInfo info;
    std::int32_t status;
    ASSERT_TRUE(read_capture_info(s.memory, info, status));
    EXPECT_EQ(info.valid, 1);
    EXPECT_EQ(info.camera, "Sony");
    EXPECT_EQ(format_exposure(info), "");
}

TEST(CaptureText, Dates) {
    // Only a text of exactly 19 characters in the EXIF form is rewritten, and others pass through
    // unchanged. A date part of zeros gives nothing even when the time is set, as in the third
    // row.
    struct Case { const char* in; const char* out; } cases[] = {
        {"2024:05:01 12:34:56", "2024-05-01 12:34:56"},
        {"0000:00:00 00:00:00", ""},
        {"0000:00:00 12:00:00", ""},
        {"2024:05:01 12:34:5", "2024:05:01 12:34:5"},  // 18 characters: unchanged
        {"2024-05-01 12:34:56", "2024-05-01 12:34:56"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(format_exif_date(c.in), c.out) << c.in;
}

TEST(CaptureText, CameraNames) {
    // The make is left out when the model starts with it, and otherwise goes in front with one
    // space. If either is empty the other stands alone, without a stray space.
    struct Case { const char* make; const char* model; const char* name; } cases[] = {
        {"Canon", "Canon EOS R5", "Canon EOS R5"},
        {"NIKON CORPORATION", "NIKON Z 6", "NIKON CORPORATION NIKON Z 6"},
        {"FUJIFILM", "X-T4", "FUJIFILM X-T4"},
        {"", "X-T4", "X-T4"},
        {"Apple", "", "Apple"},
        {"", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(camera_name(c.make, c.model), c.name) << c.make << "|" << c.model;
}

TEST(CaptureText, ExposureSummary) {
    const auto summary = [](double t, double f, std::int32_t iso, double mm) {
        CaptureInfo info;
        info.exposure_time = t, info.f_number = f, info.iso = iso, info.focal_length = mm;
        return format_exposure(info);
    };
    // Below a second the time is written as 1/n with n rounded: 1 / 0.3 is 3.33, which gives 1/3.
    // From one second up it is a decimal. Values that are zero, negative, NaN or infinite are left
    // out along with their separator.
    struct Case { double t, f; std::int32_t iso; double mm; const char* text; } cases[] = {
        {1.0 / 3, 0, 0, 0, "1/3 s"},
        {0.3, 0, 0, 0, "1/3 s"},
        {30, 0, 0, 0, "30 s"},
        {2.5, 0, 0, 0, "2.5 s"},
        {1, 0, 0, 0, "1 s"},
        {0, 4, 0, 0, "f/4"},
        {0, 0, 0, 4.3, "4.3 mm"},
        {0, 2.8, 0, 35.0, "f/2.8 \xC2\xB7 35 mm"},
        {1.0 / 8000, 0, 100, 0, "1/8000 s \xC2\xB7 ISO 100"},
        {-1, -2.8, -5, -35, ""},
        // 1 / t far beyond any integer: clamped before the conversion.
        {1e-300, 0, 0, 0, "1/1000000000000000 s"},
        {std::nan(""), std::nan(""), 0, INFINITY, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(summary(c.t, c.f, c.iso, c.mm), c.text) << c.t << " " << c.f;
    EXPECT_EQ(format_decimal(35.0), "35");
    // One decimal is kept and a trailing ".0" is dropped, so 0.04 rounds to 0.0 and is written as
    // "0".
    EXPECT_EQ(format_decimal(0.04), "0");
}

TEST(CaptureSummary, GivesWideTextsOrNothing) {
    Facts f;
    // Three UTF-8 bytes become one wide character here: EB A0 8C is U+B80C. A conversion byte by
    // byte would fail the check below.
    f.lens = "\xEB\xA0\x8C\xEC\xA6\x88 50mm";  // "렌즈 50mm" in UTF-8
    Source s(exif_jpeg(exif_tiff(false, f)));
    const CaptureSummary ok = read_capture_summary(s.memory);
    EXPECT_EQ(ok.valid, 1);
    EXPECT_EQ(ok.status, 2);
    EXPECT_EQ(ok.taken, L"2024-05-01 12:34:56");
    EXPECT_EQ(ok.camera, L"Canon EOS R5");
    EXPECT_EQ(ok.lens, L"\uB80C\uC988 50mm");
    EXPECT_EQ(ok.exposure, L"1/125 s \u00B7 f/2.8 \u00B7 ISO 200 \u00B7 35 mm");

    Bytes broken = exif_tiff(false, f);
    // Spoils the byte order mark, so the segment is found but its TIFF cannot be read.
    broken[0] = 'X';
    Source b(exif_jpeg(broken));
    const CaptureSummary none = read_capture_summary(b.memory);
    EXPECT_EQ(none.valid, 0);
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.camera.empty() && none.taken.empty() && none.exposure.empty());
    // The braces matter: with Bytes() this line would declare a function instead of a source.
    Source empty(Bytes{});
    EXPECT_EQ(read_capture_summary(empty.memory).status, 0);
}

}  // namespace
}  // namespace lx::core
