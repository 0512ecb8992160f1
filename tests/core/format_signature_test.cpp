/*
 * Checks how the first bytes of a file lead to a format family, and how that family is weighed
 * against the one the file's name suggests. The first test sends byte strings through bytes() into
 * format_family_of_bytes. The second starts from families already decided and checks the fit rule,
 * the disagreement flag and the family that is finally reported. The two tests share no state.
 */
#include "lx/core/files/format_signature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lx::core {
namespace {

using namespace std::string_literals;

// Copies by iterator range, so zero bytes inside the text are kept; the signatures below depend on
// that.
std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A file header and a BMP header size, padded past the 18 bytes a BMP signature needs.
std::string bmp(char header_size) { return "BM"s + std::string(12, '\0') + header_size + std::string(7, '\0'); }

TEST(FormatSignature, TheFirstBytesNameTheFamily) {
    // The s suffix keeps a literal's full length, where a plain char pointer would end "II*\0"
    // after three bytes. Some heads are split into two literals because a hex escape swallows the
    // hex digits that follow it: "\x18" joined to "ftyp" would take the f as a further digit. The
    // row with box size 0x10 covers 16 bytes (size, type, major brand, version), so its "heic"
    // starts just outside the box.
    struct Case { std::string head; FormatFamily family; } cases[] = {
        {"\xFF\xD8\xFF\xE0\0\x10JFIF"s, FormatFamily::jpeg},
        {"\xFF\xD8\xFF"s, FormatFamily::jpeg},
        {"\xFF\xD8"s, FormatFamily::none},  // too few bytes
        {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, FormatFamily::png},
        {"\x89PNG\r\n"s, FormatFamily::none},
        {"GIF87a\x01\0"s, FormatFamily::gif},
        {"GIF89a"s, FormatFamily::gif},
        {"GIF90a"s, FormatFamily::none},
        {bmp(40), FormatFamily::bmp},
        {bmp(124), FormatFamily::bmp},
        {bmp(41), FormatFamily::none},  // "BM" alone, as a text may begin
        {"BM"s, FormatFamily::none},
        {"II*\0\x08\0\0\0"s, FormatFamily::tiff},
        {"MM\0*\0\0\0\x08"s, FormatFamily::tiff},
        {"II+\0\x08\0\0\0"s, FormatFamily::tiff},  // BigTIFF
        {"II*\0\x10\0\0\0CR\x02\0"s, FormatFamily::camera_raw},  // CR2
        {"IIRO\x08\0\0\0"s, FormatFamily::camera_raw},            // ORF
        {"IIU\0\x08\0\0\0"s, FormatFamily::camera_raw},           // RW2
        {"FUJIFILMCCD-RAW 0201"s, FormatFamily::camera_raw},      // RAF
        {"RIFF\x24\0\0\0WEBPVP8 "s, FormatFamily::webp},
        {"RIFF\x24\0\0\0WAVEfmt "s, FormatFamily::none},
        {"\0\0\0\x18" "ftypheic\0\0\0\0mif1heic"s, FormatFamily::heif},
        {"\0\0\0\x18" "ftypmif1\0\0\0\0mif1heic"s, FormatFamily::heif},
        {"\0\0\0\x1C" "ftypavif\0\0\0\0avifmif1miaf"s, FormatFamily::avif},
        {"\0\0\0\x1C" "ftypmif1\0\0\0\0mif1avifmiaf"s, FormatFamily::avif},  // AVIF under the general brand
        {"\0\0\0\x18" "ftypcrx \0\0\0\x01" "crx isom"s, FormatFamily::camera_raw},  // CR3
        {"\0\0\0\x14" "ftypisom\0\0\0\0isom"s, FormatFamily::none},  // a video
        {"\0\0\0\x10" "ftypqt  \0\0\0\0heic"s, FormatFamily::none},  // a brand past the box is not the file's
        {"\xFF\x0A\xFA"s, FormatFamily::jpeg_xl},
        {"\0\0\0\x0CJXL \r\n\x87\n"s, FormatFamily::jpeg_xl},
        {"", FormatFamily::none},
        {"hello, world", FormatFamily::none},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> head = bytes(c.head);
        // The size is printed beside the text because many heads hold unprintable bytes.
        EXPECT_EQ(format_family_of_bytes(head), c.family) << "bytes: " << c.head.size() << " " << c.head;
    }
}

TEST(FormatSignature, BytesAgainstTheName) {
    EXPECT_TRUE(content_fits_name(FormatFamily::png, FormatFamily::png));
    EXPECT_TRUE(content_fits_name(FormatFamily::tiff, FormatFamily::camera_raw));  // DNG, NEF, ARW
    EXPECT_TRUE(content_fits_name(FormatFamily::camera_raw, FormatFamily::camera_raw));
    EXPECT_FALSE(content_fits_name(FormatFamily::png, FormatFamily::jpeg));
    // The fit is one-way: TIFF bytes suit a camera RAW name, but camera RAW bytes do not suit a
    // TIFF name.
    EXPECT_FALSE(content_fits_name(FormatFamily::camera_raw, FormatFamily::tiff));
    EXPECT_FALSE(content_fits_name(FormatFamily::none, FormatFamily::jpeg));

    // An empty optional means no bytes were read, while none means they were read and matched no
    // family; only the latter disagrees with a .jpg name. When the content fits the name, the
    // name's family is reported, so the .dng with TIFF bytes stays camera_raw. A name without a
    // family cannot be contradicted, yet PNG bytes under it are still reported as png.
    struct Case { const wchar_t* path; FileContent content; bool disagrees; FormatFamily reported; } cases[] = {
        {L"png-named.jpg", FormatFamily::png, true, FormatFamily::png},
        {L"text-named.jpg", FormatFamily::none, true, FormatFamily::jpeg},
        {L"photo.jpg", FormatFamily::jpeg, false, FormatFamily::jpeg},
        {L"photo.dng", FormatFamily::tiff, false, FormatFamily::camera_raw},
        {L"empty.jpg", std::nullopt, false, FormatFamily::jpeg},  // nothing read, nothing to say
        {L"notes.txt", FormatFamily::none, false, FormatFamily::none},
        {L"notes.txt", FormatFamily::png, false, FormatFamily::png},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(content_disagrees(c.path, c.content), c.disagrees) << c.path;
        EXPECT_EQ(reported_family(c.path, c.content), c.reported) << c.path;
    }
}

}  // namespace
}  // namespace lx::core
