// Writes the seed files of the parser fuzz targets from the tests' own fixture writers.
// Built and run by scripts/make_parser_seeds.sh; not part of the build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/core/fixture_bytes.h"

namespace {

namespace fs = std::filesystem;
using namespace lx::fixture;

// Set from the command line before the first put, which joins each target folder onto it.
fs::path root;

// Puts each seed in a folder named after its fuzz target, so the same seed name under two targets
// does not clash, while a second use of a name within one target replaces the first file. The
// folder has to exist before the stream opens, since a stream creates files but no folders.
void put(const char* target, const char* name, const Bytes& bytes) {
    const fs::path dir = root / target;
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<std::streamsize>(bytes.size()));
}

// One set of Exif facts in the byte order asked for. Texts and the inner directory are written
// first because the entries that point to them need their offsets. A text's count includes its
// closing zero: "Canon" is 6, the 19-character date 20.
Bytes exif_tiff(bool big_endian) {
    TiffWriter t(big_endian);
    const std::uint32_t make = t.text("Canon"), model = t.text("Canon EOS R5"), date = t.text("2024:05:01 12:34:56");
    const std::uint32_t lens = t.text("----");
    const std::uint32_t exif = t.ifd({{0x829A, kRational, 1, t.rational(1, 125)}, {0x829D, kSRational, 1, t.rational(28, 10)},
                                      {0x8827, kShort, 1, 200}, {0x9003, kAscii, 20, date},
                                      {0x920A, kRational, 1, t.rational(35, 1)}, {0xA434, kAscii, 5, lens}});
    // The outer directory comes last: its 0x8769 entry holds the offset of the Exif directory
    // written above.
    t.first_ifd(t.ifd({{0x010F, kAscii, 6, make}, {0x0110, kAscii, 13, model}, {0x0112, kShort, 1, 6},
                       {0x0132, kAscii, 20, date}, {0x8769, kLong, 1, exif}}));
    return t.bytes();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: parser_seeds <corpus folder>\n");
        return 2;
    }
    root = argv[1];

    // The frame sizes differ on purpose of coverage: 1600 × 1064 against 6024 × 4020, then 6000 ×
    // 4000 against the same, as the target also asks preview_is_near_full about what it finds.
    put("raw_preview_fuzz", "raw_le", raw_style_file(false, 1600, 1064, 6024, 4020).bytes);
    put("raw_preview_fuzz", "raw_be", raw_style_file(true, 6000, 4000, 6024, 4020, 8).bytes);
    put("raw_preview_fuzz", "raf", raf(jpeg(1920, 1280)));
    {
        TiffWriter t(false, 0x4F52);  // a variant magic, with an IFD chain that points back
        const Bytes thumb = jpeg(64, 48, 0xC2);
        const std::uint32_t at = t.data(thumb);
        const std::uint32_t first = t.ifd({{513, kLong, 1, at}, {514, kLong, 1, std::uint32_t(thumb.size())}});
        const std::uint32_t second = t.ifd({{256, kLong, 1, 640}, {257, kLong, 1, 480}}, first);
        // The second directory already names the first as its next. Its own offset is known only
        // once it is written, so the first is linked to it afterwards, which closes the loop; the
        // 2 matches the first directory's two entries. A reader that followed the links without a
        // bound would never stop.
        t.link(first, 2, second);
        t.first_ifd(first);
        put("raw_preview_fuzz", "cycle", t.bytes());
    }

    const Bytes le = exif_tiff(false), be = exif_tiff(true);
    put("capture_info_fuzz", "jpeg_exif_le", jpeg(64, 48, 0xC0, exif_segment(le)));
    put("capture_info_fuzz", "jpeg_exif_be", jpeg(64, 48, 0xC0, exif_segment(be)));
    put("capture_info_fuzz", "tiff_exif", be);
    put("capture_info_fuzz", "raw", raw_style_file(false, 800, 600, 1000, 750).bytes);

    {
        // Two pages, values outside the entries, an orientation; and the same directory with an
        // entry of BigTIFF's LONG8 type, which the chain check refuses.
        for (const bool big : {false, true}) {
            TiffWriter t(big);
            const std::uint32_t bits = t.data({8, 0, 8, 0, 8, 0});
            // The last page is written first, so that its offset can be given as the next link of
            // the page before it.
            const std::uint32_t second = t.ifd({{256, kLong, 1, 20}, {257, kLong, 1, 10}});
            t.first_ifd(t.ifd({{256, kLong, 1, 40}, {258, kShort, 3, bits}, {274, kShort, 1, 6}}, second));
            put("tiff_chain_fuzz", big ? "two_pages_be" : "two_pages_le", t.bytes());
        }
        TiffWriter t;
        t.first_ifd(t.ifd({{256, kLong, 1, 40}, {0x9000, 16, 1, 0}}));
        put("tiff_chain_fuzz", "long8_entry", t.bytes());
    }
    // The header reader's seeds: frames of each kind, the camera structures, and a profile in pieces.
    put("jpeg_header_fuzz", "baseline", jpeg(640, 480, 0xC0));
    // The extra bytes are fill bytes of 0xFF before a restart marker, 0xD0, which has no length
    // field. A marker walk has to skip the fill and must not read a length after the marker.
    put("jpeg_header_fuzz", "progressive", jpeg(64, 48, 0xC2, {0xFF, 0xFF, 0xFF, 0xD0}));
    put("jpeg_header_fuzz", "lossless", jpeg(6000, 4000, 0xC3));
    put("jpeg_header_fuzz", "with_exif", jpeg(64, 48, 0xC1, exif_segment(le)));
    {
        // Every embedded picture here is smaller than the 6000 × 4000 one that carries it, as the
        // fuzz target demands of each preview reported.
        const Bytes thumb = jpeg(160, 120, 0xC0, {}, 16), large = jpeg(1920, 1280, 0xC2, {}, 16);
        const Bytes camera = jpeg(6000, 4000, 0xC0, exif_with_thumbnail(false, thumb, 6));
        put("jpeg_header_fuzz", "exif_thumbnail", camera);
        put("jpeg_header_fuzz", "mpf_both",
            with_mp_index(camera, {{kMpPrimary, {}}, {kMpUndefined, jpeg(3000, 2000)}, {kMpLargeFullHd, large}}));
        put("jpeg_header_fuzz", "mpf_le", with_mp_index(jpeg(4000, 3000), {{kMpPrimary, {}}, {kMpLargeVga, large}}, false));
    }
    put("jpeg_header_fuzz", "icc_two_segments",
        jpeg(64, 48, 0xC0, [] {
            // Piece 2 of 2 is placed before piece 1. Joined by number they give 300 bytes of 0x11
            // and then 40 of 0x22; joined in file order the 0x22 bytes would come first, so the
            // fill values show which was done.
            Bytes two = icc_segment(2, 2, Bytes(40, 0x22));
            const Bytes first = icc_segment(1, 2, Bytes(300, 0x11));
            two.insert(two.end(), first.begin(), first.end());
            return two;
        }()));

    // One small file of each format whose header the size reader reads.
    put("picture_header_fuzz", "png", png_file(640, 480, 16, 6));
    // The image reaches past the 20 × 10 canvas: 2 + 30 = 32 across and 2 + 10 = 12 down.
    put("picture_header_fuzz", "gif", GifWriter(20, 10, 2).comment("seed").control(5).image(2, 2, 30, 10).done());
    put("picture_header_fuzz", "jpeg", jpeg(6000, 4000));
    {
        TiffWriter t(true);
        const std::uint32_t bits = t.data({0, 16, 0, 16, 0, 16});
        // The width 70000 does not fit a 16-bit SHORT and needs a LONG, while the height is a
        // SHORT, so one file exercises both types.
        t.first_ifd(t.ifd({{256, kLong, 1, 70000}, {257, kShort, 1, 500}, {258, kShort, 3, bits}, {277, kShort, 1, 3}}));
        put("picture_header_fuzz", "tiff_mm", t.bytes());
    }
    {
        ByteWriter b;
        // The file size 70 is 14 bytes of file header, 40 of info header and 16 of pixels, which
        // puts the pixels at 54. A negative height means that the rows run from the top down.
        b.text("BM"), b.u32(70), b.u32(0), b.u32(54), b.u32(40), b.u32(4), b.u32(static_cast<std::uint32_t>(-2));
        // After these two fields 16 of the info header's 40 bytes are written; the first 24 filled
        // bytes complete it.
        b.u16(1), b.u16(24), b.fill(24 + 16);
        put("picture_header_fuzz", "bmp_top_down", b.bytes);
    }
    put("gif_info_fuzz", "three_frames", GifWriter(20, 10, 2).loop(3).control(0, 2).image(0, 0, 20, 10)
                                             .control(1, 3, true).image(2, 3, 4, 5, 3).control(200, 1).image(0, 0, 20, 10)
                                             .done());
    // A GIF control block applies to the image after it, so the order of the calls matters; the
    // last image here has none and is 0 wide. The second reaches 4 + 12 = 16 on both sides of an 8
    // × 8 canvas.
    put("gif_info_fuzz", "grown_canvas", GifWriter(8, 8, 0).comment("seed").control(5).image(0, 0, 8, 8)
                                             .control(7, 2).image(4, 4, 12, 12).image(0, 0, 0, 3).done());
    return 0;
}
