/*
 * Builds small image files in memory, byte by byte or with the fixture writers, and checks what
 * read_picture_header answers for them. The first test expects a family, a size and both bit
 * depths for well-formed headers, and the second expects an empty optional for headers that are
 * cut short or outside their format. The third wraps each file in a source that adds up the bytes
 * requested, so that the cost of finding the size stays bounded. Cases sit in tables whose text
 * label goes into the failure message, since the assertions are shared by all rows.
 */
#include "lx/core/readers/picture_header.h"

#include "tests/core/fixture_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace lx::core {
namespace {

using fixture::Bytes;
using fixture::ByteWriter;
using fixture::Entry;
using fixture::GifWriter;
using fixture::kLong;
using fixture::kShort;
using fixture::TiffWriter;

// Counts the bytes the reader asks for, to hold it to a header's few.
class CountingSource final : public ByteSource {
public:
    explicit CountingSource(const Bytes& bytes) : memory_(bytes.data(), bytes.size()) {}
    // The count is added before the read is forwarded, so a refused read counts as well, and bytes
    // asked for twice count twice. The total is therefore what was requested, not how much of the
    // file was covered.
    bool read_at(std::uint64_t offset, std::uint64_t count, std::uint8_t* destination) override {
        read += count;
        return memory_.read_at(offset, count, destination);
    }
    std::uint64_t size() override { return memory_.size(); }
    std::uint64_t read = 0;

private:
    MemoryByteSource memory_;
};

std::optional<PictureHeader> header_of(const Bytes& bytes) {
    MemoryByteSource source(bytes.data(), bytes.size());
    return read_picture_header(source);
}

// Header size 12 selects the core layout, with width and height as 16-bit fields, so 65535 is the
// largest side it can state. Other sizes store them as 32-bit two's complement, which lets a
// negative height mark a top-down picture.
Bytes bmp(std::uint32_t header_size, std::int32_t width, std::int32_t height, std::uint16_t bits) {
    ByteWriter w;
    w.text("BM"), w.u32(0), w.u32(0), w.u32(54);
    w.u32(header_size);
    if (header_size == 12) {
        w.u16(static_cast<std::uint16_t>(width)), w.u16(static_cast<std::uint16_t>(height)), w.u16(1), w.u16(bits);
    } else {
        w.u32(static_cast<std::uint32_t>(width)), w.u32(static_cast<std::uint32_t>(height)), w.u16(1), w.u16(bits);
        // The size field, width, height, planes and bit count already take 4 + 4 + 4 + 2 + 2 = 16
        // bytes of the header, so size 40 leaves 24 to fill and size 124 leaves 108. A size under
        // 16 other than 12 would wrap this unsigned subtraction.
        w.fill(header_size - 16);
    }
    w.fill(16);
    return w.bytes;
}

// ImageWidth as a LONG, ImageLength as a SHORT, BitsPerSample with one value a sample (stored
// apart for three), SamplesPerPixel.
Bytes tiff(bool big_endian, std::uint32_t width, std::uint16_t height, std::uint16_t bits, std::uint16_t samples) {
    TiffWriter t(big_endian);
    ByteWriter values(big_endian);
    for (int i = 0; i < samples; ++i) values.u16(bits);
    // An entry's value field holds 4 bytes. Three SHORTs need 6, so they are written first and the
    // entry carries their offset, which must be known before the directory is built.
    const std::uint32_t bits_at = samples > 2 ? t.data(values.bytes) : 0;
    // Two SHORTs fill the value field the same in either byte order; one is placed by the writer.
    const std::uint32_t inline_bits = samples == 2 ? std::uint32_t{bits} << 16 | bits : bits;
    // Width is a LONG because cases such as 70000 and 4000000000 do not fit in a SHORT. The
    // entries are in ascending tag order, as TIFF requires.
    t.first_ifd(t.ifd({{256, kLong, 1, width},
                       {257, kShort, 1, height},
                       {258, kShort, samples, samples > 2 ? bits_at : inline_bits},
                       {277, kShort, 1, samples}}));
    return t.bytes();
}

// The parameter is a copy, so the caller's file stays whole for further cases. A length beyond the
// end would pad with zeros instead of cutting.
Bytes cut(Bytes bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

TEST(PictureHeader, EachFormatsHeaderGivesItsStatedSizeAndDepth) {
    GifWriter offset_frame(100, 50);
    // The comment and control blocks stand before the frame, so the reader has to step over them
    // to find it. The frame's right edge is 10 + 200 = 210, past the screen's 100, while its
    // bottom edge 10 + 20 = 30 stays within 50, hence the expected 210 x 50.
    offset_frame.comment("made by hand").control(10).image(10, 10, 200, 20);
    GifWriter no_frame(320, 240);
    GifWriter no_screen(0, 0, 0);
    no_screen.image(0, 0, 64, 48);
    // An extension whose sub-blocks run past the end: the logical screen still stands.
    GifWriter cut_extension(90, 60);
    cut_extension.w.u8(0x21), cut_extension.w.u8(0xFE), cut_extension.w.u8(200), cut_extension.w.fill(10);
    TiffWriter no_bits(false);
    no_bits.first_ifd(no_bits.ifd({{256, kShort, 1, 640}, {257, kShort, 1, 480}}));

    // Bits per pixel is depth times channels, so RGBA at 16 bits gives 64. Bits per channel is
    // expected as 8 even for shallower pixels, such as a 4-bit palette. The INT32_MIN height must
    // come out as 2147483648, which negation in 32-bit signed arithmetic cannot produce.
    struct Case { const char* what; Bytes bytes; FormatFamily family; std::uint32_t width, height, bpp, bpc; } cases[] = {
        {"PNG RGB 8", fixture::png_file(40000, 40000), FormatFamily::png, 40000, 40000, 24, 8},
        {"PNG RGBA 16", fixture::png_file(300, 200, 16, 6), FormatFamily::png, 300, 200, 64, 16},
        {"PNG grey 16", fixture::png_file(30, 20, 16, 0), FormatFamily::png, 30, 20, 16, 16},
        {"PNG palette 4", fixture::png_file(30, 20, 4, 3), FormatFamily::png, 30, 20, 4, 8},
        {"PNG grey+alpha 8", fixture::png_file(30, 20, 8, 4), FormatFamily::png, 30, 20, 16, 8},
        {"GIF frame past the screen", offset_frame.done(), FormatFamily::gif, 210, 50, 8, 8},
        {"GIF without a frame", no_frame.done(), FormatFamily::gif, 320, 240, 8, 8},
        {"GIF screen 0 x 0", no_screen.done(), FormatFamily::gif, 64, 48, 8, 8},
        {"GIF cut in an extension", cut_extension.w.bytes, FormatFamily::gif, 90, 60, 8, 8},
        {"BMP info, bottom-up", bmp(40, 640, 480, 24), FormatFamily::bmp, 640, 480, 24, 8},
        {"BMP v5, top-down", bmp(124, 640, -480, 32), FormatFamily::bmp, 640, 480, 32, 8},
        {"BMP top-down INT32_MIN", bmp(40, 10, INT32_MIN, 8), FormatFamily::bmp, 10, 2147483648u, 8, 8},
        {"BMP core", bmp(12, 65535, 300, 4), FormatFamily::bmp, 65535, 300, 4, 8},
        {"BMP 64 bits", bmp(40, 5, 6, 64), FormatFamily::bmp, 5, 6, 64, 16},
        {"TIFF II RGB 16", tiff(false, 70000, 500, 16, 3), FormatFamily::tiff, 70000, 500, 48, 16},
        {"TIFF MM grey 8", tiff(true, 4000000000u, 3, 8, 1), FormatFamily::tiff, 4000000000u, 3, 8, 8},
        {"TIFF MM grey+alpha 8", tiff(true, 20, 30, 8, 2), FormatFamily::tiff, 20, 30, 16, 8},
        {"TIFF without BitsPerSample", no_bits.bytes(), FormatFamily::tiff, 640, 480, 1, 8},
        {"JPEG", fixture::jpeg(6000, 4000), FormatFamily::jpeg, 6000, 4000, 24, 8},
    };
    for (const Case& c : cases) {
        const std::optional<PictureHeader> h = header_of(c.bytes);
        // A missing header ends the test here, because the checks below dereference the optional.
        ASSERT_TRUE(h.has_value()) << c.what;
        EXPECT_EQ(h->family, c.family) << c.what;
        EXPECT_EQ(h->width, c.width) << c.what;
        EXPECT_EQ(h->height, c.height) << c.what;
        EXPECT_EQ(h->bits_per_pixel, c.bpp) << c.what;
        EXPECT_EQ(h->bits_per_channel, c.bpc) << c.what;
    }
}

// What the readers cannot read is no answer: the codec judges such a file as before.
TEST(PictureHeader, AHeaderCutShortOrOutsideItsFormatGivesNoSize) {
    Bytes not_ihdr = fixture::png_file(10, 10);
    // Byte 12 follows the 8-byte signature and the 4-byte chunk length, so this changes the first
    // letter of the chunk type.
    not_ihdr[12] = 'X';
    TiffWriter no_width(false);
    no_width.first_ifd(no_width.ifd({{257, kShort, 1, 480}}));
    const Bytes png = fixture::png_file(100, 100);
    GifWriter zero(0, 0, 0);
    // The cut lengths fall inside particular fields: 25 bytes of PNG end just before the colour
    // type, 9 of GIF halfway through the screen height, and 24 of BMP halfway through the height.
    struct Case { const char* what; Bytes bytes; } cases[] = {
        {"empty", {}},
        {"PNG signature only", cut(png, 8)},
        {"PNG cut in IHDR", cut(png, 25)},
        {"PNG first chunk not IHDR", not_ihdr},
        {"PNG width 2^31", fixture::png_file(0x80000000u, 1, 8, 2, 0)},
        {"PNG zero height", fixture::png_file(10, 0)},
        {"PNG RGB at 4 bits", fixture::png_file(10, 10, 4, 2)},
        {"PNG colour type 5", fixture::png_file(10, 10, 8, 5)},
        {"GIF of no size", zero.done()},
        {"GIF cut in its screen", cut(GifWriter(10, 10).done(), 9)},
        {"BMP width 0", bmp(40, 0, 10, 24)},
        {"BMP negative width", bmp(40, -5, 10, 24)},
        {"BMP bit count 0 (a JPEG inside)", bmp(40, 5, 10, 0)},
        {"BMP bit count 3", bmp(40, 5, 10, 3)},
        {"BMP cut in its header", cut(bmp(40, 5, 10, 24), 24)},
        {"TIFF without a width", no_width.bytes()},
        {"TIFF 65 bits a sample", tiff(false, 10, 10, 65, 1)},
        {"TIFF 17 samples", tiff(false, 10, 10, 8, 17)},
        {"TIFF cut after its header", cut(tiff(false, 10, 10, 8, 1), 9)},
        {"JPEG cut before its frame", cut(fixture::jpeg(64, 48), 30)},
        {"WebP", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', ' '}},
    };
    for (const Case& c : cases) EXPECT_FALSE(header_of(c.bytes).has_value()) << c.what;
}

// A picture's size costs a few KB at its start, however large the file.
TEST(PictureHeader, OnlyTheHeadersBytesAreRead) {
    GifWriter gif(100, 100, 8);
    // Twenty comments of 200 characters put at least 4000 bytes between the screen and the frame,
    // so the reader must get past them within the 8192-byte limit.
    for (int i = 0; i < 20; ++i) gif.comment(std::string(200, 'c'));
    gif.image(0, 0, 100, 100, 0, 200000);
    const Bytes files[] = {fixture::png_file(40000, 40000, 8, 2, 4), gif.done(), tiff(false, 70000, 500, 16, 3)};
    for (const Bytes& file : files) {
        CountingSource source(file);
        // Success is required first, since a reader that gave up early would meet the byte limit
        // without finding a size.
        ASSERT_TRUE(read_picture_header(source).has_value());
        EXPECT_LE(source.read, 8u * 1024u) << file.size();
    }
}

}  // namespace
}  // namespace lx::core
